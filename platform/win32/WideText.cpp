/*
 * Converts between the UTF-8 strings used inside the program and the UTF-16 strings Win32 takes.
 * Each conversion first asks the system for the output length, then converts into a string of
 * exactly that size. Empty input, or input longer than INT_MAX units, gives an empty result.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

#include <climits>

std::wstring Widen(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX) return {};
    const int size = static_cast<int>(utf8.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
    return out;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty() || utf16.size() > INT_MAX) return {};
    const int size = static_cast<int>(utf16.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring WidePath(std::string_view path) {
    std::wstring wide = Widen(path);
    for (auto& c : wide) {
        if (c == L'/') c = L'\\';
    }
    return wide;
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && IsSeparator(path.back())) {
        // A drive root stops the trimming at three characters, so "C:\\\" becomes "C:\"; a lone
        // separator stays because the loop needs more than one character.
        if (path.size() == 3 && path[1] == ':') break;
        path.pop_back();
    }
    return path;
}
