// Builds small ZIP archives in memory for tests: stored entries with the
// names, modes and sizes a case needs, including hostile ones that no
// ordinary packer would write.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <zlib.h>

struct ZipFixtureEntry {
    std::string name;
    std::string data;
    std::uint32_t unixMode = 0100644;       // 0120777 makes a symbolic link
    std::uint32_t claimedSize = UINT32_MAX;  // the uncompressed size to claim; UINT32_MAX: the real one
    std::uint8_t host = 3;                   // the system the entry claims to come from (3: Unix)
};

inline std::string BuildZip(const std::vector<ZipFixtureEntry>& entries) {
    std::string out, directory;
    auto u16 = [](std::string& s, std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8 & 0xFF);
    };
    auto u32 = [&](std::string& s, std::uint32_t v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    for (const auto& e : entries) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        const auto size = static_cast<std::uint32_t>(e.data.size());
        const std::uint32_t claimed = e.claimedSize == UINT32_MAX ? size : e.claimedSize;
        const auto offset = static_cast<std::uint32_t>(out.size());
        u32(out, 0x04034b50);
        u16(out, 10), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);
        u32(out, crc), u32(out, size), u32(out, claimed);
        u16(out, static_cast<std::uint32_t>(e.name.size())), u16(out, 0);
        out += e.name + e.data;

        u32(directory, 0x02014b50);
        u16(directory, static_cast<std::uint32_t>(e.host) << 8 | 0x1E);  // made by, version 3.0
        u16(directory, 10), u16(directory, 0), u16(directory, 0), u16(directory, 0), u16(directory, 0x21);
        u32(directory, crc), u32(directory, size), u32(directory, claimed);
        u16(directory, static_cast<std::uint32_t>(e.name.size())), u16(directory, 0), u16(directory, 0);
        u16(directory, 0), u16(directory, 0);
        u32(directory, e.unixMode << 16);
        u32(directory, offset);
        directory += e.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    u32(out, 0x06054b50);
    u16(out, 0), u16(out, 0);
    u16(out, static_cast<std::uint32_t>(entries.size())), u16(out, static_cast<std::uint32_t>(entries.size()));
    u32(out, static_cast<std::uint32_t>(directory.size())), u32(out, directoryOffset);
    u16(out, 0);
    return out;
}

inline void WriteZip(const std::string& path, const std::vector<ZipFixtureEntry>& entries) {
    std::ofstream(path, std::ios::binary) << BuildZip(entries);
}
