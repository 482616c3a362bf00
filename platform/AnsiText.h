// The program's "ANSI" text: the code-page conversions and the byte-level
// comparisons of names. Inside the program ANSI strings are UTF-8 on every
// system (Win32 calls convert to UTF-16 at the boundary), so both
// conversions keep the text as it is; they mark where the original design
// changed code pages, and stay the one place to do so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

void AnsiToUtf8(std::string& text);
void Utf8ToAnsi(std::string& text);

// Sum of the bytes taken as signed 8-bit values, as ANSI characters are:
// the key by which names (manifest attributes, preset keys) are dispatched.
std::int32_t CharSum(std::string_view text);

// True when both byte strings are equal with ASCII letters compared without
// regard to case, as the original system compares file and attribute names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
