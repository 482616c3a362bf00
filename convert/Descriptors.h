// The ".jad" descriptors of a converted archive: the main one beside the new
// archive, and a copy whose file name also shows the game's name, the
// source's name and the tags of the conversion.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/ConfigRecord.h"
#include "convert/AttributeTable.h"

// What the conversion knows once the new archive is in place.
struct DescriptorJob {
    std::string outputPath;        // the placed archive, ".../Name_new.jar"
    std::uint64_t outputSize = 0;  // its length in bytes
    std::string sourceBaseName;    // the source's file name without ".jar"
    std::string outputBaseName;    // the output's file name without ".jar", before "_new"
    bool nameChanged = false;      // the output was renamed to pinyin initials
    std::string jobTags;           // tag letters of the helper-class injection
};

// Completes `table` with the archive's size and file name and writes the
// descriptors as writeMainJad and writeSecondJad ask. False when the main
// descriptor cannot be created (nothing logged then) or `placeArchive`
// fails. The main descriptor is written in full before `placeArchive`
// puts the archive in place and only then takes its name, so a failure
// leaves the older archive and its descriptor as they were.
bool WriteDescriptors(const DescriptorJob& job, const ConfigRecord& settings, AttributeTable& table,
                      const std::function<bool()>& placeArchive = {});

// `path` up to its file part's last "." (the whole path when there is none)
// followed by ".jad".
std::string DescriptorPathFor(std::string_view path);

struct SecondDescriptorName {
    std::string path;      // the descriptor path with the inserted parts
    bool changed = false;  // something was inserted: it differs from the main one
};

// The second descriptor's path: "[game]", "[source]" and "[tags]", each
// when it tells something the output name does not, inserted before the
// "_new" of the output's file name.
SecondDescriptorName SecondDescriptorPath(const DescriptorJob& job, std::string_view midletName);
