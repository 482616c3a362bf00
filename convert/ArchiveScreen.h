// A look at a game archive's central directory before anything is
// unpacked: archives are strangers' files, and an entry that is a symbolic
// link, has an absolute path or climbs out with ".." would make the
// unarchiver write outside the job folder; a small archive that expands to
// gigabytes would fill the disk. No real game has either. The screen reads
// the directory the way the unarchiver does, so that every entry it will
// unpack, under the name it will use, has been looked at.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A J2ME game is a few megabytes; anything expanding past this is refused.
// It bounds the source's private copy and what the unarchiver really writes
// as well as what the directory claims.
inline constexpr std::uint64_t MAX_UNPACKED_BYTES = 256ull << 20;

// Entry names up to this length pass. The unarchiver cuts names at its
// 4,096-byte path buffer, which also holds the job folder's name, so a name
// near that size would silently become another one; 2,048 bytes leaves room
// for the longest folder name and is still far above any real class path.
inline constexpr std::size_t MAX_ENTRY_NAME_BYTES = 2048;
// Deeper nesting is refused: no game nests its packages that deep, and every
// folder walk after the unpacking then has a known bound.
inline constexpr int MAX_ENTRY_DEPTH = 256;

enum class ArchiveVerdict {
    Acceptable,   // the entries may be unpacked
    NotReadable,  // no ZIP directory the unarchiver would find: nothing to unpack
    Refused,      // hostile or absurd content; `reason` says which
};

// One entry as the unarchiver will unpack it.
struct ScreenedEntry {
    std::string name;        // the name it will use (a Unicode path field's, when valid)
    std::uint64_t size = 0;  // the uncompressed size the directory claims
};

struct ArchiveScreenResult {
    ArchiveVerdict verdict = ArchiveVerdict::NotReadable;
    std::string reason;     // a log line (ending in CR LF) for Refused
    std::vector<ScreenedEntry> entries;  // for Acceptable, in directory order
    std::uint64_t unpackedBytes = 0;     // the sum of the claimed sizes
};

// Screens an archive held in memory.
ArchiveScreenResult ScreenArchiveBytes(std::span<const std::uint8_t> data);
// Reads the file (a regular file of at most MAX_UNPACKED_BYTES, never
// through a link) and screens it; NotReadable when it cannot be read.
ArchiveScreenResult ScreenArchive(const std::string& path);
