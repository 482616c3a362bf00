// How this system writes paths: Windows separates with '\' (and accepts
// '/'), POSIX systems with '/'. Folder paths end in the separator.
#pragma once

#include <string_view>

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kPathSeparators = "\\/";
// Names that differ only in case name the same file.
inline constexpr bool kFileNamesIgnoreCase = true;
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kPathSeparators = "/";
inline constexpr bool kFileNamesIgnoreCase = false;
#endif

inline bool IsPathSeparator(char c) { return c == kPathSeparator || c == '/'; }
