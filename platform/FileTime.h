// File modification times in the local calendar, for archive entries that
// carry the time of their file.
#pragma once

#include <string>

struct LocalDateTime {
    int year = 0;    // e.g. 2024
    int month = 0;   // 1-12
    int day = 0;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;  // 0-59
    int second = 0;  // 0-60
};

// The last modification time of `path` (of a link itself, not its target),
// in local time. False when it cannot be read.
bool GetModificationTime(const std::string& path, LocalDateTime& time);
