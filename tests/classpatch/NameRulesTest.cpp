// The rewriting and recognition of names inside CONSTANT_Utf8 entries:
// byte-exact results, unchanged length, one replacement per entry.
#include <gtest/gtest.h>

#include "classpatch/PatchTestSupport.h"

namespace {

constexpr const char* kCanvas = "javax/microedition/lcdui/Canvas";
constexpr const char* kGameCanvas = "javax/microedition/lcdui/game/GameCanvas";
// Each helper name has the length of the name it replaces: 31 bytes for the canvas, 40 for the
// game canvas and 27 for the full canvas. This lets every rewrite stay inside its Utf8 entry
// without moving later bytes.
constexpr const char* kHelper = "com/zidodevudurududu/CanvasPlus";
constexpr const char* kHelperGame = "com/zidodevudurududu/CobaltrixGameCanvas";
constexpr const char* kNokiaFull = "com/nokia/mid/ui/FullCanvas";
constexpr const char* kHelperFull = "com/zidodevudurududu/FullCn";

// result holds what was recognised and changes what was rewritten. A name that is only recognised,
// such as a helper name already in place, sets result but leaves changes at 0.
struct NameCase {
    const char* what;
    std::vector<std::string> before;  // Utf8 texts in pool order
    std::vector<std::string> after;   // the same entries after the patch
    bool keyConv;
    bool fontReplace;
    ClassFeatureFlags result;
    ClassFeatureFlags changes;
};

// Writes one Utf8 entry per text, in order. Building the after texts the same way gives the exact
// bytes the patch must produce, length prefixes included.
Bytes ClassWithTexts(const std::vector<std::string>& texts) {
    ClassFileBuilder builder;
    for (const auto& text : texts) builder.Utf8(text);
    return builder.Build();
}

// Within a descriptor only the first canvas is replaced, but each entry gets its own replacement.
// The game canvas is replaced once per file, and a later entry that names it again stops its scan
// there, so it keeps its canvas too. Without font replacement, a Font type also ends its entry's
// scan. Full-canvas names are renamed everywhere in an entry.
const NameCase kNameCases[] = {
    {"superclass entry becomes the helper canvas",
     {kCanvas},
     {kHelper},
     false,
     false,
     FEAT_MIDP_CANVAS,
     FEAT_MIDP_CANVAS},
    {"only the first canvas of a descriptor is replaced",
     {"(Ljavax/microedition/lcdui/Canvas;Ljavax/microedition/lcdui/Canvas;)V"},
     {"(Lcom/zidodevudurududu/CanvasPlus;Ljavax/microedition/lcdui/Canvas;)V"},
     false,
     false,
     FEAT_MIDP_CANVAS,
     FEAT_MIDP_CANVAS},
    {"every entry gets its own replacement",
     {kCanvas, "(Ljavax/microedition/lcdui/Canvas;)V"},
     {kHelper, "(Lcom/zidodevudurududu/CanvasPlus;)V"},
     false,
     false,
     FEAT_MIDP_CANVAS,
     FEAT_MIDP_CANVAS},
    {"game canvas is not taken for a canvas",
     {kGameCanvas},
     {kHelperGame},
     false,
     false,
     FEAT_GAME_CANVAS,
     FEAT_GAME_CANVAS},
    {"only the first game canvas of a file is replaced",
     {kGameCanvas, kGameCanvas},
     {kHelperGame, kGameCanvas},
     false,
     false,
     FEAT_GAME_CANVAS,
     FEAT_GAME_CANVAS},
    {"a later game canvas ends its entry's scan before its canvas",
     {kGameCanvas,
      "(Ljavax/microedition/lcdui/game/GameCanvas;Ljavax/microedition/lcdui/Canvas;)V"},
     {kHelperGame,
      "(Ljavax/microedition/lcdui/game/GameCanvas;Ljavax/microedition/lcdui/Canvas;)V"},
     false,
     false,
     FEAT_GAME_CANVAS,
     FEAT_GAME_CANVAS},
    {"game canvas and canvas in one file",
     {kGameCanvas, kCanvas},
     {kHelperGame, kHelper},
     false,
     false,
     FEAT_GAME_CANVAS | FEAT_MIDP_CANVAS,
     FEAT_GAME_CANVAS | FEAT_MIDP_CANVAS},
    {"Motorola full canvas",
     {"com/hellomoto/fullscreen/FullCn"},
     {kHelper},
     false,
     false,
     FEAT_MOTO_FULLCN,
     FEAT_MOTO_FULLCN},
    {"Motorola full canvas inside a field descriptor",
     {"Lcom/hellomoto/fullscreen/FullCn;"},
     {"Lcom/zidodevudurududu/CanvasPlus;"},
     false,
     false,
     FEAT_MOTO_FULLCN,
     FEAT_MOTO_FULLCN},
    {"key events renamed",
     {"keyPressed", "keyReleased", "keyRepeated"},
     {"keyPressee", "keyReleasee", "keyRepeatee"},
     true,
     false,
     FEAT_KEY_EVENTS,
     FEAT_KEY_EVENTS},
    {"key events kept without key conversion",
     {"keyPressed", "keyReleased"},
     {"keyPressed", "keyReleased"},
     false,
     false,
     0,
     0},
    {"only whole key-event names",
     {"keyPressedX", "onkeyPressed", "keyPress"},
     {"keyPressedX", "onkeyPressed", "keyPress"},
     true,
     false,
     0,
     0},
    {"font type ends the scan without font replacement",
     {"(Ljavax/microedition/lcdui/Font;Ljavax/microedition/lcdui/Canvas;)V"},
     {"(Ljavax/microedition/lcdui/Font;Ljavax/microedition/lcdui/Canvas;)V"},
     false,
     false,
     0,
     0},
    {"font type passed over with font replacement",
     {"(Ljavax/microedition/lcdui/Font;Ljavax/microedition/lcdui/Canvas;)V"},
     {"(Ljavax/microedition/lcdui/Font;Lcom/zidodevudurududu/CanvasPlus;)V"},
     false,
     true,
     FEAT_MIDP_CANVAS,
     FEAT_MIDP_CANVAS},
    {"helper canvas is recognised, never rewritten",
     {kHelper},
     {kHelper},
     false,
     false,
     FEAT_CANVASPLUS,
     0},
    {"helper game canvas is recognised, never rewritten",
     {kHelperGame},
     {kHelperGame},
     false,
     false,
     FEAT_GAME_CANVAS,
     0},
    {"Nokia full canvas takes the helper's private name",
     {kNokiaFull, kNokiaFull},
     {kHelperFull, kHelperFull},
     false,
     false,
     FEAT_NOKIA_API,
     FEAT_NOKIA_API},
    {"every full canvas of a descriptor or signature is renamed",
     {"(Lcom/nokia/mid/ui/FullCanvas;Ljavax/microedition/lcdui/Canvas;"
      "Lcom/nokia/mid/ui/FullCanvas;)V",
      "Ljava/util/Vector<Lcom/nokia/mid/ui/FullCanvas;>;",
      "(Ljavax/microedition/lcdui/Font;Lcom/nokia/mid/ui/FullCanvas;)V"},
     {"(Lcom/zidodevudurududu/FullCn;Lcom/zidodevudurududu/CanvasPlus;"
      "Lcom/zidodevudurududu/FullCn;)V",
      "Ljava/util/Vector<Lcom/zidodevudurududu/FullCn;>;",
      "(Ljavax/microedition/lcdui/Font;Lcom/zidodevudurududu/FullCn;)V"},
     false,
     false,
     FEAT_NOKIA_API | FEAT_MIDP_CANVAS,
     FEAT_NOKIA_API | FEAT_MIDP_CANVAS},
    {"the private full canvas name is recognised, never rewritten",
     {kHelperFull, "(Lcom/zidodevudurududu/FullCn;)V"},
     {kHelperFull, "(Lcom/zidodevudurududu/FullCn;)V"},
     false,
     false,
     FEAT_NOKIA_API,
     0},
    {"the name a game probes for stays",
     {"com.nokia.mid.ui.FullCanvas"},
     {"com.nokia.mid.ui.FullCanvas"},
     false,
     false,
     0,
     0},
    {"any Nokia UI or sound class",
     {"(Lcom/nokia/mid/sound/Sound;)V"},
     {"(Lcom/nokia/mid/sound/Sound;)V"},
     false,
     false,
     FEAT_NOKIA_API,
     0},
    {"a Nokia package name alone is not enough",
     {"com/nokia/midlet"},
     {"com/nokia/midlet"},
     false,
     false,
     0,
     0},
    {"a near miss changes nothing",
     {"javax/microedition/lcdui/Canvaz", "Canvas"},
     {"javax/microedition/lcdui/Canvaz", "Canvas"},
     true,
     true,
     0,
     0},
};

class NameRules : public testing::TestWithParam<NameCase> {};

TEST_P(NameRules, RewritesInPlaceWithSameLength) {
    const NameCase& c = GetParam();
    PatchOptions options;
    // Each case sets both options itself, so no case depends on the other cases' settings.
    options.keyConvEnabled = c.keyConv;
    options.fontReplace = c.fontReplace;
    const Bytes input = ClassWithTexts(c.before);
    // The patch runs on the bytes in memory, so each case starts from a freshly built file.
    const InMemoryPatch patch = PatchInMemory(input, options);
    ASSERT_TRUE(patch.outcome.ok) << patch.log;
    EXPECT_EQ(patch.outcome.result, c.result);
    EXPECT_EQ(patch.outcome.changes, c.changes);
    EXPECT_EQ(patch.bytes, ClassWithTexts(c.after));  // byte-exact, so the length is kept too
}

INSTANTIATE_TEST_SUITE_P(Cases, NameRules, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A text that merely looks like the start of a pattern where it meets the
// next entry must not be rewritten across the entry's end.
TEST(NameRulesBounds, RewriteNeverLeavesItsEntry) {
    // The first entry stops four letters short of the canvas name, and the second holds the
    // missing "as". A match counts only when it lies wholly within one entry's declared length.
    ClassFileBuilder builder;
    builder.Utf8("javax/microedition/lcdui/Canv");
    builder.Utf8("as");
    const Bytes input = builder.Build();
    const InMemoryPatch patch = PatchInMemory(input, PatchOptions{});
    // Nothing is recognised and no byte changes.
    EXPECT_EQ(patch.outcome.result, 0);
    EXPECT_EQ(patch.bytes, input);
}

}  // namespace
