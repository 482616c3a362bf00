// File modification times on Windows.
#include "platform/FileTime.h"

#include <windows.h>

#include "platform/win32/WideText.h"

// Reads the last-write time without opening the file, and converts it from UTC with the current
// time-zone rules. Fractions of a second are dropped. On any failure false is returned and time is
// left untouched.
bool GetModificationTime(const std::string& path, LocalDateTime& time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() ||
        !GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
        return false;
    }
    SYSTEMTIME utc, local;
    if (!FileTimeToSystemTime(&data.ftLastWriteTime, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        return false;
    }
    time.year = local.wYear;
    time.month = local.wMonth;
    time.day = local.wDay;
    time.hour = local.wHour;
    time.minute = local.wMinute;
    time.second = local.wSecond;
    return true;
}
