// How this system writes paths: Windows separates with '\' (and accepts
// '/'), POSIX systems with '/'. Folder paths end in the separator.
#pragma once

#include <string_view>

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kPathSeparators = "\\/";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparators = "/";
#endif

inline bool IsPathSeparator(char c) { return c == kPathSeparator || c == '/'; }
