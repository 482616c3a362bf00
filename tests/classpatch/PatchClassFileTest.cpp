// Patching a class file on disk: the log a user sees, the write-back only
// when something changed, and the files that must not be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/ConfigRecord.h"
#include "app/ProcessState.h"
#include "classpatch/PatchTestSupport.h"
#include "platform/FileSystem.h"

namespace {

namespace fs = std::filesystem;

// Class name whose subclasses the patch is expected to rename; a class file with this super class
// comes back with the super class renamed in place.
constexpr const char* kCanvas = "javax/microedition/lcdui/Canvas";

class PatchClassFile : public testing::Test {
protected:
    // Saves the global configRecord, then turns on key conversion and font replacement, which the
    // key-event and getFont rules depend on.
    void SetUp() override {
        saved_ = configRecord;
        configRecord.keyConvEnabled = 1;
        configRecord.fontReplace = 1;
        // With JobFolder set to the scratch folder, the log shows each path relative to it, as
        // com/foo/Game.class in the first test.
        JobFolder = folder_.Path();
        CreateFolder(folder_.Path() + "com");
        CreateFolder(folder_.Path() + "com/foo");
    }
    // Restores the global record and clears JobFolder, so later tests start from the settings they
    // had.
    void TearDown() override {
        configRecord = saved_;
        JobFolder.clear();
    }

    // Writes `bytes` with a modification time in the past, so a rewrite shows.
    std::string Put(const std::string& name, const Bytes& bytes) {
        const std::string path = folder_.Path() + name;
        EXPECT_TRUE(WriteBytes(path, bytes));
        // Backdated by a day, so Rewritten, which looks for a time within the last hour, is true
        // only once the patch has written the file again.
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24));
        return path;
    }
    static bool Rewritten(const std::string& path) {
        return fs::last_write_time(path) > fs::file_time_type::clock::now() - std::chrono::hours(1);
    }
    ClassFeatureFlags Patch(const std::string& path) { return patcher_.PatchClassFile(path); }

    // patcher_ holds hierarchy_ by reference, so hierarchy_ is declared after folder_ and before
    // patcher_ and is built before the patcher uses it.
    ScratchFolder folder_{"patchfile"};
    ClassHierarchyTable hierarchy_;
    ClassPatcher patcher_{hierarchy_};
    ConfigRecord saved_{};
};

TEST_F(PatchClassFile, CanvasSubclassIsRewrittenAndReported) {
    ClassFileBuilder b;
    b.SetSuper(b.Class(kCanvas));
    const Bytes input = b.Build();
    const std::string path = Put("com/foo/Game.class", input);
    LogCapture log;
    // The two class names are both 31 characters long and are swapped in place, so the expected
    // file is the same builder output with only the super class name changed.
    EXPECT_EQ(Patch(path), FEAT_MIDP_CANVAS);
    EXPECT_EQ(log.Text(),
              "目标文件: com/foo/Game.class\r\n分析中...\r\n调用了MIDP Canvas类\r\n"
              "◇已将MIDP Canvas类替换为CanvaPlus\r\n数据已写入，修改完毕。\r\n");
    ClassFileBuilder expected;
    expected.SetSuper(expected.Class("com/zidodevudurududu/CanvasPlus"));
    EXPECT_EQ(ReadBytes(path), expected.Build());
}

TEST_F(PatchClassFile, SummaryLinesComeInTheirOrder) {
    ClassFileBuilder b;
    b.Utf8("keyPressed");
    b.Class("com/hellomoto/fullscreen/FullCn");
    b.Class("com/zidodevudurududu/CanvasPlus");
    const auto graphics = b.Class("com/nokia/mid/ui/DirectGraphics");
    b.InterfaceMethodref(graphics, b.NameAndType(b.Utf8("drawPixels"), b.Utf8("([IZIIIIIII)V")));
    b.Class("javax/microedition/lcdui/game/GameCanvas");
    // The canvas comes last, so it is the noted canvas name.
    const auto canvas = b.Class(kCanvas);
    b.MethodCall(canvas, "getWidth", "()I");
    b.MethodCall(b.Class("javax/microedition/lcdui/Font"), "getFont",
                 "(III)Ljavax/microedition/lcdui/Font;");
    const std::string path = Put("All.class", b.Build());
    LogCapture log;
    // 0x01FF is the union of the flags this one class raises; the log gives the method findings
    // first and then the per-class lines in the order the expected text fixes.
    EXPECT_EQ(Patch(path), 0x01FF);
    EXPECT_EQ(log.Text(),
              "目标文件: All.class\r\n分析中...\r\n"
              "Found: DirectGraphics.drawPixels()\r\n"
              "Found: CanvasPlus.getHeight() or CanvasPlus.getWidth()\r\n"
              "Found: Font.getFont()\r\n"
              "Font.getFont(): Replaced\r\n"
              "调用了CanvasPlus类\r\n调用了Nokia API\r\n应使用增强版Nokia API\r\n"
              "调用了GameCanvas类\r\n可能会自动适应屏幕高度\r\n"
              "调用了MIDP Canvas类\r\n◇已将MIDP Canvas类替换为CanvaPlus\r\n"
              "调用了moto FullCn类\r\n◇已将moto FullCn类替换为CanvaPlus\r\n"
              "可能监听了按键事件\r\n◇已处理\r\n"
              "进行了获取字体操作\r\n◇已处理为使用默认字体\r\n"
              "数据已写入，修改完毕。\r\n");
}

TEST_F(PatchClassFile, NothingFoundIsNotWritten) {
    ClassFileBuilder b;
    b.Utf8("Hello");
    const std::string path = Put("Plain.class", b.Build());
    LogCapture log;
    // No rule matched, so the result is 0, the log ends with the no-processing line and the file
    // is never written.
    EXPECT_EQ(Patch(path), 0);
    EXPECT_EQ(log.Text(), "目标文件: Plain.class\r\n分析中...\r\n不需要进行处理\r\n");
    EXPECT_FALSE(Rewritten(path));
}

TEST_F(PatchClassFile, FindingsWithoutChangesAreNotWritten) {
    ClassFileBuilder b;
    b.SetSuper(b.Class("com/zidodevudurududu/CobaltrixGameCanvas"));
    const std::string path = Put("Again.class", b.Build());
    LogCapture log;
    // The helper game canvas is already in place: the finding is reported, but nothing changes, so
    // the file keeps its old time.
    EXPECT_EQ(Patch(path), FEAT_GAME_CANVAS);
    EXPECT_EQ(log.Text(),
              "目标文件: Again.class\r\n分析中...\r\n调用了GameCanvas类\r\n不需要进行处理\r\n");
    EXPECT_FALSE(Rewritten(path));
}

TEST_F(PatchClassFile, FontCallWithoutCanvasGrowsTheFileBy37Bytes) {
    ClassFileBuilder b;
    b.MethodCall(b.Class("javax/microedition/lcdui/Font"), "getFont",
                 "(III)Ljavax/microedition/lcdui/Font;");
    const Bytes input = b.Build();
    const std::string path = Put("Fonts.class", input);
    LogCapture log;
    EXPECT_EQ(Patch(path), FEAT_FONT);
    // No canvas class is referenced, so a Class entry (tag and 2-byte index, 3 bytes) and a Utf8
    // entry for the 31-character helper name (tag, 2-byte length and 31 bytes, 34 bytes) are
    // appended: 3 + 34 = 37.
    EXPECT_EQ(ReadBytes(path).size(), input.size() + 37);
    EXPECT_NE(log.Text().find("Font.getFont(): Inserted new class\r\n"), std::string::npos);
}

TEST_F(PatchClassFile, TextFileNamedClassIsNoClassFile) {
    const std::string text = "not a class\r\n";
    // A file named only ".class" holding text fails the magic check; the result is 0 and the file
    // is not treated as a class.
    const std::string path = Put(".class", Bytes(text.begin(), text.end()));
    LogCapture log;
    EXPECT_EQ(Patch(path), 0);
    EXPECT_EQ(log.Text(),
              "目标文件: .class\r\n分析中...\r\nIncorrect magic, not a class file?\r\n");
}

// Files that are never opened: each gives "无法访问！" and stays as it was.
TEST_F(PatchClassFile, FilesThatCannotBeOpenedAreLeftAlone) {
    ClassFileBuilder b;
    b.SetSuper(b.Class(kCanvas));
    const Bytes canvasClass = b.Build();
    const std::string target = Put("Target.class", canvasClass);
    const std::string link = folder_.Path() + "Link.class";
    // The link points at a patchable canvas class; the target must come out of the loop with its
    // bytes and its old time.
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    const std::string readOnly = Put("ReadOnly.class", canvasClass);
    ASSERT_TRUE(SetReadOnly(readOnly, true));
    ASSERT_TRUE(CreateFolder(folder_.Path() + "Folder.class"));

    // A missing file, a link, a read-only file and a folder each get only the target line and the
    // cannot-access line, without the analyzing line.
    for (const char* name : {"Missing.class", "Link.class", "ReadOnly.class", "Folder.class"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(Patch(folder_.Path() + name), 0);
        EXPECT_EQ(log.Text(), std::string("目标文件: ") + name + "\r\n无法访问！\r\n");
    }
    EXPECT_EQ(ReadBytes(target), canvasClass);
    EXPECT_FALSE(Rewritten(target));
    EXPECT_EQ(ReadBytes(readOnly), canvasClass);
    // Write permission is given back before the scratch folder is deleted.
    SetReadOnly(readOnly, false);
}

TEST_F(PatchClassFile, PathOutsideTheJobFolderIsShownWhole) {
    // "/nowhere/" is not a prefix of the scratch path, so the log shows the path whole.
    JobFolder = "/nowhere/";
    const std::string path = Put("Plain.class", ClassFileBuilder().Build());
    LogCapture log;
    Patch(path);
    // rfind with position 0 only matches at the start, so this checks that the log begins with the
    // target line.
    EXPECT_EQ(log.Text().rfind("目标文件: " + path + "\r\n", 0), 0u);
}

}  // namespace
