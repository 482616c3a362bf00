/*
 * Pass-through code-page conversions and the signed byte sum of a name.
 */
#include "platform/CodePage.h"

void AnsiToUtf8(std::string&) {}
void Utf8ToAnsi(std::string&) {}

std::int32_t CharSum(std::string_view text) {
    std::int32_t sum = 0;
    for (const char c : text) sum += static_cast<std::int8_t>(c);
    return sum;
}
