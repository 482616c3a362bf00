// The analysis of the class's superclass and method references: the size
// question, Font.getFont redirection (in place, or with the 37-byte
// constant pair), DirectGraphics.drawPixels.
#include <gtest/gtest.h>

#include <functional>

#include "classpatch/PatchTestSupport.h"

namespace {

constexpr const char* kCanvas = "javax/microedition/lcdui/Canvas";
// The name the canvas class is redirected to: 31 bytes, the same length as kCanvas.
constexpr const char* kHelper = "com/zidodevudurududu/CanvasPlus";
constexpr const char* kFont = "javax/microedition/lcdui/Font";
constexpr const char* kFontDescriptor = "(III)Ljavax/microedition/lcdui/Font;";

// fontReplace is the only option a case sets, and result is the full flag set expected.
// analysisLog is compared only with the part of the log before the summary, as cut by
// AnalysisPart.
struct AnalysisCase {
    const char* what;
    std::function<void(ClassFileBuilder&)> build;
    bool fontReplace;
    ClassFeatureFlags result;
    std::string analysisLog;  // the lines the analysis appends, in order
};

const AnalysisCase kAnalysisCases[] = {
    {"own canvas asks for its width",
     [](ClassFileBuilder& b) {
         const auto game = b.Class("Game");
         b.SetThis(game);
         b.SetSuper(b.Class(kCanvas));
         // The call is on Game itself, whose superclass is the canvas, so it is logged as
         // this.getHeight() or this.getWidth().
         b.MethodCall(game, "getWidth", "()I");
     },
     false, FEAT_MIDP_CANVAS | FEAT_SCREEN_SIZE, "Found: this.getHeight() or this.getWidth()\r\n"},
    {"own canvas: a size call that does not return int is no answer",
     [](ClassFileBuilder& b) {
         const auto game = b.Class("Game");
         b.SetThis(game);
         b.SetSuper(b.Class(kCanvas));
         // "()I" is in the pool, but the call's NameAndType uses "(I)I". On the class's own canvas
         // only a call returning int counts, so only the canvas flag remains.
         b.Utf8("()I");
         b.MethodCall(game, "getWidth", "(I)I");
     },
     false, FEAT_MIDP_CANVAS, ""},
    {"helper canvas asked, the descriptor is not looked at",
     [](ClassFileBuilder& b) { b.MethodCall(b.Class(kCanvas), "getHeight", "(Z)I"); }, false,
     FEAT_MIDP_CANVAS | FEAT_SCREEN_SIZE,
     "Found: CanvasPlus.getHeight() or CanvasPlus.getWidth()\r\n"},
    {"Nokia full canvas asked",
     [](ClassFileBuilder& b) {
         // A size call on the full-canvas class sets the API flag rather than the canvas flag.
         b.MethodCall(b.Class("com/nokia/mid/ui/FullCanvas"), "getWidth", "()I");
     },
     false, FEAT_NOKIA_API | FEAT_SCREEN_SIZE,
     "Found: FullCanvas.getHeight() or FullCanvas.getWidth()\r\n"},
    {"Nokia full canvas of a converted game asked",
     [](ClassFileBuilder& b) {
         // The already renamed full-canvas class counts the same as the first one and logs the
         // same line.
         b.MethodCall(b.Class("com/zidodevudurududu/FullCn"), "getWidth", "()I");
     },
     false, FEAT_NOKIA_API | FEAT_SCREEN_SIZE,
     "Found: FullCanvas.getHeight() or FullCanvas.getWidth()\r\n"},
    {"displayable asked",
     [](ClassFileBuilder& b) {
         b.MethodCall(b.Class("javax/microedition/lcdui/Displayable"), "getHeight", "()I");
     },
     false, FEAT_SCREEN_SIZE, "Found: Displayable.getHeight() or Displayable.getWidth()\r\n"},
    {"one size line per file",
     [](ClassFileBuilder& b) {
         // Three size calls on two classes give a single Found line, the canvas one. The
         // Displayable call adds neither a line nor a new flag, since the size flag is already
         // set.
         const auto canvas = b.Class(kCanvas);
         b.MethodCall(canvas, "getHeight", "()I");
         b.MethodCall(canvas, "getWidth", "()I");
         b.MethodCall(b.Class("javax/microedition/lcdui/Displayable"), "getHeight", "()I");
     },
     false, FEAT_MIDP_CANVAS | FEAT_SCREEN_SIZE,
     "Found: CanvasPlus.getHeight() or CanvasPlus.getWidth()\r\n"},
    {"a size call on an unknown class is pending, not found",
     [](ClassFileBuilder& b) { b.MethodCall(b.Class("Other"), "getWidth", "()I"); }, false, 0, ""},
    {"Long and Double keep the indices of later entries",
     [](ClassFileBuilder& b) {
         // Long and Double take two slots each, which shifts every later index. A reader counting
         // them as one slot would look up the wrong entries for this_class and for the call.
         b.Long(-1);
         b.Double(0.5);
         const auto game = b.Class("Game");
         b.Long(7);
         b.SetThis(game);
         b.SetSuper(b.Class(kCanvas));
         b.MethodCall(game, "getHeight", "()I");
     },
     false, FEAT_MIDP_CANVAS | FEAT_SCREEN_SIZE, "Found: this.getHeight() or this.getWidth()\r\n"},
    {"the entry at index 1 counts",
     [](ClassFileBuilder& b) {
         // A walk that started past index 1 would skip the method name and miss the call.
         const auto width = b.Utf8("getWidth");  // index 1
         const auto canvas = b.Class(kCanvas);
         b.Methodref(canvas, b.NameAndType(width, b.Utf8("()I")));
     },
     false, FEAT_MIDP_CANVAS | FEAT_SCREEN_SIZE,
     "Found: CanvasPlus.getHeight() or CanvasPlus.getWidth()\r\n"},
    {"font call is not looked for without font replacement",
     [](ClassFileBuilder& b) { b.MethodCall(b.Class(kFont), "getFont", kFontDescriptor); }, false,
     0, ""},
    {"drawPixels through the interface",
     [](ClassFileBuilder& b) {
         // Each drawPixels InterfaceMethodref logs its own line, unlike the size question, which
         // logs one line per file.
         const auto graphics = b.Class("com/nokia/mid/ui/DirectGraphics");
         const auto name = b.Utf8("drawPixels");
         b.InterfaceMethodref(graphics, b.NameAndType(name, b.Utf8("([SZIIIIIII)V")));
         b.InterfaceMethodref(graphics, b.NameAndType(name, b.Utf8("([IZIIIIIII)V")));
     },
     false, FEAT_NOKIA_API | FEAT_DRAW_PIXELS,
     "Found: DirectGraphics.drawPixels()\r\nFound: DirectGraphics.drawPixels()\r\n"},
};

// The analysis lines are what the log holds in front of the summary.
std::string AnalysisPart(const std::string& log) {
    // Each marker opens one kind of summary line. find returns npos when a marker is absent, and
    // min ignores that, so with no summary the whole log is kept.
    static const char* const kSummaryStarts[] = {"调用了", "应使用", "可能", "进行了", "不需要"};
    std::size_t end = log.size();
    for (const char* start : kSummaryStarts) end = std::min(end, log.find(start));
    return log.substr(0, end);
}

class MemberAnalysisCases : public testing::TestWithParam<AnalysisCase> {};

TEST_P(MemberAnalysisCases, FindsTheCallsAndLogsThem) {
    const AnalysisCase& c = GetParam();
    ClassFileBuilder builder;
    c.build(builder);
    PatchOptions options;
    options.fontReplace = c.fontReplace;
    const InMemoryPatch patch = PatchInMemory(builder.Build(), options);
    ASSERT_TRUE(patch.outcome.ok) << patch.log;
    EXPECT_EQ(patch.outcome.result, c.result) << patch.log;
    EXPECT_EQ(AnalysisPart(patch.log), c.analysisLog);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemberAnalysisCases, testing::ValuesIn(kAnalysisCases),
                         [](const testing::TestParamInfo<AnalysisCase>& info) {
                             // Test names must be identifiers, so every character of `what` that
                             // is not a letter or digit becomes '_'.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Offset of the Methodref at `index` in a builder's output: found by walking
// the pool the builder wrote (the test's own reading, not the engine's).
std::size_t EntryOffset(const Bytes& file, std::uint16_t index) {
    // 10 skips the magic (4 bytes), the two version words (4) and the count (2), so pos starts at
    // entry #1. With a 3-byte Utf8 at #1 and a Class at #2, entry #3 starts at 10 + 6 + 3 = 19.
    std::size_t pos = 10;
    for (std::uint16_t i = 1; i < index; ++i) {
        // at() throws when the walk passes the end, so a wrong index fails the test rather than
        // reading outside the buffer.
        switch (file.at(pos)) {
            case 1:
                pos += 3 + GetU2(file, pos + 1);
                break;
            case 5:
            case 6:
                pos += 9;
                // Long and Double also take the next index, so the loop skips it.
                ++i;
                break;
            case 7:
            case 8:
                pos += 3;
                break;
            default:
                // The other tags the builder writes here (Integer, NameAndType and the member
                // references) are 5 bytes long.
                pos += 5;
                break;
        }
    }
    return pos;
}

TEST(FontRedirection, CallOnAClassExtendingTheHelperIsReplacedInPlace) {
    ClassFileBuilder b;
    const auto game = b.Class("Game");
    const auto canvas = b.Class(kCanvas);
    b.SetThis(game);
    b.SetSuper(canvas);
    const auto call = b.MethodCall(b.Class(kFont), "getFont", kFontDescriptor);
    const Bytes input = b.Build();
    PatchOptions options;
    options.fontReplace = true;
    // The class already extends the canvas, which becomes the helper, so that Class entry can also
    // serve the font call and nothing is inserted.
    const InMemoryPatch patch = PatchInMemory(input, options);

    // The size is unchanged, because the redirection only swaps a two-byte class index.
    ASSERT_EQ(patch.bytes.size(), input.size());
    // +1 skips the Methodref's tag byte; its class index now points at the canvas Class entry.
    EXPECT_EQ(GetU2(patch.bytes, EntryOffset(input, call) + 1), canvas);
    EXPECT_EQ(patch.outcome.changes, FEAT_MIDP_CANVAS | FEAT_FONT);
    EXPECT_EQ(patch.log,
              "Found: Font.getFont()\r\nFont.getFont(): Replaced\r\n"
              "调用了MIDP Canvas类\r\n◇已将MIDP Canvas类替换为CanvaPlus\r\n"
              "进行了获取字体操作\r\n◇已处理为使用默认字体\r\n");
}

TEST(FontRedirection, WithoutCanvasEntryInsertsOneClassAndReusesIt) {
    ClassFileBuilder b;
    const auto font = b.Class(kFont);
    // Both Methodrefs share this name entry and the Font class.
    const auto getFont = b.Utf8("getFont");  // one name entry, as compilers write it
    const auto first = b.Methodref(font, b.NameAndType(getFont, b.Utf8(kFontDescriptor)));
    const auto second =
        b.Methodref(font, b.NameAndType(getFont, b.Utf8("(I)Ljavax/microedition/lcdui/Font;")));
    const Bytes input = b.Build();
    // The old count is also the first free index, so the inserted Class gets index k and its Utf8
    // gets k+1. With k = 12 they are #12 and #13, and the count becomes 14.
    const std::uint16_t k = GetU2(input, 8);
    PatchOptions options;
    options.fontReplace = true;
    const InMemoryPatch patch = PatchInMemory(input, options);

    // Expected: count K + 2, the old pool, Class K -> Utf8 K + 1, then the
    // rest of the file; both calls name class K.
    const std::size_t poolEnd = input.size() - 14;  // the builder's tail is 14 bytes
    Bytes expected(input.begin(), input.begin() + 8);
    PutU2(expected, k + 2);
    expected.insert(expected.end(), input.begin() + 10, input.begin() + poolEnd);
    // The tag and index make 3 bytes. The Utf8's tag, its length 31 and the name make 34 bytes.
    // Together that is the 37 bytes checked below.
    expected.push_back(7);
    PutU2(expected, k + 1);
    expected.push_back(1);
    PutU2(expected, 31);
    expected.insert(expected.end(), kHelper, kHelper + 31);
    expected.insert(expected.end(), input.begin() + poolEnd, input.end());
    // Both calls sit before the insertion point, so their offsets in the output equal those in the
    // input; only their class index changes, written high byte first.
    for (const auto call : {first, second}) {
        const std::size_t at = EntryOffset(input, call) + 1;
        expected[at] = static_cast<std::uint8_t>(k >> 8);
        expected[at + 1] = static_cast<std::uint8_t>(k);
    }
    EXPECT_EQ(patch.bytes.size(), input.size() + 37);
    EXPECT_EQ(patch.bytes, expected);
    EXPECT_EQ(patch.outcome.result, FEAT_FONT);
    EXPECT_EQ(patch.log,
              "Found: Font.getFont()\r\nFound: Font.getFont()\r\n"
              "Font.getFont(): Inserted new class\r\nFont.getFont(): Replaced\r\n"
              "进行了获取字体操作\r\n◇已处理为使用默认字体\r\n");
}

TEST(FontRedirection, FullPoolLeavesTheCallAlone) {
    ClassFileBuilder b;
    const auto font = b.Class(kFont);
    b.MethodCall(font, "getFont", kFontDescriptor);
    while (b.NextIndex() < 0xFFFA) b.Integer(0);
    const Bytes input = b.Build();
    // The Fixture and Object classes take four more slots: two more
    // constants would need a count of 0x10000.
    ASSERT_EQ(GetU2(input, 8), 0xFFFE);
    PatchOptions options;
    options.fontReplace = true;
    const InMemoryPatch patch = PatchInMemory(input, options);
    // Nothing is inserted and the Methodref keeps the Font class, so the output equals the input
    // byte for byte.
    EXPECT_EQ(patch.bytes, input);
    EXPECT_EQ(patch.outcome.changes, 0);
    EXPECT_NE(patch.log.find("Font.getFont(): the constant pool is full"), std::string::npos);
}

}  // namespace
