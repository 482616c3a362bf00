// How this system writes paths: Windows separates with '\' (and accepts
// '/'), POSIX systems with '/'. Folder paths end in the separator.
#pragma once

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

inline bool IsPathSeparator(char c) { return c == kPathSeparator || c == '/'; }
