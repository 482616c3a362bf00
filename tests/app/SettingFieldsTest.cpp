// Settings by name: what the pages accept is accepted, what they refuse is
// refused without touching the record, and printed values read back.
#include "app/SettingFields.h"

#include <gtest/gtest.h>

#include <cstring>

#include "DefaultRecord.h"

// Each row starts from a fresh default record. The printed output gets a leading "\n" and the line
// is searched with newlines on both sides, so only a whole line matches; "screenWidth=64" could
// not match "screenWidth=640". The rows include the limits 64 and 1024, an empty winrarPath, and a
// folder name that gains a trailing slash when printed.
TEST(SettingFields, AcceptsThePagesLimitsAndStoresWhatThePagesStore) {
    struct Case {
        const char* name;
        const char* value;
        const char* printed;  // the line --print-settings shows afterwards
    };
    const Case cases[] = {
        {"screenWidth", "64", "screenWidth=64"},
        {"screenHeight", "1024", "screenHeight=1024"},
        {"fullScreenMode", "2", "fullScreenMode=2"},
        {"summaryOnly", "0", "summaryOnly=0"},
        {"maxJarSize", "4294967295",
         "maxJarSize=4294967295"},  // unsigned, as the Filter page shows it
        {"fontFaceMask", "159", "fontFaceMask=159"},
        {"fontFaceMask", "223", "fontFaceMask=223"},
        {"fontStyleMask", "250", "fontStyleMask=250"},
        {"fontSizeSmall", "LARGE", "fontSizeSmall=LARGE"},
        {"outputFolderName", "converted", "outputFolderName=converted/"},
        {"winrarPath", "/opt/rar/rar", "winrarPath=/opt/rar/rar"},
        {"winrarPath", "", "winrarPath="},
        {"deviceKeyCodes.NUM_6", "-2147483648", "deviceKeyCodes.NUM_6=-2147483648"},
        {"mapToKeyCodes.CUSTOM6", "-9", "mapToKeyCodes.CUSTOM6=-9"},
        {"presetWidths.4", "1024", "presetWidths.4=1024"},
        {"archiverKind", "1", "archiverKind=1"},
    };
    for (const Case& c : cases) {
        ConfigRecord r = DefaultConfigRecord();
        std::string problem;
        ASSERT_TRUE(ApplySetting(r, c.name, c.value, problem))
            << c.name << "=" << c.value << ": " << problem;
        EXPECT_NE(std::string::npos,
                  ("\n" + FormatSettings(r)).find(std::string("\n") + c.printed + "\n"))
            << c.printed;
    }
    // 4294967295 has all 32 bits set, so the signed field reads it back as -1, while
    // FormatSettings prints it unsigned.
    ConfigRecord r = DefaultConfigRecord();
    std::string problem;
    ASSERT_TRUE(ApplySetting(r, "maxJarSize", "4294967295", problem));
    EXPECT_EQ(-1, r.maxJarSize) << "stored in the same 32 bits";
    // Size names are stored as numbers; SMALL becomes 8.
    ASSERT_TRUE(ApplySetting(r, "fontSizeMedium", "SMALL", problem));
    EXPECT_EQ(8, r.fontSizeMedium);
    // KEY_LSOFT gives the storage slot, whatever position the name has in the dialog.
    ASSERT_TRUE(ApplySetting(r, "deviceKeyCodes.LSOFT", "7", problem));
    EXPECT_EQ(7, r.deviceKeyCodes[KEY_LSOFT]) << "named in the dialog's order, stored by slot";
}

// Each assignment goes through NAME=VALUE parsing. The problem text must contain the expected
// phrase, and memcmp shows that a refused value leaves the record exactly as before. Names are
// case-sensitive, values are not trimmed or case-folded, and an empty value fails the range check.
TEST(SettingFields, RefusesUnknownNamesAndValuesOutsideThePagesLimits) {
    struct Case {
        const char* assignment;
        const char* says;
    };
    const Case cases[] = {
        {"screenwidth=100", "unknown setting \"screenwidth\""},
        {"padding=0", "unknown setting"},
        {"reserved3=1", "unknown setting"},
        {"mapToKeyCodes.NUM1=50", "unknown setting"},  // fixed in the key-code dialog
        {"presetWidths.5=100", "unknown setting"},
        {"screenWidth", "is not NAME=VALUE"},
        {"screenWidth=63", "from 64 to 1024"},
        {"screenHeight=1025", "from 64 to 1024"},
        {"screenWidth=", "from 64 to 1024"},
        {"screenWidth= 100", "from 64 to 1024"},
        {"presetHeights.1=0", "from 64 to 1024"},
        {"keyConvEnabled=2", "0 or 1"},
        {"outputToSubfolder=3", "0, 1 or 2"},
        {"okKeyMode=-1", "0, 1 or 2"},
        {"maxJarSize=4294967296", "from 0 to 4294967295"},
        {"maxJarSize=-1", "from 0 to 4294967295"},
        {"fontFaceMask=255x", "159 plus 32"},
        {"fontFaceMask=0", "159 plus 32"},
        {"fontFaceMask=287", "159 plus 32"},
        {"fontStyleMask=247", "248 plus 1"},
        {"fontSizeLarge=16", "SMALL, MEDIUM or LARGE"},
        {"fontSizeLarge=large", "SMALL, MEDIUM or LARGE"},
        {"deviceKeyCodes.UP=2147483648", "a whole number"},
        {"deviceKeyCodes.UP=1e3", "a whole number"},
        {"outputFolderName=a/b", "one folder name"},
        {"outputFolderName=..", "one folder name"},
        {"outputFolderName=/", "one folder name"},
        {"winrarPath=a\nb", "a path of at most 259 bytes"},
    };
    for (const Case& c : cases) {
        ConfigRecord r = DefaultConfigRecord();
        const ConfigRecord before = r;
        std::string problem;
        EXPECT_FALSE(ApplySettingAssignment(r, c.assignment, problem)) << c.assignment;
        EXPECT_NE(std::string::npos, problem.find(c.says)) << c.assignment << ": " << problem;
        EXPECT_EQ(0, std::memcmp(&before, &r, sizeof r)) << c.assignment;
    }
    // The path limit is inclusive: 259 bytes are accepted and 260 are refused.
    ConfigRecord r = DefaultConfigRecord();
    std::string problem;
    EXPECT_FALSE(ApplySetting(r, "winrarPath", std::string(260, 'a'), problem));
    EXPECT_TRUE(ApplySetting(r, "winrarPath", std::string(259, 'a'), problem));
}

// Printing a changed record and feeding every line back must rebuild it byte for byte. The line
// count must equal SettingNames, so each setting is printed exactly once.
TEST(SettingFields, PrintedSettingsReadBackIntoTheSameRecord) {
    ConfigRecord source = DefaultConfigRecord();
    source.screenWidth = 240;
    source.okKeyMode = 2;
    source.fontSizeSmall = 0;
    source.deviceKeyCodes[KEY_STAR] = -42;
    source.presetHeights[2] = 300;
    // 12 is the length of "/usr/bin/rar".
    SetConfigText(source.winrarPath, "/usr/bin/rar", 12);
    const std::string printed = FormatSettings(source);

    ConfigRecord copy = DefaultConfigRecord();
    std::size_t lines = 0;
    // Every printed line ends in '\n', so the last find lands on the final character and start
    // reaches printed.size(). Without that trailing newline, end would be npos and npos + 1 wraps
    // to 0.
    for (std::size_t start = 0; start < printed.size(); ++lines) {
        const std::size_t end = printed.find('\n', start);
        std::string problem;
        ASSERT_TRUE(ApplySettingAssignment(copy, printed.substr(start, end - start), problem))
            << problem;
        start = end + 1;
    }
    EXPECT_EQ(SettingNames().size(), lines);
    EXPECT_EQ(0, std::memcmp(&source, &copy, sizeof copy));
}

// Several keys may share 0, which marks a key without a code. Any other duplicate is refused, and
// the message names both settings, LSOFT before STAR, with the shared code.
TEST(SettingFields, DeviceKeysMustNotShareANonZeroCode) {
    KeyCodeTable keys = defaultDeviceKeyCodes;
    std::string problem;
    EXPECT_TRUE(CheckDeviceKeyCodes(keys, problem));
    keys[KEY_CUSTOM1] = keys[KEY_CUSTOM2] = 0;
    EXPECT_TRUE(CheckDeviceKeyCodes(keys, problem)) << "0 marks keys without a code";
    keys[KEY_LSOFT] = 42;  // STAR's code
    EXPECT_FALSE(CheckDeviceKeyCodes(keys, problem));
    EXPECT_EQ("deviceKeyCodes.LSOFT and deviceKeyCodes.STAR send the same code 42", problem);
}
