// UTF-8 inside, UTF-16 at every Win32 call: the conversions, and the path
// rules of this system ('\' separates, '/' is accepted on the way in).
#pragma once

#include <string>
#include <string_view>

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// `path` in UTF-16 with every '/' turned into '\'.
std::wstring WidePath(std::string_view path);

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// `path` without trailing separators, keeping a drive root ("C:\") whole.
std::string WithoutTrailingSeparators(std::string path);
