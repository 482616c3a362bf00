// File modification times on POSIX systems.
#include "platform/FileTime.h"

#include <sys/stat.h>
#include <time.h>

// Reads the time through lstat, so a symbolic link reports its own modification time and not its
// target's; an empty path fails before any system call.
bool GetModificationTime(const std::string& path, LocalDateTime& time) {
    struct stat st;
    if (path.empty() || lstat(path.c_str(), &st) != 0) return false;
    struct tm local;
    const time_t seconds = st.st_mtime;
    if (localtime_r(&seconds, &local) == nullptr) return false;
    // struct tm counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 gives year
    // 2024, month 1.
    time.year = local.tm_year + 1900;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
    return true;
}
