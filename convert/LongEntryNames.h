// Entries whose names would not come back from the job folder as they are:
// names too long for the file system (obfuscators make class names of
// hundreds of bytes), names with bytes beyond ASCII (which the unarchiver
// passes through a code page) and, where the file system ignores case,
// names that differ from another only in case. Such an entry is unpacked
// under a plain stand-in name, patched like any other, and packed back
// under its own name by our packer, which reads the name map; other packers
// cannot do that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/EntryNameMap.h"

struct LongEntryNames {
    EntryNameMap map;      // the files that lie under stand-in names
    std::string notes;     // log lines naming each entry given a stand-in
    std::string refusal;   // a log line when the archive cannot be converted
    bool renamed = false;  // the archive's bytes were changed
};

// Looks at every name in the central directory of the archive at
// `archivePath` (a private copy: it is rewritten) as it would lie below
// `jobFolder`. Each entry named as above gets a stand-in name, written over
// its name in the archive's central directory and local header without
// moving any other byte; the map is written to WorkFolder +
// NAME_MAP_FILE_NAME (an old one is removed first). Only long names are
// logged. With another packer than ours, or when a name cannot be replaced,
// a long name or a case twin (which would lose data) sets `refusal`,
// naming the entry and saying why; a name beyond ASCII then unpacks as the
// unarchiver spells it. An archive without such names is left as it is.
LongEntryNames GiveLongNamesStandIns(const std::string& archivePath, const std::string& jobFolder);
// The same on an archive in memory, for a job folder path of
// `folderLength` bytes; `packerTakesMap` tells whether our packer will
// pack it, `ignoreCase` whether the file system ignores case. Writes
// nothing but `archive`, and never outside it.
LongEntryNames GiveStandIns(std::vector<std::uint8_t>& archive, std::size_t folderLength,
                            bool packerTakesMap, bool ignoreCase);

// The repack command line with our packer's switch for the name map.
std::string WithNameMap(const std::string& repackCommandLine);
