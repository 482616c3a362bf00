// The files a KZIP command line packs: its file patterns expanded
// relative to the current folder, each with its name inside the archive.
#pragma once

#include <string>
#include <vector>

#include "convert/EntryNameMap.h"

struct PackItem {
    std::string entryName;  // relative path with '/', as stored in the archive
    std::string path;       // where the file is, relative to the current folder
};

struct PackListResult {
    std::vector<PackItem> items;       // in archive order
    std::vector<std::string> skipped;  // symbolic links and special files left out
    std::string error;                 // set when the list cannot be made
};

// Expands `filePatterns`: each is an optional folder part and a name
// pattern where '*' and '?' match without regard to ASCII case, as on the
// system KZIP comes from. A folder named without a pattern stands for all
// of its files. With `recurse` the pattern is also matched in every
// sub-folder. Symbolic links are never followed, and `excludedPath` (the
// output file) is never packed. Entry names keep the folder part when it
// is relative and stays inside the current folder; otherwise they start at
// that folder. META-INF/MANIFEST.MF comes first, the others follow in byte
// order of their names. An argument naming a missing file, or nothing
// matched at all, is an error. A file whose entry name is a stand-in of
// `names` is stored under the mapped name instead; the map only renames
// files the patterns found, so it can never bring in another file, and a
// mapped name that another entry already has is an error.
PackListResult MakePackList(const std::vector<std::string>& filePatterns, bool recurse,
                            const std::string& excludedPath, const EntryNameMap& names = {});
