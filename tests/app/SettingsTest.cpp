/*
 * Drives the settings record through load and save, with a temporary registry root and program
 * folder. LoadSettingsRecord uses a stored value of exactly the record's 948 bytes, else a
 * settings file of that size, else defaults built from key preset files and the machine's packer
 * path. SaveSettings writes to the place saveToFile picks and removes the other copy only when the
 * write succeeds. It logs where the settings went and reports a title suffix through
 * settingsTitleChanged. COBALTRIX_REGISTRY_ROOT turns registry keys into folders under the
 * temporary folder, so stored values can be read and checked as files.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "TempFolder.h"
#include "app/ConfigRecord.h"
#include "app/GameKeysSetting.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace {

// A record whose every byte says where it came from.
ConfigRecord MarkedRecord(std::uint8_t mark) {
    // Every byte carries the mark, so a byte comparison shows which source was loaded.
    // archiverKind is overwritten with a real kind so that the packer choice read on load is a
    // known one.
    ConfigRecord r;
    std::memset(&r, mark, sizeof r);
    r.archiverKind = ARCHIVER_KZIP;
    return r;
}

bool SameBytes(const ConfigRecord& a, const ConfigRecord& b) {
    // memcmp also compares padding and reserved bytes, so records must match in every byte and not
    // only field by field.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The defaults a fresh start must produce, built field by field.
ConfigRecord ExpectedDefaults(const std::string& winrar = "") {
    // Brace initialisation zeroes every byte, padding included, so bytes that no default sets
    // compare as zero. 14 is the length of the output folder text.
    ConfigRecord r{};
    WriteDefaultScalars(r);
    SetConfigText(r.winrarPath, winrar.data(), winrar.size());
    r.deviceKeyCodes = defaultDeviceKeyCodes;
    r.mapToKeyCodes = defaultMapToKeyCodes;
    SetConfigText(r.outputFolderName, "Cobaltrix_out/", 14);
    return r;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry = folder / "registry";
        app = folder / "app/";
        ASSERT_TRUE(CreateFolder(registry));
        ASSERT_TRUE(CreateFolder(app));
        setenv("COBALTRIX_REGISTRY_ROOT", registry.c_str(), 1);
        savedAppFolder = appFolder;
        appFolder = app;
        configRecord = ConfigRecord{};
        LogPanel::SetView(&view);
        LogPanel::Reset();
        // Each SaveSettings call appends the title suffix it reports, so tests can check both the
        // order and the number of calls.
        settingsTitleChanged = [this](const std::string& suffix) { titles.push_back(suffix); };
    }
    void TearDown() override {
        // The callback captures this, so it is cleared before the fixture's members go away.
        settingsTitleChanged = nullptr;
        LogPanel::Reset();
        LogPanel::SetView(nullptr);
        appFolder = savedAppFolder;
        unsetenv("COBALTRIX_REGISTRY_ROOT");
    }

    void StoreValue(const void* data, std::size_t size) {
        ASSERT_TRUE(WriteUserBinaryValue(settingsKeyName, settingsValueName, data, size));
    }
    void StoreFile(const void* data, std::size_t size) {
        ASSERT_TRUE(WriteWholeFile(app + settingsFileName, data, size));
    }
    bool ValueStored(ConfigRecord& out) {
        return ReadUserBinaryValue(settingsKeyName, settingsValueName, &out, sizeof out);
    }
    // A file of any size other than the record's counts as absent.
    bool FileStored(ConfigRecord& out) {
        std::vector<std::uint8_t> bytes;
        if (!ReadWholeFile(app + settingsFileName, bytes) || bytes.size() != sizeof out)
            return false;
        std::memcpy(&out, bytes.data(), sizeof out);
        return true;
    }
    // Builds the machine's App Paths entry inside the fake registry, writing its value file "@" as
    // a type line followed by the path. Defaults read this as winrarPath.
    void WriteMachineWinrar(const std::string& path) {
        std::string key = registry +
                          "/HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Windows/"
                          "CurrentVersion/App Paths/WinRAR.exe/";
        std::filesystem::create_directories(key);
        const std::string value = "REG_SZ\n" + path;
        ASSERT_TRUE(WriteWholeFile(key + "@", value.data(), value.size()));
    }

    TempFolder folder;
    std::string registry;
    std::string app;
    std::string savedAppFolder;
    MemoryLogView view;
    std::vector<std::string> titles;
};

}  // namespace

TEST_F(SettingsTest, FreshStartBuildsExactDefaults) {
    // busyFlag starts at 1 to show that loading clears it.
    busyFlag = 1;
    LoadSettingsRecord();
    EXPECT_TRUE(SameBytes(ExpectedDefaults(), configRecord));
    EXPECT_EQ(1, configRecord.reserved3);
    EXPECT_EQ(0, busyFlag);
    EXPECT_EQ(kzipProgram, packerProgram);
    EXPECT_EQ("", view.GetText());  // nothing is reported at start-up
}

TEST_F(SettingsTest, DefaultsTakeTheKeyPresetsAndWinrarLocation) {
    const std::string device =
        "<CobaltrixConfig>\r\n<KeyCodes TargetDevice='x'>\r\n"
        "<Const KeyName='LSOFT' Value='-100'/><Const KeyName='NUM1' Value='7'/>\r\n"
        "</KeyCodes></CobaltrixConfig>";
    const std::string mapTo =
        "<CobaltrixConfig><KeyCodes><Const KeyName='UP' Value='-50'/>"
        "<Const KeyName='NUM1' Value='100'/></KeyCodes></CobaltrixConfig>";
    ASSERT_TRUE(WriteWholeFile(app + "KeyDefault.xml", device.data(), device.size()));
    ASSERT_TRUE(WriteWholeFile(app + "KeyDefault_Mapto.xml", mapTo.data(), mapTo.size()));
    const std::string winrar = app + "WinRAR.exe";
    // The packer file must exist, because a path to a missing file is not kept as the selected
    // packer.
    ASSERT_TRUE(WriteWholeFile(winrar, "", 0));
    WriteMachineWinrar(winrar);

    LoadSettingsRecord();
    ConfigRecord expected = ExpectedDefaults(winrar);
    expected.deviceKeyCodes[KEY_LSOFT] = -100;
    expected.deviceKeyCodes[KEY_NUM1] = 7;
    expected.mapToKeyCodes[KEY_UP] = -50;  // its NUM1 stays fixed at 49
    EXPECT_TRUE(SameBytes(expected, configRecord));

    // With a stored record the presets are not read.
    const ConfigRecord stored = MarkedRecord(0x11);
    StoreValue(&stored, sizeof stored);
    LoadSettingsRecord();
    EXPECT_TRUE(SameBytes(stored, configRecord));
}

TEST_F(SettingsTest, OnlyRecordsOfExactlyTheRightSizeAreUsed) {
    const ConfigRecord fromStore = MarkedRecord(0x22);
    const ConfigRecord fromFile = MarkedRecord(0x33);
    std::vector<std::uint8_t> longer(CONFIG_RECORD_SIZE + 1, 0x44);
    // A size of 948 means a proper record; 947 and 949 are wrong-sized bytes cut from the longer
    // buffer. The store is tried first and the file second. A wrong-sized entry is skipped like a
    // missing one, and if both are wrong the defaults are built.
    const struct {
        int storeSize;  // 0: no value
        int fileSize;   // 0: no file
        const char* source;
    } cases[] = {
        {948, 948, "store"}, {948, 0, "store"},      {947, 948, "file"},     {949, 948, "file"},
        {0, 948, "file"},    {947, 947, "defaults"}, {949, 949, "defaults"}, {0, 0, "defaults"},
    };
    for (const auto& c : cases) {
        // Both places are cleared each round, so no row inherits the last row's data.
        DeleteUserKey(settingsKeyName);
        DeleteFileAt(app + settingsFileName);
        if (c.storeSize == 948) StoreValue(&fromStore, sizeof fromStore);
        if (c.storeSize && c.storeSize != 948) StoreValue(longer.data(), c.storeSize);
        if (c.fileSize == 948) StoreFile(&fromFile, sizeof fromFile);
        if (c.fileSize && c.fileSize != 948) StoreFile(longer.data(), c.fileSize);

        // Zeroing first means a row expecting defaults cannot pass on bytes left from an earlier
        // load.
        configRecord = ConfigRecord{};
        LoadSettingsRecord();
        const std::string source = c.source;
        const ConfigRecord expected = source == "store"  ? fromStore
                                      : source == "file" ? fromFile
                                                         : ExpectedDefaults();
        EXPECT_TRUE(SameBytes(expected, configRecord))
            << "store " << c.storeSize << ", file " << c.fileSize << ": expected " << source;
    }
}

TEST_F(SettingsTest, StaleWinrarPathStartsWithKzip) {
    ConfigRecord stored = MarkedRecord(0);
    stored.archiverKind = ARCHIVER_WINRAR;
    const std::string gone = app + "no/WinRAR.exe";
    SetConfigText(stored.winrarPath, gone.data(), gone.size());
    StoreValue(&stored, sizeof stored);

    // ARCHIVER_WINRAR with a missing packer falls back to ARCHIVER_KZIP only in memory. The stored
    // value keeps its old choice.
    LoadSettingsRecord();
    EXPECT_EQ(ARCHIVER_KZIP, configRecord.archiverKind);
    EXPECT_EQ(kzipProgram, packerProgram);
    ConfigRecord still;
    ASSERT_TRUE(ValueStored(still));
    EXPECT_EQ(ARCHIVER_WINRAR, still.archiverKind);  // not saved until the next save

    // A save reports the fall-back before the packer it chose.
    configRecord.archiverKind = ARCHIVER_WINRAR;
    SaveSettings();
    EXPECT_EQ(0u, view.GetText().find("\r\n不能访问WinRAR\r\n设置为使用内部KZip压缩引擎\r\n"))
        << view.GetText();
    ASSERT_TRUE(ValueStored(still));
    EXPECT_EQ(ARCHIVER_KZIP, still.archiverKind);

    // A WinRAR that exists stays selected.
    const std::string winrar = app + "WinRAR.exe";
    ASSERT_TRUE(WriteWholeFile(winrar, "", 0));
    SetConfigText(configRecord.winrarPath, winrar.data(), winrar.size());
    configRecord.archiverKind = ARCHIVER_WINRAR;
    PrepareLoadedPacker();
    EXPECT_EQ(ARCHIVER_WINRAR, configRecord.archiverKind);
    EXPECT_EQ(winrar, packerProgram);
}

TEST_F(SettingsTest, EachSaveRemovesTheOtherPlace) {
    LoadSettingsRecord();
    configRecord.screenWidth = 240;
    // Setting padding and reserved bytes shows that a save writes the whole record, not just its
    // fields.
    configRecord.padding[0] = 0x5A;  // padding and reserved bytes travel too
    configRecord.reserved2[3] = 0xA5;

    configRecord.saveToFile = 1;
    // A value is stored first so the file save has something to remove. The whole key folder must
    // disappear, not just the value.
    StoreValue(&configRecord, sizeof configRecord);
    SaveSettings();
    ConfigRecord saved;
    ASSERT_TRUE(FileStored(saved));
    EXPECT_TRUE(SameBytes(configRecord, saved));
    EXPECT_FALSE(ValueStored(saved));
    EXPECT_FALSE(PathExists(registry + "/HKEY_CURRENT_USER/Software/VellmoorsCobaltrix"));
    std::string log = view.GetText();
    EXPECT_NE(std::string::npos, log.find("设置为使用MIDP 2.0特性\r\n\r\n配置已保存到\r\n" + app +
                                          settingsFileName + "\r\n"))
        << log;

    // Resetting the panel and clearing the view leaves only this save's lines to search.
    LogPanel::Reset();
    view.ClearText();
    configRecord.saveToFile = 0;
    configRecord.midp1Mode = 1;
    SaveSettings();
    ASSERT_TRUE(ValueStored(saved));
    EXPECT_TRUE(SameBytes(configRecord, saved));
    EXPECT_FALSE(PathExists(app + settingsFileName));
    // The log names the file that now holds the settings.
    const std::string valueFile =
        registry + "/HKEY_CURRENT_USER/Software/VellmoorsCobaltrix/Config";
    EXPECT_TRUE(PathExists(valueFile));
    log = view.GetText();
    EXPECT_NE(std::string::npos,
              log.find("禁止使用MIDP 2.0特性，部分功能不可用\r\n\r\n配置已保存到\r\n" + valueFile +
                       "\r\n"))
        << log;
    // One suffix per save: empty for the first record and the MIDP 1.0 suffix once midp1Mode is 1.
    EXPECT_EQ((std::vector<std::string>{"", " - MIDP 1.0 Mode"}), titles);

    // A saved record loads back byte for byte.
    const ConfigRecord written = configRecord;
    configRecord = ConfigRecord{};
    LoadSettingsRecord();
    EXPECT_TRUE(SameBytes(written, configRecord));
}

TEST_F(SettingsTest, FailedSaveKeepsTheOldCopy) {
    LoadSettingsRecord();
    const ConfigRecord old = MarkedRecord(0x66);

    // The file cannot be written (its folder is gone): the stored value stays.
    StoreValue(&old, sizeof old);
    configRecord.saveToFile = 1;
    // Pointing appFolder at a folder that does not exist makes the file write fail.
    appFolder = app + "missing/";
    SaveSettings();
    // appFolder is restored before the second half. The store save must find the real file, so
    // keeping it proves that a failed store write leaves the file in place.
    appFolder = app;
    ConfigRecord kept;
    ASSERT_TRUE(ValueStored(kept));
    EXPECT_TRUE(SameBytes(old, kept));
    EXPECT_NE(std::string::npos, view.GetText().find("\r\n保存配置失败!\r\n"));

    // The store cannot be written (its root is a file): the old file stays.
    StoreFile(&old, sizeof old);
    configRecord.saveToFile = 0;
    const std::string blocked = folder / "blocked";
    ASSERT_TRUE(WriteWholeFile(blocked, "x", 1));
    // A regular file as the registry root makes the store write fail.
    setenv("COBALTRIX_REGISTRY_ROOT", blocked.c_str(), 1);
    view.ClearText();
    LogPanel::Reset();
    SaveSettings();
    ASSERT_TRUE(FileStored(kept));
    EXPECT_TRUE(SameBytes(old, kept));
    EXPECT_NE(std::string::npos, view.GetText().find("\r\n保存配置失败!\r\n"));
}

TEST_F(SettingsTest, LoadSettingsUsesTheProgramFolder) {
    // LoadSettings replaces the fixture's appFolder with the program's own folder, ending in '/'.
    // TearDown puts the saved value back.
    LoadSettings();
    EXPECT_FALSE(appFolder.empty());
    EXPECT_EQ('/', appFolder.back());
    EXPECT_TRUE(IsFolder(appFolder));
}

// "Game keys: auto" lives beside the record, not in it: saving the record to
// the file (which removes the record's key) keeps it, and the record stays
// 948 bytes whatever the choice.
TEST_F(SettingsTest, GameKeysChoiceSurvivesEitherPlaceOfTheRecord) {
    LoadSettingsRecord();
    // Each pass saves with the choice set to true, then clears it in memory, so only a reload can
    // bring it back. The record itself must still read back at its full size from whichever place
    // was chosen.
    for (int saveToFile : {1, 0}) {
        SCOPED_TRACE(saveToFile);
        configRecord.saveToFile = saveToFile;
        gameKeysAuto = true;
        SaveSettings();
        gameKeysAuto = false;
        LoadGameKeysSetting();
        EXPECT_TRUE(gameKeysAuto);
        ConfigRecord saved;
        EXPECT_TRUE(saveToFile ? FileStored(saved) : ValueStored(saved));
    }
    // Saving false and reading it back shows the choice is stored each time and not only once it
    // has been set.
    gameKeysAuto = false;
    SaveSettings();
    LoadGameKeysSetting();
    EXPECT_FALSE(gameKeysAuto);
}
