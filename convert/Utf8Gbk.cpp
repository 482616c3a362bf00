/*
 * Decodes one UTF-8 character at a time and finds its GBK code by binary search in the GBK index.
 */
#include "convert/Utf8Gbk.h"

#include <algorithm>

#include "convert/GbkIndex.h"

std::size_t DecodeUtf8(std::string_view text, std::size_t pos, std::uint32_t& codePoint) {
    if (pos >= text.size()) return 0;
    const auto b0 = static_cast<std::uint8_t>(text[pos]);
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    std::size_t length;
    std::uint32_t cp;
    std::uint32_t minimum;
    // Lead bytes 0xC0, 0xC1 and from 0xF5 up are refused: they can only start overlong or
    // out-of-range sequences.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - pos < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<std::uint8_t>(text[pos + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates and code points past
    // U+10FFFF are invalid.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return length;
}

std::uint16_t UnicodeToGbk(std::uint32_t codePoint) {
    const GbkIndexEntry* end = gbkIndex + gbkIndexSize;
    // lower_bound needs gbkIndex sorted by code point; a miss gives 0.
    const GbkIndexEntry* it = std::lower_bound(
        gbkIndex, end, codePoint,
        [](const GbkIndexEntry& e, std::uint32_t cp) { return e.codePoint < cp; });
    return it != end && it->codePoint == codePoint ? it->gbk : 0;
}
