/*
 * Pass-through code-page conversions, the signed byte sum that keys names, and a case-insensitive
 * compare for ASCII letters only.
 */
#include "platform/AnsiText.h"

void AnsiToUtf8(std::string&) {}
void Utf8ToAnsi(std::string&) {}

std::int32_t CharSum(std::string_view text) {
    std::int32_t sum = 0;
    // Bytes from 0x80 add negative values, e.g. 0xE4 adds -28.
    for (const char c : text) sum += static_cast<std::int8_t>(c);
    return sum;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}
