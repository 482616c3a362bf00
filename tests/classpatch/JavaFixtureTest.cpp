// Class files that javac wrote, patched as a conversion patches them: the
// class hierarchy in both walk orders, font redirection in real code, and
// the patched classes still read by javap and run by a JVM.
#include <gtest/gtest.h>

#include "app/ConfigRecord.h"
#include "app/ProcessState.h"
#include "classpatch/PatchTestSupport.h"
#include "platform/FileSystem.h"

namespace {

// Each test gets its own copy of the javac output in a scratch folder. It switches on key
// conversion and font replacement in the shared configRecord and points JobFolder at that copy.
// TearDown puts the saved record back and clears JobFolder, so the next test starts from the
// settings it found.
class JavaFixtures : public testing::Test {
protected:
    void SetUp() override {
        compiled_ = CompiledJavaFixtures();
        // An empty path from CompiledJavaFixtures means javac failed; the fatal assertion ends
        // SetUp, so no test body runs without compiled classes.
        ASSERT_FALSE(compiled_.empty())
            << "javac failed, see " << TestWorkRoot() << "javac-output.txt";
        ASSERT_TRUE(CopyTree(compiled_, folder_.Path()));
        // Saved before the two flags are set, so TearDown can restore the values from before this
        // test.
        saved_ = configRecord;
        configRecord.keyConvEnabled = 1;
        configRecord.fontReplace = 1;
        JobFolder = folder_.Path();
    }
    void TearDown() override {
        configRecord = saved_;
        JobFolder.clear();
    }

    struct Patched {
        ClassFeatureFlags result;
        std::string log;
    };
    Patched Patch(const std::string& name) {
        // The capture exists only for the length of this call, so it holds just the lines
        // PatchClassFile wrote for this one file.
        LogCapture log;
        const ClassFeatureFlags result = patcher_.PatchClassFile(Path(name));
        return {result, log.Text()};
    }
    // Class names keep their slashes, so "game/Level" maps to the folder path plus
    // "game/Level.class"; folder_.Path() has to end with a separator for this to work.
    std::string Path(const std::string& name) const { return folder_.Path() + name + ".class"; }
    static bool Logged(const Patched& p, const std::string& line) {
        return p.log.find(line) != std::string::npos;
    }

    std::string compiled_;
    ScratchFolder folder_{"java"};
    ClassHierarchyTable hierarchy_;
    // The patcher and its table live for one test, so whatever one Patch call records about the
    // hierarchy is seen by the later calls; both hierarchy tests depend on this order.
    ClassPatcher patcher_{hierarchy_};
    ConfigRecord saved_{};
};

const char kDetected[] = "会尝试探测Canvas尺寸\r\n";

TEST_F(JavaFixtures, AncestorsScannedFirstLinkASubclassToTheCanvas) {
    // Board is patched first, so when Level and Caller are scanned, their chain already leads to a
    // canvas and their size calls count.
    const Patched board = Patch("game/Board");
    EXPECT_EQ(board.result, FEAT_MIDP_CANVAS | FEAT_SCREEN_SIZE | FEAT_KEY_EVENTS | FEAT_FONT);
    EXPECT_TRUE(Logged(board, "Found: this.getHeight() or this.getWidth()\r\n")) << board.log;
    EXPECT_TRUE(Logged(board, "Font.getFont(): Replaced\r\n"));

    const Patched level = Patch("game/Level");
    EXPECT_EQ(level.result, FEAT_SCREEN_SIZE) << level.log;
    EXPECT_TRUE(Logged(level, kDetected));
    const Patched caller = Patch("game/Caller");
    EXPECT_EQ(caller.result, FEAT_SCREEN_SIZE | FEAT_FONT) << caller.log;
    EXPECT_TRUE(Logged(caller, kDetected));
    EXPECT_FALSE(hierarchy_.PendingHasCanvasName());
}

TEST_F(JavaFixtures, SubclassScannedFirstIsNotLinked) {
    // Scanned before Board, Caller and Level cannot yet reach a canvas, so they get no size flag,
    // and Level is still pending after Board is patched.
    const Patched caller = Patch("game/Caller");
    EXPECT_EQ(caller.result, FEAT_FONT) << caller.log;
    const Patched level = Patch("game/Level");
    EXPECT_EQ(level.result, 0) << level.log;
    EXPECT_EQ(hierarchy_.FindRoot("game/Level").name, "game/Board");
    Patch("game/Board");
    EXPECT_EQ(hierarchy_.PendingNames(), std::vector<std::string>{"game/Level"});
    EXPECT_FALSE(hierarchy_.PendingHasCanvasName());
}

TEST_F(JavaFixtures, DrawPixelsThroughTheInterface) {
    const Patched pixels = Patch("game/Pixels");
    EXPECT_EQ(pixels.result, FEAT_NOKIA_API | FEAT_DRAW_PIXELS) << pixels.log;
    EXPECT_TRUE(Logged(pixels, "Found: DirectGraphics.drawPixels()\r\n"));
}

// The whole game patched, then read by javap and run by the JVM against the
// stand-in platform and helper classes: renamed key handlers, redirected
// fonts (one of them through the inserted constant pair) and the rewritten
// superclass all resolve.
TEST_F(JavaFixtures, PatchedGameStillParsesAndRuns) {
    const std::string before = folder_.Path() + "before.txt";
    ASSERT_EQ(RunProgram({"java", "-cp", folder_.Path(), "game.Main"}, "", before), 0);
    const Bytes unpatched = ReadBytes(before);
    EXPECT_EQ(std::string(unpatched.begin(), unpatched.end()), "platform platform,platform 4 26\n");

    // Caller gains 37 bytes: a Class entry of 3 bytes plus a Utf8 entry of 3 + 31 bytes for the
    // inserted name.
    const std::int64_t callerSize = FileSize(Path("game/Caller"));
    std::vector<std::string> files;
    for (const char* name :
         {"game/Board", "game/Level", "game/Caller", "game/Pixels", "game/Main"}) {
        Patch(name);
        files.push_back(Path(name));
    }
    EXPECT_EQ(FileSize(Path("game/Caller")), callerSize + 37);
    EXPECT_TRUE(JavapReadsAll(files, folder_.Path() + "javap.txt"));

    const std::string after = folder_.Path() + "after.txt";
    // -Xverify:all makes the JVM verify the patched classes as well, so a bad constant or
    // reference fails the run rather than passing unchecked.
    ASSERT_EQ(RunProgram({"java", "-Xverify:all", "-cp", folder_.Path(), "game.Main"}, "", after),
              0);
    const Bytes output = ReadBytes(after);
    EXPECT_EQ(std::string(output.begin(), output.end()), "helper helper,helper 40 26\n");
}

}  // namespace
