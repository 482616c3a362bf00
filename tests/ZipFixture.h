// Builds small ZIP archives in memory for tests: stored entries with the
// names, modes and sizes a case needs, including hostile ones that no
// ordinary packer would write.
#pragma once

#include <algorithm>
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
    std::string extra = {};                  // the central header's extra field
    std::uint16_t flags = 0;                 // general purpose flags (1: encrypted)
    std::uint16_t method = 0;                // 8: `data` is already deflated (DeflatedZeros)
};

// `count` zero bytes as a raw deflate stream, for entries of method 8: a
// few hundred megabytes take a few hundred kilobytes.
inline std::string DeflatedZeros(std::size_t count) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    for (std::size_t left = count;;) {
        const std::size_t now = std::min(left, zeros.size());
        left -= now;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(now);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int rc;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            rc = deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
        if (rc == Z_STREAM_END) break;
    }
    deflateEnd(&z);
    return out;
}

// An extra field that gives an entry the UTF-8 name `name` (Info-ZIP's
// Unicode path field), checked against the header name `headerName`.
inline std::string UnicodePathField(const std::string& headerName, const std::string& name) {
    const auto crc =
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(headerName.data()),
                                         static_cast<uInt>(headerName.size())));
    const auto size = static_cast<std::uint32_t>(5 + name.size());
    std::string f = {'\x75', '\x70', static_cast<char>(size & 0xFF), static_cast<char>(size >> 8),
                     '\x01'};
    for (int i = 0; i < 4; ++i) f += static_cast<char>(crc >> (8 * i) & 0xFF);
    return f + name;
}

// `claimedCount` is the entry count the end record states; -1: the real one.
inline std::string BuildZip(const std::vector<ZipFixtureEntry>& entries, long claimedCount = -1) {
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
        u16(out, e.method == 8 ? 20 : 10), u16(out, e.flags), u16(out, e.method), u16(out, 0),
            u16(out, 0x21);
        u32(out, crc), u32(out, size), u32(out, claimed);
        u16(out, static_cast<std::uint32_t>(e.name.size())), u16(out, 0);
        out += e.name + e.data;

        u32(directory, 0x02014b50);
        u16(directory, static_cast<std::uint32_t>(e.host) << 8 | 0x1E);  // made by, version 3.0
        u16(directory, e.method == 8 ? 20 : 10), u16(directory, e.flags), u16(directory, e.method),
            u16(directory, 0), u16(directory, 0x21);
        u32(directory, crc), u32(directory, size), u32(directory, claimed);
        u16(directory, static_cast<std::uint32_t>(e.name.size()));
        u16(directory, static_cast<std::uint32_t>(e.extra.size())), u16(directory, 0);
        u16(directory, 0), u16(directory, 0);
        u32(directory, e.unixMode << 16);
        u32(directory, offset);
        directory += e.name + e.extra;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    u32(out, 0x06054b50);
    u16(out, 0), u16(out, 0);
    const auto count = static_cast<std::uint32_t>(claimedCount < 0 ? entries.size() : claimedCount);
    u16(out, count & 0xFFFF), u16(out, count & 0xFFFF);
    u32(out, static_cast<std::uint32_t>(directory.size())), u32(out, directoryOffset);
    u16(out, 0);
    return out;
}

inline void WriteZip(const std::string& path, const std::vector<ZipFixtureEntry>& entries) {
    std::ofstream(path, std::ios::binary) << BuildZip(entries);
}
