/*
 * Checks the configuration record's raw-memory rules. The live record starts at all zeros, and
 * setting then getting it copies every byte. Writing defaults touches only the named scalar
 * fields, and the default key tables place each code by slot. Text fields are fixed-size buffers
 * that need not end in a terminator.
 */
#include "app/ConfigRecord.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ConfigRecord, LiveRecordStartsZeroAndCopiesAreWholeRecords) {
    ConfigRecord zero{};
    // The global record is compared byte for byte with a value-initialised one, so this holds only
    // while nothing earlier in the process has written configRecord.
    EXPECT_EQ(0, std::memcmp(&zero, &configRecord, sizeof zero));

    ConfigRecord copy;
    // The 0xA5 fill covers padding as well, so any byte that SetConfigRecord or GetConfigRecord
    // skips shows up as a mismatch.
    std::memset(&copy, 0xA5, sizeof copy);
    SetConfigRecord(copy);
    ConfigRecord back{};
    GetConfigRecord(back);
    EXPECT_EQ(0, std::memcmp(&copy, &back, sizeof copy)) << "padding and reserved bytes travel too";
    // Puts the zero record back so that later tests start from the same state.
    SetConfigRecord(zero);
}

TEST(ConfigRecord, DefaultsWriteNamedFieldsOnly) {
    ConfigRecord r;
    // The 0xEE fill marks every byte; any byte WriteDefaultScalars does not write still holds 0xEE
    // afterwards.
    std::memset(&r, 0xEE, sizeof r);
    WriteDefaultScalars(r);

    struct Field {
        const char* name;
        std::int64_t value;
        std::int64_t expected;
    };
    // Each value is widened to int64, so fields of any integer width fit in one table, and the
    // name goes into the failure message.
    const Field fields[] = {
        {"screenWidth", r.screenWidth, 128},         {"screenHeight", r.screenHeight, 160},
        {"keyConvEnabled", r.keyConvEnabled, 1},     {"fullScreenMode", r.fullScreenMode, 1},
        {"resolutionMode", r.resolutionMode, 0},     {"okKeyMode", r.okKeyMode, 0},
        {"summaryOnly", r.summaryOnly, 1},           {"outputToSubfolder", r.outputToSubfolder, 2},
        {"alwaysOnTop", r.alwaysOnTop, 1},           {"manifestAttrFilter", r.manifestAttrFilter, 2},
        {"manifestCharFilter", r.manifestCharFilter, 2}, {"fontReplace", r.fontReplace, 0},
        {"fontFaceMask", r.fontFaceMask, 255},       {"fontStyleMask", r.fontStyleMask, 255},
        {"fontSizeSmall", r.fontSizeSmall, 8},       {"fontSizeMedium", r.fontSizeMedium, 0},
        {"fontSizeLarge", r.fontSizeLarge, 16},      {"maxJarSize", r.maxJarSize, 0},
        {"abandonOversizeJar", r.abandonOversizeJar, 1},
        {"skipNonAdaptiveGames", r.skipNonAdaptiveGames, 0},
        {"skipExtendedNokiaApiGames", r.skipExtendedNokiaApiGames, 0},
        {"notifyWhenDone", r.notifyWhenDone, 1},     {"saveToFile", r.saveToFile, 0},
        {"renameChineseNames", r.renameChineseNames, 1}, {"writeMainJad", r.writeMainJad, 1},
        {"writeSecondJad", r.writeSecondJad, 1},     {"reserved3", r.reserved3, 1},
        {"archiverKind", r.archiverKind, 0},         {"midp1Mode", r.midp1Mode, 0},
        {"presetWidths[0]", r.presetWidths[0], 128}, {"presetWidths[3]", r.presetWidths[3], 240},
        {"presetHeights[0]", r.presetHeights[0], 128}, {"presetHeights[3]", r.presetHeights[3], 320},
    };
    for (const auto& f : fields) EXPECT_EQ(f.expected, f.value) << f.name;

    // Padding, reserved areas, texts and key tables are not the scalars' business.
    EXPECT_EQ(0xEE, r.padding[0]);
    EXPECT_EQ(0xEE, r.reserved1[55]);
    EXPECT_EQ(0xEE, r.reserved2[0]);
    EXPECT_EQ('\xEE', r.winrarPath[0]);
    // Four 0xEE bytes read as int32 give 0xEEEEEEEE cast to a signed value.
    EXPECT_EQ(static_cast<std::int32_t>(0xEEEEEEEE), r.deviceKeyCodes[0]);
}

TEST(ConfigRecord, DefaultKeyTablesFollowTheSlotOrder) {
    EXPECT_EQ(-22, defaultDeviceKeyCodes[KEY_RSOFT]);
    EXPECT_EQ(-20, defaultDeviceKeyCodes[KEY_FIRE]);
    EXPECT_EQ(-1, defaultDeviceKeyCodes[KEY_UP]);
    EXPECT_EQ(-5, defaultMapToKeyCodes[KEY_FIRE]);
    EXPECT_EQ(-4, defaultMapToKeyCodes[KEY_RIGHT]);
    // NUM1 to NUM9 occupy consecutive slots with codes 49 to 57, one higher for each slot.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(49 + i, defaultDeviceKeyCodes[KEY_NUM1 + i]);
    EXPECT_EQ(48, defaultMapToKeyCodes[KEY_NUM0]);
    EXPECT_EQ(42, defaultMapToKeyCodes[KEY_STAR]);
    EXPECT_EQ(35, defaultMapToKeyCodes[KEY_POUND]);
    EXPECT_EQ(0, defaultDeviceKeyCodes[KEY_CUSTOM6]);
}

TEST(ConfigRecord, TextFieldsAreBoundedWithoutTerminator) {
    ConfigRecord r{};
    std::memset(r.winrarPath, 'x', sizeof r.winrarPath);
    // A buffer filled with 'x' and no terminator measures CONFIG_TEXT_SIZE, so the length is
    // bounded by the buffer rather than by a null.
    EXPECT_EQ(CONFIG_TEXT_SIZE, ConfigTextLength(r.winrarPath));
    const std::string longText(400, 'y');
    SetConfigText(r.outputFolderName, longText.c_str(), longText.size());
    // A 400-character text is cut to CONFIG_TEXT_SIZE - 1 characters, and the next check shows
    // nothing was written past the field.
    EXPECT_EQ(CONFIG_TEXT_SIZE - 1, ConfigTextLength(r.outputFolderName));
    EXPECT_EQ('x', r.winrarPath[0]) << "the neighbouring field is untouched";
}
