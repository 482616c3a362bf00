// Windows lets only privileged users create symbolic links, so the tools a
// run puts into WorkFolder are copies of the programs.
#include "platform/SymbolicLink.h"

#include <windows.h>
// Not the Win32 function of that name.
#undef CreateSymbolicLink

#include "platform/win32/WideText.h"

bool CreateSymbolicLink(const std::string& target, const std::string& linkPath) {
    if (target.empty() || linkPath.empty()) return false;
    const std::wstring to = WidePath(linkPath);
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    return CopyFileW(WidePath(target).c_str(), to.c_str(), FALSE) != 0;
}

std::string ReadSymbolicLink(const std::string&) { return {}; }
