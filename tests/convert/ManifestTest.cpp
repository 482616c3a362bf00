// The manifest step's rules that read best as tables (MIDlet-1 and the
// icon, the value filter), the table's capacity, hostile manifests, and the
// file handling of ProcessManifest.
#include <unistd.h>

#include "ManifestTestSupport.h"
#include "convert/Manifest.h"

namespace manifest_test {
namespace {

using namespace std::string_literals;

// The table and the result of the filter step, taken from the in-memory steps of ProcessManifest
// without any file.
struct Parsed {
    std::unique_ptr<AttributeTable> table = NewTable();
    bool rewrite = false;
};

// The default archive name contains Chinese characters, so the name derived from the archive, MFWG
// in the cases below, shows up where no manifest value replaces it.
Parsed Parse(std::string_view text, const ConfigRecord& settings,
             std::string_view archive = "魔法王国.jar") {
    Parsed p;
    PrepareAttributeTable(archive, settings, *p.table);
    ReadManifestText(text, *p.table);
    p.rewrite = ApplyManifestFilters(settings, *p.table);
    return p;
}

struct Midlet1Case {
    const char* what;
    std::string midlet1Line;
    std::string extraLines;
    std::string expectedMidlet1;
    // expectedMidletName is the game name that the table records. It is taken before MIDlet-1's
    // first field is filtered.
    std::string expectedIcon;  // slot 2's value; empty: no MIDlet-Icon
    std::string expectedMidletName;
};

TEST(ManifestMidlet1, FirstFieldIconAndGameName) {
    EnsurePinyinTable();
    // Makes the MIDlet-1 value longer than 512 bytes, where the first field is kept unfiltered.
    const std::string longClass(520, 'c');
    const Midlet1Case cases[] = {
        {"Chinese first field, icon derived", "MIDlet-1: 魔法王国, /icon.png, Main", "",
         "MFWG, /icon.png, Main", "/icon.png", "魔法王国"},
        {"brackets dropped", "MIDlet-1: 【魔法】！, /i.png, M", "", "MF, /i.png, M", "/i.png",
         "【魔法】！"},
        {"only full-width punctuation", "MIDlet-1: 【】！, /i.png, M", "", "MFWG, /i.png, M",
         "/i.png", "【】！"},
        {"game's own icon line wins", "MIDlet-1: Game, /a.png, M", "MIDlet-Icon: /b.png\r\n",
         "Game, /a.png, M", "/b.png", "Game"},
        {"empty icon field", "MIDlet-1: Game, , M", "", "Game, , M", "", "Game"},
        {"no second comma: no icon", "MIDlet-1: Game, /a.png", "", "Game, /a.png", "", "Game"},
        {"no comma: unchanged, no name", "MIDlet-1: 魔法", "", "魔法", "", ""},
        {"512 bytes or more: first field kept, icon still found",
         "MIDlet-1: 魔法, /i.png, " + longClass, "", "魔法, /i.png, " + longClass, "/i.png", ""},
        {"MIDlet-Name names the game", "MIDlet-1: Game, /i.png, M", "MIDlet-Name: 魔法王国\r\n",
         "Game, /i.png, M", "/i.png", "魔法王国"},
        {"repeated MIDlet-1: the last one counts", "MIDlet-1: A, /a.png, M",
         "MIDlet-1: B, /b.png, M\r\n", "B, /b.png, M", "/b.png", "B"},
        {"first field not trimmed for the name", "MIDlet-1:   My Game  ,/i.png,M", "",
         "My Game  ,/i.png,M", "/i.png", "My Game  "},
    };
    const ConfigRecord settings = DefaultSettings();
    for (const Midlet1Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed p =
            Parse("Manifest-Version: 1.0\r\n" + c.midlet1Line + "\r\n" + c.extraLines, settings);
        // A manifest with MIDlet-1 is rewritten under the default settings.
        EXPECT_TRUE(p.rewrite);
        EXPECT_EQ(p.table->values[SLOT_MIDLET1], c.expectedMidlet1);
        EXPECT_EQ(p.table->names[SLOT_ICON], c.expectedIcon.empty() ? "" : "MIDlet-Icon");
        EXPECT_EQ(p.table->values[SLOT_ICON], c.expectedIcon);
        EXPECT_EQ(p.table->midletName, c.expectedMidletName);
    }
}

TEST(ManifestMidlet1, CharacterFilterOffKeepsTheValueButStillNamesTheGame) {
    EnsurePinyinTable();
    ConfigRecord settings = DefaultSettings();
    settings.manifestCharFilter = 0;
    Parsed p = Parse("MIDlet-1: 魔法王国, /icon.png, Main\r\n", settings);
    EXPECT_EQ(p.table->values[SLOT_MIDLET1], "魔法王国, /icon.png, Main");
    EXPECT_EQ(p.table->values[SLOT_ICON], "/icon.png");
    EXPECT_EQ(p.table->midletName, "魔法王国");
    // Both filters off: the manifest is left alone.
    settings.manifestAttrFilter = 0;
    EXPECT_FALSE(Parse("MIDlet-1: A, , M\r\n", settings).rewrite);
}

TEST(ManifestFilter, FilterAttributeValue) {
    EnsurePinyinTable();
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"魔法王国的故事", "MFWGDGS"},
        {"【】！", "BASE"},
        {"", "BASE"},
        {"   ", "BASE"},
        {"  Space Age!  ", "Space Age_"},
        {"a#b$c", "a_b_c"},
        {"Tom & Jerry", "Tom _ Jerry"},
        {"\xFF\xFE broken \xC3", "broken _"},
        {"http://example.com/?a=1", "http:_example.com_?a=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterAttributeValue(c.value, "BASE"), c.expected) << c.value;
    }
}

// The expected slots show that matching uses the byte sum of the name plus its letters ignoring
// case.
TEST(ManifestTable, FixedSlotsAreFoundByNameSumAndCase) {
    EXPECT_EQ(FixedSlotFor("MIDlet-Jar-Size"), SLOT_JAR_SIZE);
    EXPECT_EQ(FixedSlotFor("MIDlet-Data-Size"), SLOT_DATA_SIZE);
    EXPECT_EQ(FixedSlotFor("Manifest-Version"), SLOT_MANIFEST_VERSION);
    // Same byte sum, other letter case: still the fixed slot.
    EXPECT_EQ(FixedSlotFor("mIDLet-Name"), SLOT_NAME);
    // Another sum: an ordinary attribute.
    EXPECT_EQ(FixedSlotFor("midlet-name"), -1);
    EXPECT_EQ(FixedSlotFor("MIDlet-Name "), -1);
    EXPECT_EQ(FixedSlotFor(""), -1);
    // "MIDlet-Name" has the sum of 973; so has a name that is not it.
    std::string sameSum = "MIDlet-Name";
    // Raising one byte and lowering the next keeps the sum, but the letters differ.
    sameSum[0] += 1;
    sameSum[1] -= 1;
    EXPECT_EQ(FixedSlotFor(sameSum), -1);
}

// Fills the table far beyond its capacity. Ordinary lines past the last free slot are dropped,
// while a late MIDlet-1 still fills its fixed slots.
TEST(ManifestTable, SurplusLinesAreDroppedAndFixedAttributesStillLand) {
    EnsurePinyinTable();
    std::string text = "Manifest-Version: 1.0\r\n";
    for (int i = 0; i < 3000; ++i) text += "X-" + std::to_string(i) + ": v\r\n";
    text += " continued\r\n";  // belongs to a dropped line
    text += "MIDlet-1: Late, /late.png, M\r\n";
    text += "X-after: v\r\n";
    Parsed p = Parse(text, DefaultSettings(), "game.jar");
    const AttributeTable& t = *p.table;
    EXPECT_EQ(t.nextFreeSlot, ATTRIBUTE_SLOT_COUNT);
    // Manifest-Version takes a fixed slot, so the free slots hold X-0 through X-2548 and every
    // later X line is dropped.
    EXPECT_EQ(t.names[ATTRIBUTE_SLOT_COUNT - 1], "X-2548");
    EXPECT_EQ(t.values[ATTRIBUTE_SLOT_COUNT - 1], "v");
    EXPECT_EQ(t.droppedLines, 3000 - (ATTRIBUTE_SLOT_COUNT - FIXED_SLOT_COUNT) + 1);
    EXPECT_TRUE(t.midlet1Seen);
    EXPECT_EQ(t.values[SLOT_ICON], "/late.png");
    const std::string lines = t.FormatLines();
    EXPECT_TRUE(lines.ends_with("X-2548: v\r\n"));
    // A continuation of a dropped line is dropped with it. It is not appended to the last stored
    // attribute.
    EXPECT_EQ(lines.find("continued"), std::string::npos);
}

TEST(ManifestTable, OverflowIsReportedInTheLog) {
    ScratchFolder scratch;
    std::string text = "MIDlet-1: A, , M\r\n";
    // Empty lines also take up room in the line limit. The warning names how many lines were
    // ignored.
    for (int i = 0; i < ATTRIBUTE_SLOT_COUNT; ++i) text += "\r\n";
    const std::string path = scratch.Path() + std::string(MANIFEST_PATH);
    WriteFileText(path, text);
    CapturedLog log;
    auto table = NewTable();
    ASSERT_TRUE(ProcessManifest(path, "game.jar", DefaultSettings(), *table));
    EXPECT_EQ(log.Text(), "警告：MANIFEST.MF的行数超出上限，忽略了11行\r\n");
}

TEST(ManifestParse, HostileText) {
    EnsurePinyinTable();
    const ConfigRecord settings = DefaultSettings();
    const struct {
        const char* what;
        std::string text;
        std::string expectedLines;  // FormatLines after filtering
    } cases[] = {
        {"empty", "",
         "MIDlet-Name: MFWG\r\nMIDlet-Vendor: Cobaltrix\r\nMicroEdition-Configuration: "
         "CLDC-1.0\r\nMIDlet-Version: 1.0\r\nMicroEdition-Profile: MIDP-2.0\r\n"
         "Manifest-Version: 1.0\r\n"},
        {"continuation lines first go to an unnamed slot",
         "\r\n  lost\r\n lost too\r\nMIDlet-1: A, , M",
         "MIDlet-1: A, , M\r\nMIDlet-Name: MFWG\r\nMIDlet-Vendor: Cobaltrix\r\n"
         "MicroEdition-Configuration: CLDC-1.0\r\nMIDlet-Version: 1.0\r\n"
         "MicroEdition-Profile: MIDP-2.0\r\nManifest-Version: 1.0\r\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF",
         "MIDlet-Name: MFWG\r\nMIDlet-Vendor: Cobaltrix\r\nMicroEdition-Configuration: "
         "CLDC-1.0\r\nMIDlet-Version: 1.0\r\nMicroEdition-Profile: MIDP-2.0\r\n"
         "Manifest-Version: 1.0\r\n"},
        {"invalid UTF-8 and NUL bytes keep their bytes where not filtered",
         "MIDlet-1: \xC3\x28, /\xFF.png, M\r\nX-Bin: a\0b\xE4\xB8\r\n"s,
         "MIDlet-Icon: /\xFF.png\r\nMIDlet-1: (, /\xFF.png, M\r\nMIDlet-Name: MFWG\r\n"
         "MIDlet-Vendor: Cobaltrix\r\nMicroEdition-Configuration: CLDC-1.0\r\n"
         "MIDlet-Version: 1.0\r\nMicroEdition-Profile: MIDP-2.0\r\nManifest-Version: 1.0\r\n"
         "X-Bin: a" +
             std::string(1, '\0') + "b\xE4\xB8\r\n"},
        {"CR LF inside a continuation and tabs", "MIDlet-1: A,\t, M\r\r\n \tB\r\n",
         "MIDlet-1: A,\t, M\tB\r\nMIDlet-Name: MFWG\r\nMIDlet-Vendor: Cobaltrix\r\n"
         "MicroEdition-Configuration: CLDC-1.0\r\nMIDlet-Version: 1.0\r\n"
         "MicroEdition-Profile: MIDP-2.0\r\nManifest-Version: 1.0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parsed p = Parse(c.text, settings);
        EXPECT_EQ(p.table->FormatLines(), c.expectedLines);
    }
}

TEST(ManifestParse, HugeLine) {
    EnsurePinyinTable();
    // A 4 MiB value is stored whole in the first free slot after the fixed ones and written back
    // unchanged.
    const std::string value(4u << 20, 'a');
    Parsed p = Parse("MIDlet-1: x, /i.png, M\r\nX-Huge: " + value + "\r\n", DefaultSettings());
    EXPECT_EQ(p.table->values[FIXED_SLOT_COUNT], value);
    EXPECT_TRUE(p.table->FormatLines().ends_with("X-Huge: " + value + "\r\n"));
}

TEST(ManifestFile, ProcessManifestUsesThePathItIsGiven) {
    EnsurePinyinTable();
    ScratchFolder scratch;
    // The spelling some real archives carry.
    const std::string path = scratch.Path() + "Meta-inf/MANIFEST.MF";
    WriteFileText(path, "MIDlet-1: Game, /i.png, M\n");
    auto table = NewTable();
    ASSERT_TRUE(ProcessManifest(path, "game.jar", DefaultSettings(), *table));
    // An LF-only input is written back with CR LF, and the icon taken from MIDlet-1 becomes the
    // first line.
    EXPECT_TRUE(ReadFileText(path).starts_with("MIDlet-Icon: /i.png\r\nMIDlet-1: Game"));
    EXPECT_FALSE(fs::exists(scratch.Path() + std::string(MANIFEST_PATH)));
}

// A missing file, a symbolic link, a folder and a file over MANIFEST_MAX_BYTES each give false and
// write nothing to the log. The link's target keeps its text.
TEST(ManifestFile, UnreadableManifestsReturnFalseSilently) {
    ScratchFolder scratch;
    CapturedLog log;
    auto table = NewTable();
    EXPECT_FALSE(
        ProcessManifest(scratch.Path() + "missing.MF", "game.jar", DefaultSettings(), *table));

    // A link in the archive is not followed.
    WriteFileText(scratch.Path() + "elsewhere.txt", "MIDlet-1: A, , M\r\n");
    fs::create_symlink(scratch.Path() + "elsewhere.txt", scratch.Path() + "link.MF");
    EXPECT_FALSE(
        ProcessManifest(scratch.Path() + "link.MF", "game.jar", DefaultSettings(), *table));
    EXPECT_EQ(ReadFileText(scratch.Path() + "elsewhere.txt"), "MIDlet-1: A, , M\r\n");

    // A folder in the manifest's place.
    fs::create_directories(scratch.Path() + "folder.MF");
    EXPECT_FALSE(
        ProcessManifest(scratch.Path() + "folder.MF", "game.jar", DefaultSettings(), *table));

    // Larger than any game needs.
    const std::string big = scratch.Path() + "big.MF";
    WriteFileText(big, "MIDlet-1: A, , M\r\n");
    fs::resize_file(big, MANIFEST_MAX_BYTES + 1);
    EXPECT_FALSE(ProcessManifest(big, "game.jar", DefaultSettings(), *table));
    EXPECT_EQ(log.Text(), "");
}

TEST(ManifestFile, ReadOnlyManifestIsRewritten) {
    EnsurePinyinTable();
    ScratchFolder scratch;
    const std::string path = scratch.Path() + std::string(MANIFEST_PATH);
    WriteFileText(path, "MIDlet-1: A, , M\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto table = NewTable();
    ASSERT_TRUE(ProcessManifest(path, "game.jar", DefaultSettings(), *table));
    // A manifest without write permission for anyone is still replaced with the rewritten text.
    EXPECT_TRUE(ReadFileText(path).starts_with("MIDlet-1: A, , M\r\nMIDlet-Name: game\r\n"));
}

}  // namespace
}  // namespace manifest_test
