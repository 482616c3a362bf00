/*
 * Tests the key-code preset format. Preset Const elements are read into the dialog's two columns
 * and into the global configRecord, and Value is parsed as a clamped decimal. The written text
 * must match exactly, and saving, loading, prompts and errors go through PresetDialogHooks. Small
 * helpers build minimal preset XML, and the fixture loads UiTexts and gives each test a
 * TempFolder. Tests that use configRecord reset its key tables to the defaults first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "app/ConfigRecord.h"
#include "app/KeyPresets.h"
#include "xml/UiTexts.h"

namespace {

// A preset text with the given lines inside "KeyCodes".
std::string Preset(const std::string& consts, const std::string& device = "") {
    // Wraps the given Const elements in a CobaltrixConfig root with one KeyCodes child;
    // TargetDevice stays empty unless one is given.
    return "<?xml version='1.0'?><CobaltrixConfig><KeyCodes TargetDevice='" + device + "'>" +
           consts + "</KeyCodes></CobaltrixConfig>";
}

std::string Const(const std::string& name, const std::string& value) {
    // The name and value go in literally, so cases can pass empty or odd names.
    return "<Const KeyName='" + name + "' Value='" + value + "'/>";
}

PresetColumn Column(const KeyCodeTable& table) {
    // Turns a slot-ordered table into the order the file is written in, which is the order
    // presetKeyNames uses.
    return PresetColumnFromTable(table);
}

// Index of a key in the written order.
int At(const char* name) {
    // Gives -1 for a name that is never written; no case passes such a name for a key it expects
    // to change.
    for (int i = 0; i < PRESET_KEY_COUNT; ++i)
        if (std::string(presetKeyNames[i]) == name) return i;
    return -1;
}

}  // namespace

TEST(KeyPresets, KeyNamesAreMatchedByByteSum) {
    // Names are matched by the sum of their bytes: NUM6 sums to 294 like FIRE, so it sets FIRE,
    // and PU sums like UP. Lowercase up matches nothing. The map-to table ignores number keys,
    // STAR and POUND, and when a key is given twice the later value wins.
    const struct {
        std::string consts;
        int kind;
        const char* key;  // written name of the key that changes, or nullptr for none
        std::int32_t value;
    } cases[] = {
        {Const("NUM6", "7"), PRESET_DEVICE_TABLE, "FIRE", 7},
        {Const("NUM6", "7"), PRESET_MAPTO_TABLE, "FIRE", 7},
        {Const("NUM_6", "7"), PRESET_DEVICE_TABLE, "NUM_6", 7},
        {Const("NUM_6", "7"), PRESET_MAPTO_TABLE, nullptr, 0},  // map-to number keys are fixed
        {Const("PU", "9"), PRESET_DEVICE_TABLE, "UP", 9},
        {Const("up", "9"), PRESET_DEVICE_TABLE, nullptr, 0},
        {Const("", "9"), PRESET_DEVICE_TABLE, nullptr, 0},
        {"<Const Value='9'/>", PRESET_DEVICE_TABLE, nullptr, 0},
        {Const("CUSTOM6", "-9"), PRESET_MAPTO_TABLE, "CUSTOM6", -9},
        {Const("NUM1", "100"), PRESET_MAPTO_TABLE, nullptr, 0},
        {Const("STAR", "1") + Const("POUND", "2"), PRESET_MAPTO_TABLE, nullptr, 0},
        {Const("LEFT", "1") + Const("LEFT", "2"), PRESET_DEVICE_TABLE, "LEFT", 2},
        {"<Other KeyName='UP' Value='3'/>", PRESET_DEVICE_TABLE, nullptr, 0},
    };
    for (const auto& c : cases) {
        KeyCodeDialogModel dialog;
        dialog.deviceColumn = Column(defaultDeviceKeyCodes);
        dialog.mapToColumn = Column(defaultMapToKeyCodes);
        // The snapshot lets each case check that only the named key changed and that the other
        // column stayed as it was.
        const KeyCodeDialogModel before = dialog;
        ApplyPresetToDialog(c.kind, Preset(c.consts), false, dialog, {});

        // The global key tables are reset for every case, so one case's change never carries into
        // the next.
        configRecord.deviceKeyCodes = defaultDeviceKeyCodes;
        configRecord.mapToKeyCodes = defaultMapToKeyCodes;
        ApplyPresetToRecord(c.kind, Preset(c.consts));

        const bool device = c.kind == PRESET_DEVICE_TABLE;
        PresetColumn expected = device ? before.deviceColumn : before.mapToColumn;
        // The expected column is the starting one with at most the named key changed.
        if (c.key) expected[At(c.key)] = c.value;
        EXPECT_EQ(expected, device ? dialog.deviceColumn : dialog.mapToColumn) << c.consts;
        // A preset of either kind never touches the other column.
        EXPECT_EQ(device ? before.mapToColumn : before.deviceColumn,
                  device ? dialog.mapToColumn : dialog.deviceColumn)
            << c.consts;
        EXPECT_EQ(expected,
                  Column(device ? configRecord.deviceKeyCodes : configRecord.mapToKeyCodes))
            << c.consts;
    }
}

TEST(KeyPresets, StartUpReaderSkipsUnusableFiles) {
    const std::string up = Const("UP", "5");
    // Each text breaks a rule: it is empty, has the wrong root, has the root in the wrong letter
    // case, closes with a mismatched tag, or has no KeyCodes element. The start-up reader leaves
    // the table alone for all of them.
    const std::string texts[] = {
        "",
        "<Other><KeyCodes>" + up + "</KeyCodes></Other>",
        "<cobaltrixconfig><KeyCodes>" + up + "</KeyCodes></cobaltrixconfig>",
        "<CobaltrixConfig><KeyCodes>" + up + "</Oops></CobaltrixConfig>",
        "<CobaltrixConfig><Keys>" + up + "</Keys></CobaltrixConfig>",
    };
    for (const auto& text : texts) {
        configRecord.deviceKeyCodes = defaultDeviceKeyCodes;
        ApplyPresetToRecord(PRESET_DEVICE_TABLE, text);
        EXPECT_EQ(defaultDeviceKeyCodes, configRecord.deviceKeyCodes) << text;
    }
}

TEST(KeyPresets, ValuesReadLikeDecimalIntegers) {
    // Leading whitespace and one sign are accepted, reading stops at the first non-digit, no
    // digits give 0, and results beyond int32 clamp to its ends.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"abc", 0},
        {"12abc", 12},
        {" -7", -7},
        {"", 0},
        {"+5", 5},
        {"-", 0},
        {"\t42 ", 42},
        {"- 7", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(value, PresetValue(text)) << text;

    KeyCodeDialogModel dialog;
    dialog.deviceColumn.fill(5);
    ApplyPresetToDialog(PRESET_DEVICE_TABLE, Preset("<Const KeyName='UP'/>"), false, dialog, {});
    EXPECT_EQ(0, dialog.deviceColumn[At("UP")]);  // a missing Value gives 0
}

TEST(KeyPresets, WritesTheExactFileText) {
    PresetColumn values = Column(defaultDeviceKeyCodes);
    const std::string text = FormatPreset("Phone X", values);
    // The exact writer output: CRLF line ends, tab indents, spaces around '=' in TargetDevice, and
    // keys in the written order ending with CUSTOM1 to CUSTOM6.
    std::string expected =
        "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n"
        "<CobaltrixConfig>\r\n"
        "\t<KeyCodes TargetDevice = 'Phone X'>\r\n"
        "\t\t<Const KeyName='LSOFT' Value='-21'/>\r\n"
        "\t\t<Const KeyName='RSOFT' Value='-22'/>\r\n"
        "\t\t<Const KeyName='UP' Value='-1'/>\r\n"
        "\t\t<Const KeyName='DOWN' Value='-6'/>\r\n"
        "\t\t<Const KeyName='LEFT' Value='-2'/>\r\n"
        "\t\t<Const KeyName='RIGHT' Value='-5'/>\r\n"
        "\t\t<Const KeyName='FIRE' Value='-20'/>\r\n";
    for (int n = 1; n <= 9; ++n) {
        // The sixth number key is written as NUM_6; each number key's default code is 48 plus its
        // digit.
        const std::string name = n == 6 ? "NUM_6" : "NUM" + std::to_string(n);
        expected +=
            "\t\t<Const KeyName='" + name + "' Value='" + std::to_string(48 + n) + "'/>\r\n";
    }
    expected +=
        "\t\t<Const KeyName='NUM0' Value='48'/>\r\n"
        "\t\t<Const KeyName='STAR' Value='42'/>\r\n"
        "\t\t<Const KeyName='POUND' Value='35'/>\r\n";
    for (int n = 1; n <= 6; ++n)
        expected += "\t\t<Const KeyName='CUSTOM" + std::to_string(n) + "' Value='0'/>\r\n";
    expected += "\t</KeyCodes>\r\n</CobaltrixConfig>";
    EXPECT_EQ(expected, text);
}

class PresetFileTest : public ::testing::Test {
protected:
    // Prompts and error texts come from UiTexts, so loading has to succeed before any case runs.
    void SetUp() override { ASSERT_TRUE(UiTexts::Load()); }
    void TearDown() override { UiTexts::Unload(); }
    TempFolder folder;
};

TEST_F(PresetFileTest, SavedPresetLoadsBackAfterConfirmation) {
    PresetColumn values;
    // Values alternate in sign and differ for every key (3, -40, 77, ...), so a key moved to the
    // wrong place or a lost sign shows up.
    for (int i = 0; i < PRESET_KEY_COUNT; ++i) values[i] = (i % 2 ? -1 : 1) * (i * 37 + 3);
    // Titles with a quote, an ampersand text and a backslash must come back unchanged in the
    // prompt.
    for (const std::string title : {"Phone X", "Bob's phone", "A&amp;B \\ C"}) {
        const std::string path = folder / (title + ".xml");
        ASSERT_TRUE(WritePresetFile(path, title, values));
        std::string text;
        ASSERT_TRUE(ReadPresetText(path, text));
        // ReadPresetText joins the file's lines, so the text holds no newline even though the file
        // is written with CRLF.
        EXPECT_EQ(std::string::npos, text.find('\n'));

        KeyCodeDialogModel dialog;
        std::vector<std::string> prompts;
        int refreshes = 0;
        PresetDialogHooks hooks;
        hooks.askYesNo = [&](const std::string& prompt) {
            prompts.push_back(prompt);
            return true;
        };
        hooks.refreshControls = [&] { ++refreshes; };
        // Any error shown during a load fails the test.
        hooks.showError = [](const std::string& e) { ADD_FAILURE() << e; };
        ApplyPresetToDialog(PRESET_DEVICE_TABLE, text, true, dialog, hooks);
        EXPECT_EQ(values, dialog.deviceColumn) << title;
        // With ask set and a device named, a load asks once and refreshes once.
        ASSERT_EQ(1u, prompts.size());
        EXPECT_EQ("本配置文件适用于以下设备:\n\n    " + title + "\n\n是否使用?", prompts[0]);
        EXPECT_EQ(1, refreshes);

        // The file carries no table kind: the right column takes its 13 keys.
        ApplyPresetToDialog(PRESET_MAPTO_TABLE, text, true, dialog, hooks);
        for (int i = 0; i < PRESET_KEY_COUNT; ++i) {
            const bool taken = PresetAcceptsSlot(PRESET_MAPTO_TABLE, presetKeySlots[i]);
            // Keys the map-to table does not accept keep the fresh dialog's 0.
            EXPECT_EQ(taken ? values[i] : 0, dialog.mapToColumn[i]) << presetKeyNames[i];
        }
    }
}

TEST_F(PresetFileTest, PromptsAndErrors) {
    KeyCodeDialogModel dialog;
    std::vector<std::string> events;
    PresetDialogHooks hooks;
    // The first load is answered No; the cases below never reach the prompt.
    bool answer = false;
    hooks.askYesNo = [&](const std::string& prompt) {
        events.push_back("ask:" + prompt);
        return answer;
    };
    hooks.showError = [&](const std::string& text) { events.push_back("error:" + text); };
    hooks.refreshControls = [&] { events.push_back("refresh"); };

    // Two devices are shown on two indented lines; No leaves everything as it was.
    ApplyPresetToDialog(PRESET_DEVICE_TABLE, Preset(Const("UP", "5"), "A||B"), true, dialog, hooks);
    // Declining gives no refresh, and the UP key keeps its 0.
    ASSERT_EQ(1u, events.size());
    // "A||B" names two devices, and each is shown on its own line.
    EXPECT_EQ("ask:本配置文件适用于以下设备:\n\n    A\n    B\n\n是否使用?", events[0]);
    EXPECT_EQ(0, dialog.deviceColumn[At("UP")]);

    const struct {
        std::string text;
        bool ask;
        std::vector<std::string> events;
        std::int32_t up;
    } cases[] = {
        {Preset(Const("UP", "5")), true, {"refresh"}, 5},  // no device: no prompt
        {"<Other><KeyCodes>" + Const("UP", "5") + "</KeyCodes></Other>",
         true,
         {"error:Error", "refresh"},
         0},
        {"<CobaltrixConfig><KeyCodes>" + Const("UP", "5") + "</Oops>",
         true,
         {"error:Error", "refresh"},
         0},
        {"<CobaltrixConfig><Keys/></CobaltrixConfig>", true, {"refresh"}, 0},
        {"<Other/>", false, {"refresh"}, 0},
        {Preset(Const("UP", "5"), "A"), false, {"refresh"}, 5},  // no prompt without ask
    };
    for (const auto& c : cases) {
        events.clear();
        // The dialog is reset to zeros for each case, so UP reads 5 only when that case applied
        // it.
        dialog = {};
        ApplyPresetToDialog(PRESET_DEVICE_TABLE, c.text, c.ask, dialog, hooks);
        EXPECT_EQ(c.events, events) << c.text;
        EXPECT_EQ(c.up, dialog.deviceColumn[At("UP")]) << c.text;
    }
}

TEST_F(PresetFileTest, LinesAreJoinedWithoutSeparator) {
    const std::string path = folder / "split.xml";
    // The Value attribute follows a CRLF, and one line ends in a bare LF. Joined without a
    // separator this gives KeyName='UP'Value='5', which still has to parse.
    const std::string body =
        "<CobaltrixConfig>\r\n<KeyCodes>\r\n<Const KeyName='UP'\r\nValue='5'/>\n"
        "<Const KeyName='DOWN' Value='6'/>\r\n</KeyCodes></CobaltrixConfig>";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(body.data(), 1, body.size(), f);
    std::fclose(f);
    std::string text;
    ASSERT_TRUE(ReadPresetText(path, text));
    EXPECT_EQ(std::string::npos, text.find_first_of("\r\n"));
    configRecord.deviceKeyCodes = defaultDeviceKeyCodes;
    ApplyPresetToRecord(PRESET_DEVICE_TABLE, text);
    KeyCodeTable expected = defaultDeviceKeyCodes;
    expected[KEY_UP] = 5;
    expected[KEY_DOWN] = 6;
    EXPECT_EQ(expected, configRecord.deviceKeyCodes);

    // A file that does not exist makes ReadPresetText return false.
    EXPECT_FALSE(ReadPresetText(folder / "missing.xml", text));
}
