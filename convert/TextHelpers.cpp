// Byte-string helpers over UTF-8 text.
#include "convert/TextHelpers.h"

#include <cstring>

#include "convert/PinyinTable.h"
#include "convert/Utf8Gbk.h"

// Builds a new string: ASCII is copied, each decoded character looked up in GBK, and codes from
// 0x8140 are double-byte and map to their initial.
void ToPinyinInitials(std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, i, codePoint);
        if (length == 0) {
            // An invalid or incomplete sequence keeps its first byte.
            out += text[i];
            ++i;
            continue;
        }
        const std::uint16_t gbk = UnicodeToGbk(codePoint);
        if (gbk >= 0x8140) {
            const std::uint8_t letter = PinyinInitialForGbk(gbk >> 8, gbk & 0xFF);
            // A character whose initial is 0 is dropped, so the output never grows.
            if (letter != 0) out += static_cast<char>(letter);
        } else {
            // Characters GBK encodes in one byte or not at all are copied with all their bytes.
            out.append(text, i, length);
        }
        i += length;
    }
    text = std::move(out);
}

void ToPinyinInitials(char* buffer) {
    std::string text(buffer);
    ToPinyinInitials(text);  // never longer than its input
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

namespace {

bool IsSafeAscii(std::uint8_t c) {
    return (c >= 0x30 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) ||
           std::strchr(" :.-,_()", c) != nullptr;
}

bool IsFileNameChar(std::uint8_t c) { return std::strchr("\\/:*?\"<>|", c) != nullptr; }

}  // namespace

// Compacts in place, as the write index never passes the read index. E.g. "a!!b" gives "a_b", "!a"
// gives "a", and "a!" keeps its trailing '_'.
void ReduceToSafeAscii(std::string& text) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < text.size(); ++r) {
        const auto c = static_cast<std::uint8_t>(text[r]);
        // The zero check matters: strchr finds a NUL byte as the set's terminator, so without it
        // NUL would count as safe.
        if (c != 0 && IsSafeAscii(c)) {
            text[w++] = static_cast<char>(c);
        } else if (w > 0 && text[w - 1] != '_') {
            text[w++] = '_';
        }
    }
    text.resize(w);
}

// The buffer must be NUL-terminated; the result fits since it is never longer.
void ReduceToSafeAscii(char* buffer) {
    std::string text(buffer);
    ReduceToSafeAscii(text);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void StripFileNameChars(std::string& text) {
    // Multibyte UTF-8 sequences hold no ASCII byte, so a byte-wise pass
    // never splits one.
    std::size_t w = 0;
    for (std::size_t r = 0; r < text.size(); ++r) {
        const auto c = static_cast<std::uint8_t>(text[r]);
        if (IsFileNameChar(c)) {
            // A run of such characters becomes one blank, and none at the start.
            if (w > 0 && text[w - 1] != ' ') text[w++] = ' ';
        } else {
            text[w++] = static_cast<char>(c);
        }
    }
    text.resize(w);
}

void StripFileNameChars(char* buffer) {
    std::string text(buffer);
    StripFileNameChars(text);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// A quote opens grouping anywhere in an argument and is dropped: a"b c"d gives one argument ab cd,
// and "" alone gives an empty argument.
std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> args;
    bool inQuotes = false;
    bool atArgumentStart = true;
    for (const char c : text) {
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else {
                // Inside quotes an argument was already started, so back() exists.
                args.back() += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            atArgumentStart = true;
        } else {
            if (atArgumentStart) {
                args.emplace_back();
                atArgumentStart = false;
            }
            if (c == '"') {
                inQuotes = true;
            } else {
                args.back() += c;
            }
        }
    }
    return args;
}

// Compares every pair; fewer than two values give 0.
int HasDuplicateNonZero(const std::int32_t* values, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (values[j] != 0 && values[j] == values[i]) return 1;
        }
    }
    return 0;
}

std::string PrintableText(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
            const auto c1 = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[c1 >> 4];
            out += kHex[c1 & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
