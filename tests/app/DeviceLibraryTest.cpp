// The library of target phones as installed: every file a usable preset
// that round-trips, and the two ways a family reaches the settings.
#include <gtest/gtest.h>

#include <set>

#include "app/DeviceLibrary.h"
#include "app/KeyPresets.h"
#include "convert/TextHelpers.h"
#include "platform/FileSystem.h"

namespace {

// Loaded once per test process from DEVICE_LIBRARY_SOURCES and shared by every test here.
const DeviceLibrary& Library() {
    static const DeviceLibrary library = LoadDeviceLibrary(DEVICE_LIBRARY_SOURCES);
    return library;
}

TEST(DeviceLibrary, EveryFileLoadsThroughThePresetReaderAndRoundTrips) {
    std::vector<FolderEntry> files;
    // The number of XML files must equal the number of families, so any file LoadDeviceLibrary
    // dropped shows up as a size mismatch.
    ASSERT_TRUE(ListFolder(DEVICE_LIBRARY_SOURCES, "*.xml", files));
    ASSERT_EQ(files.size(), Library().size()) << "a library file is not a usable preset";
    for (const DeviceFamily& family : Library()) {
        SCOPED_TRACE(family.name);
        std::string text;
        ASSERT_TRUE(
            ReadPresetText(std::string(DEVICE_LIBRARY_SOURCES) + family.name + ".xml", text));
        KeyCodeDialogModel dialog;
        // Each file is read the way a user-chosen preset is, with no prompt and empty hooks, and
        // must give exactly the codes the library loaded.
        ApplyPresetToDialog(PRESET_DEVICE_TABLE, text, false, dialog, {});
        EXPECT_EQ(PresetTableFromColumn(dialog.deviceColumn), family.codes);

        KeyCodeDialogModel again;
        // Formatting the column back to preset text and reading it again must give the same
        // column.
        ApplyPresetToDialog(PRESET_DEVICE_TABLE,
                            FormatPreset(family.targetDevice, dialog.deviceColumn), false, again,
                            {});
        EXPECT_EQ(again.deviceColumn, dialog.deviceColumn);

        EXPECT_GT(family.screenWidth, 0);
        EXPECT_GT(family.screenHeight, 0);
        // The key-code dialog refuses a device table with a code twice.
        EXPECT_EQ(HasDuplicateNonZero(family.codes.data(), KEY_SLOT_COUNT), 0);
    }
}

TEST(DeviceLibrary, HasTheFamiliesUsersAskFor) {
    std::multiset<std::string> brands;
    // A multiset keeps one entry per family, so the count of a brand is its number of families.
    for (const DeviceFamily& family : Library()) brands.insert(family.brand);
    for (const char* brand : {"Nokia", "Sony Ericsson", "Samsung", "Motorola", "Siemens", "LG"})
        EXPECT_TRUE(brands.count(brand)) << brand;
    EXPECT_GE(brands.count("Motorola"), 2u) << "Motorola's families send different codes";
    // Lookup is by family name and ignores letter case.
    EXPECT_NE(FindDeviceFamily(Library(), "nokia_s60"), nullptr) << "names ignore letter case";
    // "Nokia" is a brand rather than a family name, so the lookup finds nothing.
    EXPECT_EQ(FindDeviceFamily(Library(), "Nokia"), nullptr);
}

TEST(DeviceLibrary, ListsAFamilyOnOneLine) {
    const DeviceFamily* nokia = FindDeviceFamily(Library(), "Nokia_S40");
    ASSERT_NE(nokia, nullptr);
    // One line per family: the name, KEY=code for every slot in slot order, and
    // SCREEN=widthxheight last.
    EXPECT_EQ(FormatDeviceFamily(*nokia),
              "Nokia_S40 LSOFT=-6 RSOFT=-7 UP=-1 DOWN=-2 LEFT=-3 RIGHT=-4 FIRE=-5 NUM1=49 NUM2=50 "
              "NUM3=51 NUM4=52 NUM5=53 NUM6=54 NUM7=55 NUM8=56 NUM9=57 NUM0=48 STAR=42 POUND=35 "
              "CUSTOM1=-8 CUSTOM2=-10 CUSTOM3=0 CUSTOM4=0 CUSTOM5=0 CUSTOM6=0 SCREEN=128x128");
}

TEST(DeviceLibrary, DeviceTakesAllCodesAndTheScreenGameKeysOnlyWhatTheFamilyHas) {
    const DeviceFamily* siemens = FindDeviceFamily(Library(), "Siemens");
    ASSERT_NE(siemens, nullptr);
    ConfigRecord record{};
    record.deviceKeyCodes = defaultDeviceKeyCodes;
    record.mapToKeyCodes = defaultMapToKeyCodes;
    // ApplyDeviceFamily replaces the whole device table and sets the screen size from the family.
    ApplyDeviceFamily(record, *siemens);
    EXPECT_EQ(record.deviceKeyCodes, siemens->codes);
    EXPECT_EQ(record.screenWidth, 132);
    EXPECT_EQ(record.screenHeight, 176);

    DeviceFamily odd = *siemens;
    odd.codes[KEY_UP] = 0;      // a key without a code keeps the configured one
    odd.codes[KEY_NUM1] = 100;  // a map-to table keeps its number keys
    // ApplyGameKeys writes only nonzero codes into the map-to table, and never its number keys.
    // The expected codes below are the ones in the installed Siemens file.
    ApplyGameKeys(record, odd);
    EXPECT_EQ(record.mapToKeyCodes[KEY_LSOFT], -1);
    EXPECT_EQ(record.mapToKeyCodes[KEY_FIRE], -26);
    EXPECT_EQ(record.mapToKeyCodes[KEY_DOWN], -60);
    EXPECT_EQ(record.mapToKeyCodes[KEY_UP], defaultMapToKeyCodes[KEY_UP]);
    EXPECT_EQ(record.mapToKeyCodes[KEY_NUM1], 49);
}

}  // namespace
