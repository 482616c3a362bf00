// Writes the ZIP container in memory, in the plainest form old phones read:
// local header, data, and at the end the central directory and its end
// record. No extra fields, no data descriptors (sizes and CRC stand in the
// local header), no comments, no ZIP64, no folder entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileTime.h"

// MS-DOS date and time of `time` (date in the high 16 bits), clamped to
// the years 1980 to 2107 that the format can hold; seconds are halved.
std::uint32_t ToDosDateTime(const LocalDateTime& time);

// True when `name` is valid UTF-8 and holds a byte above 0x7F: only such
// names carry the UTF-8 flag.
bool NeedsUtf8Flag(const std::string& name);

struct ZipEntryInfo {
    std::string name;  // relative path with '/'
    std::uint16_t method = 0;
    std::uint32_t crc32 = 0;
    std::uint64_t uncompressedSize = 0;
    std::uint32_t dosDateTime = 0;
};

class ZipBuilder {
public:
    // Appends one entry with its (already compressed) bytes. False, with
    // `error` set, when the archive would exceed what a ZIP without ZIP64
    // holds (65,535 entries, 4 GiB sizes and offsets, 65,535-byte names).
    bool Add(const ZipEntryInfo& info, const std::uint8_t* data, std::size_t size,
             std::string& error);
    // Appends the central directory and its end record.
    bool Finish(std::string& error);
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::size_t EntryCount() const { return central_.size(); }

private:
    struct CentralRecord {
        ZipEntryInfo info;
        std::uint32_t compressedSize;
        std::uint32_t localOffset;
    };
    std::vector<std::uint8_t> bytes_;
    std::vector<CentralRecord> central_;
};
