// GBK double-byte codes by Unicode code point, sorted by code point
// (generated at build time by tools/pinyin).
#pragma once

#include <cstddef>
#include <cstdint>

struct GbkIndexEntry {
    std::uint32_t codePoint;
    std::uint16_t gbk;
};

extern const GbkIndexEntry gbkIndex[];
extern const std::size_t gbkIndexSize;
