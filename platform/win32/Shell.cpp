/*
 * Opens a file, folder or address with whatever program the Windows shell associates with it;
 * success is a ShellExecuteW result above 32.
 */
#include "platform/Shell.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/WideText.h"

bool OpenWithDefaultProgram(const std::string& target) {
    const auto result = ShellExecuteW(nullptr, L"open", Widen(target).c_str(), nullptr, nullptr,
                                      SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
