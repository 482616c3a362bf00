// Loading the settings record at start-up and storing it after the settings
// sheet closes with OK. The record lives in the settings store (value
// "Config" under "Software\VellmoorsCobaltrix") or in "Cobaltrix.cfg"
// beside the program; a successful save removes the other place.
#pragma once

#include <functional>
#include <string>

inline constexpr const char* settingsKeyName = "Software\\VellmoorsCobaltrix";
inline constexpr const char* settingsValueName = "Config";
inline constexpr const char* settingsFileName = "Cobaltrix.cfg";
inline constexpr const char* winrarAppPathsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WinRAR.exe";
inline constexpr const char* midp1TitleSuffix = " - MIDP 1.0 Mode";

// Set by the main window: SaveSettings calls it with the suffix the title
// takes after the base title (midp1TitleSuffix, or "" without MIDP 1.0
// mode). Empty until the window sets it.
extern std::function<void(const std::string& titleSuffix)> settingsTitleChanged;

// Sets appFolder to the program's folder, then LoadSettingsRecord().
void LoadSettings();
// Fills the live record from the store, else from appFolder +
// "Cobaltrix.cfg", else from the defaults and the key presets
// "KeyDefault.xml" and "KeyDefault_Mapto.xml" in appFolder; then runs
// PrepareLoadedPacker and clears busyFlag. A stored record of any size but
// 948 bytes is never used.
void LoadSettingsRecord();

// The packer step of start-up, for a record just loaded: archiverKind 2
// with a winrarPath that names nothing becomes 0 in the live record, then
// SelectPacker without reports.
void PrepareLoadedPacker();

// Falls back from a WinRAR that is gone ("不能访问WinRAR"), selects the
// packer (reporting it), names the MIDP mode in the log and the
// title, and writes the live record to the place saveToFile chooses,
// reporting where. A failed write leaves the old copy intact, reports
// "保存配置失败!" and returns false; only a successful one removes the other
// place.
bool SaveSettings();
