// Reads a ZIP archive's structure field by field, independently of the
// packer under test, so tests can check what phones rely on: entry order,
// headers without extra fields or data descriptors, names and times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct InspectedEntry {
    std::string name;
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t centralExtraLength = 0;
    std::uint16_t localExtraLength = 0;
    std::uint16_t commentLength = 0;
    bool localMatchesCentral = false;   // every field the local header repeats is the same
    std::vector<std::uint8_t> content;  // inflated or stored bytes; empty when unreadable
    bool contentOk = false;             // data read, inflated and its CRC-32 matches
};

struct InspectedArchive {
    bool ok = false;  // the end record and central directory were found and read
    std::string error;
    std::uint16_t commentLength = 0;
    bool dataFollowsHeadersExactly = false;  // entries lie back to back, nothing hidden between
    std::vector<InspectedEntry> entries;
};

InspectedArchive InspectZip(const std::vector<std::uint8_t>& bytes);
InspectedArchive InspectZipFile(const std::string& path);
