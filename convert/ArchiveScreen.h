// A look at a game archive's central directory before anything is
// unpacked: archives are strangers' files, and an entry that is a symbolic
// link, has an absolute path or climbs out with ".." would make the
// unarchiver write outside the job folder; a small archive that expands to
// gigabytes would fill the disk. No real game has either.
#pragma once

#include <cstdint>
#include <string>

// A J2ME game is a few megabytes; anything expanding past this is refused.
inline constexpr std::uint64_t MAX_UNPACKED_BYTES = 256ull << 20;

enum class ArchiveVerdict {
    Acceptable,   // the entries may be unpacked
    NotReadable,  // no ZIP directory found: left to the unarchiver to judge
    Refused,      // hostile or absurd content; `reason` says which
};

struct ArchiveScreenResult {
    ArchiveVerdict verdict = ArchiveVerdict::NotReadable;
    std::string reason;     // a log line (ending in CR LF) for Refused
    int entryCount = 0;
    std::uint64_t unpackedBytes = 0;
};

ArchiveScreenResult ScreenArchive(const std::string& path);
