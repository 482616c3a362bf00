// The settings in the real registry, as Windows keeps them: the value
// "Config" under HKEY_CURRENT_USER\Software\VellmoorsCobaltrix, REG_BINARY,
// read only at exactly 948 bytes; "Cobaltrix.cfg" beside the program as the
// other place.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "TempFolder.h"
#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "app/Settings.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace {

// Every byte holds the mark, so the source of a load is told apart by content; the archiver kind
// is then set to ARCHIVER_KZIP over its filled bytes.
ConfigRecord MarkedRecord(std::uint8_t mark) {
    ConfigRecord r;
    std::memset(&r, mark, sizeof r);
    r.archiverKind = ARCHIVER_KZIP;
    return r;
}

// Compares raw bytes, padding included, the same way the stored value is checked in the save test.
bool SameBytes(const ConfigRecord& a, const ConfigRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The value as another program (regedit) sees it: type and size.
bool RawValue(DWORD& type, std::vector<BYTE>& bytes) {
    // The first call asks only for the size, the second reads into a buffer of that size; a
    // missing key or value gives false, which the save test uses to see the key removed.
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\VellmoorsCobaltrix", L"Config", RRF_RT_ANY,
                     &type, nullptr, &size) != ERROR_SUCCESS) {
        return false;
    }
    bytes.resize(size);
    return RegGetValueW(HKEY_CURRENT_USER, L"Software\\VellmoorsCobaltrix", L"Config", RRF_RT_ANY,
                        &type, bytes.data(), &size) == ERROR_SUCCESS;
}

class RegistryTest : public ::testing::Test {
protected:
    // Each test starts without the key and with appFolder pointed at a temporary folder, so the
    // settings file lands there; the log goes to an in-memory view whose text the tests search.
    void SetUp() override {
        DeleteUserKey(settingsKeyName);
        savedAppFolder = appFolder;
        appFolder = folder.Path();
        LogPanel::SetView(&view);
        LogPanel::Reset();
    }
    // Undoes SetUp: removes the key, detaches the view and restores appFolder.
    void TearDown() override {
        DeleteUserKey(settingsKeyName);
        LogPanel::Reset();
        LogPanel::SetView(nullptr);
        appFolder = savedAppFolder;
    }
    std::string SettingsFile() const { return folder / settingsFileName; }

    TempFolder folder;
    std::string savedAppFolder;
    MemoryLogView view;
};

}  // namespace

TEST_F(RegistryTest, SavedRecordIsAREG_BINARYOf948BytesThatLoadsBack) {
    LoadSettingsRecord();
    // Marks fields, a padding byte among them, for the byte check below; saveToFile 0 chooses the
    // registry, and the file written first shows that such a save removes the file.
    configRecord.screenWidth = 240;
    configRecord.padding[0] = 0x5A;
    configRecord.saveToFile = 0;
    ASSERT_TRUE(WriteWholeFile(SettingsFile(), "x", 1));
    SaveSettings();

    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(RawValue(type, bytes));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    ASSERT_EQ(CONFIG_RECORD_SIZE, bytes.size());
    EXPECT_EQ(0, std::memcmp(bytes.data(), &configRecord, CONFIG_RECORD_SIZE));
    EXPECT_FALSE(PathExists(SettingsFile()));  // the save removed the other place
    EXPECT_NE(std::string::npos,
              view.GetText().find("配置已保存到\r\nHKEY_CURRENT_USER\\Software\\VellmoorsCobaltrix"));

    const ConfigRecord written = configRecord;
    // Cleared before loading, so matching bytes can only have come from the registry.
    configRecord = ConfigRecord{};
    LoadSettingsRecord();
    EXPECT_TRUE(SameBytes(written, configRecord));

    // Saving to the file removes the key.
    configRecord.saveToFile = 1;
    SaveSettings();
    EXPECT_FALSE(RawValue(type, bytes));
    EXPECT_TRUE(PathExists(SettingsFile()));
}

// Only a value of exactly 948 bytes counts and then wins over the file; 947, 949 or no value falls
// back to the file, and with no file a good value still loads.
TEST_F(RegistryTest, RegistryWinsAndOnlyExactSizesCount) {
    const ConfigRecord fromRegistry = MarkedRecord(0x22);
    const ConfigRecord fromFile = MarkedRecord(0x33);
    const std::vector<std::uint8_t> other(CONFIG_RECORD_SIZE + 1, 0x44);
    const struct {
        std::size_t registrySize;  // 0: no value
        bool file;
        const ConfigRecord* expected;
    } cases[] = {
        {948, true, &fromRegistry}, {947, true, &fromFile}, {949, true, &fromFile},
        {0, true, &fromFile},       {948, false, &fromRegistry},
    };
    for (const auto& c : cases) {
        DeleteUserKey(settingsKeyName);
        DeleteFileAt(SettingsFile());
        if (c.registrySize == CONFIG_RECORD_SIZE) {
            ASSERT_TRUE(WriteUserBinaryValue(settingsKeyName, settingsValueName, &fromRegistry,
                                             sizeof fromRegistry));
        } else if (c.registrySize != 0) {
            ASSERT_TRUE(WriteUserBinaryValue(settingsKeyName, settingsValueName, other.data(),
                                             c.registrySize));
        }
        if (c.file) ASSERT_TRUE(WriteWholeFile(SettingsFile(), &fromFile, sizeof fromFile));
        // Cleared first, so a load that read nothing leaves a zero record and fails the
        // comparison.
        configRecord = ConfigRecord{};
        LoadSettingsRecord();
        EXPECT_TRUE(SameBytes(*c.expected, configRecord))
            << "registry " << c.registrySize << " bytes, file " << c.file;
    }
}

TEST_F(RegistryTest, WinrarLocationComesFromAppPaths) {
    // What WinRAR's installer leaves under HKEY_LOCAL_MACHINE.
    const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WinRAR.exe";
    // Needs write access under HKEY_LOCAL_MACHINE; the key is deleted before the assertions, so a
    // failed read does not leave it behind.
    HKEY handle;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &handle, nullptr));
    const std::wstring path = L"C:\\Program Files\\WinRAR\\WinRAR.exe";
    // A null value name sets the key's default value; the size in bytes counts the terminating
    // null, as REG_SZ data does.
    RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);

    std::string found;
    const bool read = ReadMachineDefaultString(winrarAppPathsKey, found);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
    ASSERT_TRUE(read);
    EXPECT_EQ("C:\\Program Files\\WinRAR\\WinRAR.exe", found);
}
