// The name map that carries archive entries whose names the file system
// cannot hold from the unpacking to our packer: each such entry lies in the
// job folder under a short stand-in name, and the packer stores it under its
// own name again. The file holds pairs of NUL-terminated byte strings, the
// stand-in (a path relative to the packed folder) first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct EntryNameMapping {
    std::string standIn;    // relative path in the job folder, '/' between folders
    std::string entryName;  // the entry's name in the source archive
};
using EntryNameMap = std::vector<EntryNameMapping>;

// The map's file in WorkFolder, and the packer switch that names it.
inline constexpr char NAME_MAP_FILE_NAME[] = "Tarnlock_names.map";
inline constexpr char NAME_MAP_SWITCH[] = "/names";

// A name that stays inside the folder it is unpacked into: not empty, no
// NUL, not absolute, no drive letter and no ".." between separators ('/'
// or '\', as unarchivers on either system read them).
bool IsContainedEntryName(std::string_view name);

bool WriteEntryNameMap(const std::string& path, const EntryNameMap& map);
// False with `error` for a file that cannot be read, an odd number of
// strings, a name that is not contained, or a stand-in named twice.
bool ReadEntryNameMap(const std::string& path, EntryNameMap& map, std::string& error);
