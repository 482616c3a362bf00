// The helper classes as the converter ships them: the embedded templates
// patched through the generated table, the embedded classes and packages,
// loaded and run on the JDK's JVM (which verifies them) above test-only
// MIDP stand-ins that record what the helpers ask of the platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RuntimeScenario.h"
#include "TempFolder.h"
#include "TemplatePatching.h"
#include "app/DeviceLibrary.h"
#include "resources/Resources.h"

namespace {

// Returns the embedded resource's bytes for the given id.
std::span<const std::uint8_t> Resource(int id) {
    return LoadResourceData(RT_BINDATA, id);
}

// Extra names an embedded class that a case adds to the classes folder beside the canvas.
enum class Extra { None, GameCanvasClass, ExtendedDirectGraphics };

// One runtime case: the host scenario to run, which template mode to patch, the settings to patch
// in, and what else joins the archive.
struct Scenario {
    const char* name;
    bool midp1;
    TemplateSettings settings;
    Extra extra = Extra::None;
    int package = 0;  // resource id of the Nokia package on the class path, or 0
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

// Starts from the default settings and applies one change, so each case states only what it
// alters.
TemplateSettings With(void (*change)(TemplateSettings&)) {
    TemplateSettings s;
    change(s);
    return s;
}

// --device Siemens --game-keys Nokia_S40, read from the library's own files.
TemplateSettings SiemensDeviceNokiaGame() {
    // Builds the key tables the way a conversion would: the first family's device key codes become
    // mapFrom, and the second family's game keys, applied over the default mapping, become mapTo.
    const DeviceLibrary library = LoadDeviceLibrary(RUNTIME_TEST_DEVICES);
    ConfigRecord record{};
    record.mapToKeyCodes = defaultMapToKeyCodes;
    const DeviceFamily* siemens = FindDeviceFamily(library, "Siemens");
    const DeviceFamily* nokia = FindDeviceFamily(library, "Nokia_S40");
    // If either family is missing from the library, the case runs with default settings under its
    // own name.
    if (siemens == nullptr || nokia == nullptr) return {};
    ApplyDeviceFamily(record, *siemens);
    ApplyGameKeys(record, *nokia);
    TemplateSettings s;
    s.mapFrom = record.deviceKeyCodes;
    s.mapTo = record.mapToKeyCodes;
    return s;
}

class RuntimeBehaviour : public ::testing::TestWithParam<Scenario> {};

TEST_P(RuntimeBehaviour, RunsOnTheJvm) {
    const Scenario& sc = GetParam();
    TempFolder work;
    const TemplatePatchTable& table = sc.midp1 ? templatePatchTableMidp1 : templatePatchTableMidp2;
    std::vector<std::uint8_t> canvas = PatchTemplate(
        Resource(sc.midp1 ? IDR_CANVASPLUS_MIDP1 : IDR_CANVASPLUS_MIDP2), table, sc.settings);
    ASSERT_FALSE(canvas.empty());
    const std::string classes = work / "classes/";
    WriteBytes(classes + "com/zidodevudurududu/CanvasPlus.class", canvas);
    // At most one extra class is added, chosen by the case.
    if (sc.extra == Extra::GameCanvasClass)
        WriteBytes(classes + "com/zidodevudurududu/CobaltrixGameCanvas.class",
                   Resource(IDR_GAMECANVAS_WRAPPER));
    if (sc.extra == Extra::ExtendedDirectGraphics)
        WriteBytes(classes + "com/nokia/mid/ui/DirectGraphicsImplemented.class",
                   Resource(IDR_DIRECTGRAPHICS_EXTENDED));

    // The archive is searched in this order: the patched classes, then the package if the case has
    // one, then the test game.
    std::vector<std::string> archive = {classes};
    if (sc.package) {
        WriteBytes(work / "package.zip", Resource(sc.package));
        archive.push_back(work / "package.zip");
    }
    archive.push_back(RUNTIME_TEST_GAME);
    std::string output;
    // The host's scenario of the same name judges the run; any nonzero exit or a failure to start
    // fails the case.
    EXPECT_EQ(RunScenario(sc.name, {}, archive, work.Path(), output), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Helpers, RuntimeBehaviour,
    ::testing::Values(
        Scenario{"defaults", false, {}},
        Scenario{"siemensToNokia", false, SiemensDeviceNokiaGame()},
        Scenario{"conversionOff", false,
                 With([](TemplateSettings& s) { s.keyConversion = false; })},
        Scenario{"autoSize", false, With([](TemplateSettings& s) {
                     // Auto size is tested with full screen off, the other setting that the
                     // template's screen code reads.
                     s.autoScreenSize = true;
                     s.fullScreen = false;
                 })},
        Scenario{"platformSize", false, With([](TemplateSettings& s) { s.platformSize = true; })},
        Scenario{"fontFilter", false, With([](TemplateSettings& s) {
                     // Masks and sizes that differ from the defaults (255, 255, 0, 8, 16), so the
                     // host scenario can tell the patched values from the template's.
                     s.styleMask = 1;
                     s.faceMask = 0;
                     s.sizeMedium = 8;
                     s.sizeSmall = 16;
                     s.sizeLarge = 0;
                 })},
        Scenario{"midp1", true, {}}, Scenario{"gameCanvas", false, {}, Extra::GameCanvasClass},
        Scenario{"fullCanvas", false, {}, Extra::None, IDR_NOKIA_ENHANCED_ZIP},
        Scenario{"enhanced", false, {}, Extra::None, IDR_NOKIA_ENHANCED_ZIP},
        Scenario{"ordinary", true, {}, Extra::None, IDR_NOKIA_ORDINARY_ZIP},
        Scenario{"extended", false, {}, Extra::ExtendedDirectGraphics, IDR_NOKIA_ENHANCED_ZIP}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// The generated table against the embedded templates: every offset holds
// the template value it is meant to replace, and patching changes nothing
// else.
TEST(TemplatePatchTable, PointsAtThePlaceholders) {
    for (bool midp1 : {true, false}) {
        SCOPED_TRACE(midp1 ? "MIDP 1.0 template" : "MIDP 2.0 template");
        const TemplatePatchTable& t = midp1 ? templatePatchTableMidp1 : templatePatchTableMidp2;
        std::span<const std::uint8_t> b =
            Resource(midp1 ? IDR_CANVASPLUS_MIDP1 : IDR_CANVASPLUS_MIDP2);
        // Every offset in the table is only meaningful for a template of exactly this length.
        ASSERT_EQ(b.size(), t.templateLength);
        // Operands in the class file are big-endian, so the byte at `at` is the high byte.
        auto u16 = [&](std::uint32_t at) { return b[at] << 8 | b[at + 1]; };
        EXPECT_EQ(b[t.setFullScreenOffset], 0x04);
        EXPECT_EQ(b[t.autoScreenSizeOffset], 0x04);
        EXPECT_EQ(b[t.noKeyCodeConvOffset], 0x03);
        EXPECT_EQ(u16(t.screenWOffset), 128);
        EXPECT_EQ(u16(t.screenHOffset), 128);
        // The width-name offset points at the fourth character, 'W' in "getWidth", the byte that
        // PatchTemplate replaces with 'i'; the height offset likewise points at 'H'.
        EXPECT_EQ(
            std::string(b.begin() + t.getWidthNameOffset - 3, b.begin() + t.getWidthNameOffset + 5),
            "getWidth");
        EXPECT_EQ(std::string(b.begin() + t.getHeightNameOffset - 3,
                              b.begin() + t.getHeightNameOffset + 6),
                  "getHeight");
        // Each key slot's two-byte operand holds its own placeholder value, one higher than the
        // slot before.
        for (int slot = 0; slot < KEY_SLOT_COUNT; ++slot) {
            EXPECT_EQ(u16(t.mapfromOffsets[slot]), 7937 + slot);
            EXPECT_EQ(u16(t.maptoOffsets[slot]), 7681 + slot);
        }
        // The mask offsets point at the low byte of a two-byte operand, so the value is read from
        // one byte earlier; only that low byte is patched.
        EXPECT_EQ(u16(t.fontStyleMaskOffset - 1), 255);
        EXPECT_EQ(u16(t.fontFaceMaskOffset - 1), 239);
        EXPECT_EQ(b[t.fontSizeMediumOffset], 16);
        EXPECT_EQ(b[t.fontSizeSmallOffset], 17);
        EXPECT_EQ(b[t.fontSizeLargeOffset], 18);

        TemplateSettings s;
        // With platformSize set, the screen width, screen height and auto-size bytes are left
        // alone, so they are missing from the allowed list and must stay unchanged.
        s.platformSize = true;
        std::vector<std::uint8_t> patched = PatchTemplate(b, t, s);
        // The full-screen byte is allowed even though the default true writes the template's own
        // 0x04 back.
        std::vector<std::uint32_t> allowed = {
            t.setFullScreenOffset,  t.noKeyCodeConvOffset, t.getWidthNameOffset,
            t.getHeightNameOffset,  t.fontStyleMaskOffset, t.fontFaceMaskOffset,
            t.fontSizeMediumOffset, t.fontSizeSmallOffset, t.fontSizeLargeOffset};
        // Each key slot may change both bytes of its operand, hence at and at+1.
        for (int slot = 0; slot < KEY_SLOT_COUNT; ++slot)
            for (std::uint32_t at : {t.mapfromOffsets[slot], t.maptoOffsets[slot]}) {
                allowed.push_back(at);
                allowed.push_back(at + 1);
            }
        // Lengths already match, so patched can be indexed over the whole template.
        for (std::size_t i = 0; i < b.size(); ++i) {
            if (patched[i] != b[i]) {
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), i), allowed.end())
                    << "byte " << i;
            }
        }
    }
}

// Names and methods of a ZIP's central directory, in order.
std::vector<std::string> ZipMembers(std::span<const std::uint8_t> z) {
    std::vector<std::string> members;
    // ZIP fields are little-endian, unlike the class file's operands above.
    auto u16 = [&](std::size_t at) { return z[at] | z[at + 1] << 8; };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    };
    // Looks for the end record only at the last 22 bytes, so an archive with a trailing comment,
    // or one too short, yields an empty list.
    if (z.size() < 22 || u32(z.size() - 22) != 0x06054b50) return members;
    // The count is the record's total number of entries, and `at` is where the central directory
    // starts.
    std::size_t count = u16(z.size() - 12), at = u32(z.size() - 6);
    // Stops at the counted number of entries, at a header that would run past the end, or at a
    // missing header signature, whichever comes first.
    for (std::size_t i = 0; i < count && at + 46 <= z.size() && u32(at) == 0x02014b50; ++i) {
        std::size_t nameLength = u16(at + 28);
        if (at + 46 + nameLength > z.size()) break;
        std::string name(z.begin() + at + 46, z.begin() + at + 46 + nameLength);
        // Method 8 is deflate and 0 is stored; every other method prints as " other".
        members.push_back(name + (u16(at + 10) == 8   ? " deflated"
                                  : u16(at + 10) == 0 ? " stored"
                                                      : " other"));
        // A header is 46 fixed bytes followed by the name, the extra field and the comment, whose
        // lengths sit at offsets 28, 30 and 32.
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    return members;
}

// Both embedded packages must list the same members, in the same order, with the same compression
// each.
TEST(NokiaPackages, HoldExactlyTheEmulationMembers) {
    const std::vector<std::string> expected = {
        "com/ stored",
        "com/zidodevudurududu/ stored",
        "com/zidodevudurududu/CanvasPlus.class deflated",
        "com/zidodevudurududu/FullCn.class deflated",
        "com/nokia/ stored",
        "com/nokia/mid/ stored",
        "com/nokia/mid/sound/ stored",
        "com/nokia/mid/sound/Sound.class deflated",
        "com/nokia/mid/sound/SoundListener.class deflated",
        "com/nokia/mid/ui/ stored",
        "com/nokia/mid/ui/DeviceControl.class deflated",
        "com/nokia/mid/ui/DirectGraphics.class deflated",
        "com/nokia/mid/ui/DirectGraphicsImplemented.class deflated",
        "com/nokia/mid/ui/DirectUtils.class deflated",
        "com/nokia/mid/ui/FullCanvas.class deflated"};
    EXPECT_EQ(ZipMembers(Resource(IDR_NOKIA_ENHANCED_ZIP)), expected);
    EXPECT_EQ(ZipMembers(Resource(IDR_NOKIA_ORDINARY_ZIP)), expected);
}

}  // namespace
