// Entries whose names the file system cannot hold (obfuscators make class
// names of hundreds of bytes). Such an entry is unpacked under a short
// stand-in name, patched like any other, and packed back under its own name
// by our packer, which reads the name map; other packers cannot do that.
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
// `jobFolder`. Each entry with a name too long for the file system gets a
// stand-in name, written over its name in the archive's central directory
// and local header without moving any other byte; the map is written to
// WorkFolder + NAME_MAP_FILE_NAME (an old one is removed first). With
// another packer than ours, or when a name cannot be replaced, `refusal`
// names the entry and says why. An archive without long names is left as
// it is.
LongEntryNames GiveLongNamesStandIns(const std::string& archivePath, const std::string& jobFolder);
// The same on an archive in memory, for a job folder path of
// `folderLength` bytes; `packerTakesMap` tells whether our packer will
// pack it. Writes nothing but `archive`, and never outside it.
LongEntryNames GiveStandIns(std::vector<std::uint8_t>& archive, std::size_t folderLength,
                            bool packerTakesMap);

// The repack command line with our packer's switch for the name map.
std::string WithNameMap(const std::string& repackCommandLine);
