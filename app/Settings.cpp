// Start-up loading and saving of the settings record.
#include "app/Settings.h"

#include <cstring>
#include <vector>

#include "app/ConfigRecord.h"
#include "app/GameKeysSetting.h"
#include "app/KeyPresets.h"
#include "app/LogPanel.h"
#include "app/PackerChoice.h"
#include "app/ProcessState.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "platform/SettingsStore.h"

std::function<void(const std::string& titleSuffix)> settingsTitleChanged;

namespace {

std::string SettingsFilePath() {
    return appFolder + settingsFileName;
}

bool ReadStoredRecord() {
    return ReadUserBinaryValue(settingsKeyName, settingsValueName, &configRecord,
                               CONFIG_RECORD_SIZE);
}

bool ReadRecordFile() {
    std::vector<std::uint8_t> bytes;
    // A longer file fails the read at once; a shorter one fails the size check.
    if (!ReadWholeFile(SettingsFilePath(), bytes, CONFIG_RECORD_SIZE)) return false;
    if (bytes.size() != CONFIG_RECORD_SIZE) return false;
    std::memcpy(&configRecord, bytes.data(), CONFIG_RECORD_SIZE);
    return true;
}

void BuildDefaults() {
    WriteDefaultScalars(configRecord);
    std::string winrar;
    if (!ReadMachineDefaultString(winrarAppPathsKey, winrar)) winrar.clear();
    SetConfigText(configRecord.winrarPath, winrar.data(), winrar.size());
    configRecord.deviceKeyCodes = defaultDeviceKeyCodes;
    configRecord.mapToKeyCodes = defaultMapToKeyCodes;
    std::string text;
    if (ReadPresetText(appFolder + "KeyDefault.xml", text))
        ApplyPresetToRecord(PRESET_DEVICE_TABLE, text);
    if (ReadPresetText(appFolder + "KeyDefault_Mapto.xml", text))
        ApplyPresetToRecord(PRESET_MAPTO_TABLE, text);
    const std::string outputFolder = std::string("Cobaltrix_out") + kPathSeparator;
    SetConfigText(configRecord.outputFolderName, outputFolder.data(), outputFolder.size());
}

// archiverKind 2 with a winrarPath that names nothing falls back to KZIP
// in the live record (stored again only by the next save).
void CheckWinrarPath(bool report) {
    if (configRecord.archiverKind != ARCHIVER_WINRAR) return;
    const std::string path(configRecord.winrarPath, ConfigTextLength(configRecord.winrarPath));
    if (!path.empty() && PathExists(path)) return;
    configRecord.archiverKind = ARCHIVER_KZIP;
    if (report) LogPanel::Append("\r\n不能访问WinRAR", false);
}

}  // namespace

void PrepareLoadedPacker() {
    CheckWinrarPath(false);
    SelectPacker(false);
}

void LoadSettings() {
    appFolder = ExecutableFolder();
    LoadSettingsRecord();
    LoadGameKeysSetting();
}

void LoadSettingsRecord() {
    if (!ReadStoredRecord() && !ReadRecordFile()) BuildDefaults();
    // The log panel does not exist yet: no reports.
    PrepareLoadedPacker();
    busyFlag = 0;
}

bool SaveSettings() {
    // Kept beside the record, wherever the record goes.
    SaveGameKeysSetting();
    CheckWinrarPath(true);
    SelectPacker(true);
    if (configRecord.midp1Mode) {
        LogPanel::Append("禁止使用MIDP 2.0特性，部分功能不可用\r\n", false);
        if (settingsTitleChanged) settingsTitleChanged(midp1TitleSuffix);
    } else {
        LogPanel::Append("设置为使用MIDP 2.0特性\r\n", false);
        if (settingsTitleChanged) settingsTitleChanged("");
    }

    if (configRecord.saveToFile) {
        // Written beside the old file and renamed over it, so a failed write
        // keeps the old settings.
        const std::string path = SettingsFilePath();
        if (!ReplaceFileContents(path, &configRecord, CONFIG_RECORD_SIZE)) {
            LogPanel::Append("\r\n保存配置失败!\r\n", true);
            return false;
        }
        DeleteUserKey(settingsKeyName);
        LogPanel::Append("\r\n配置已保存到\r\n", false);
        LogPanel::Append(path, false);
        LogPanel::Append("\r\n", true);
        return true;
    }

    if (WriteUserBinaryValue(settingsKeyName, settingsValueName, &configRecord,
                             CONFIG_RECORD_SIZE)) {
        DeleteFileAt(SettingsFilePath());
        LogPanel::Append("\r\n配置已保存到\r\n", false);
        LogPanel::Append(UserValueLocation(settingsKeyName, settingsValueName), false);
        LogPanel::Append("\r\n", true);
        return true;
    }
    LogPanel::Append("\r\n保存配置失败!\r\n", true);
    return false;
}
