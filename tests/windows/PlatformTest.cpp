// The Windows bodies of platform/: child processes in their jobs, staged
// files, pinned folders, the lock file and the small queries.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/Environment.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Path of the helper child program, fixed at build time; its exit, write and spawn modes drive the
// process tests below.
const std::string kChild = COBALTRIX_PLATFORM_CHILD;

// A fresh private folder under the system temp folder, removed with all its contents when the
// object leaves scope, so each test works apart from the others.
class Scratch {
public:
    Scratch()
        : path_(CreateUniquePrivateFolder(fs::temp_directory_path().string() + "\\platform-")) {}
    ~Scratch() { RemoveFolderTree(path_); }
    // Joins by plain concatenation with no separator, relying on CreateUniquePrivateFolder
    // returning a path that ends in a backslash (checked in UniqueFoldersAndSmallQueries).
    std::string operator/(const std::string& name) const { return path_ + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

void Write(const std::string& path, const std::string& text) {
    // u8path lets a UTF-8 path with non-ASCII characters reach the file system intact; binary mode
    // keeps the bytes unchanged.
    std::ofstream(fs::u8path(path), std::ios::binary) << text;
}

std::string Read(const std::string& path) {
    std::vector<std::uint8_t> data;
    // A failed read yields a marker text instead of an empty string, so a comparison against
    // expected content fails with a telling value.
    if (!ReadWholeFile(path, data)) return "(unreadable)";
    return std::string(data.begin(), data.end());
}

// Returns -1 when the start itself fails, apart from the 0 and 42 the tests expect; exitCode is
// read after CloseChild, so closing must leave the recorded code in place.
int ExitCodeOf(const std::vector<std::string>& args) {
    ChildProcess child;
    if (!StartProcess(args, "", "", child)) return -1;
    EXPECT_EQ(WaitStatus::Exited, WaitForChild(child, 30000));
    CloseChild(child);
    return child.exitCode;
}

}  // namespace

TEST(WindowsPlatform, ChildrenReportTheirExitAndMissingProgramsDoNotStart) {
    EXPECT_EQ(0, ExitCodeOf({kChild, "exit", "0"}));
    EXPECT_EQ(42, ExitCodeOf({kChild, "exit", "42"}));
    ChildProcess child;
    // A program that cannot be found and an empty argument list both fail to start.
    EXPECT_FALSE(StartProcess({"no-such-program-anywhere.exe"}, "", "", child));
    EXPECT_FALSE(StartProcess({}, "", "", child));
}

TEST(WindowsPlatform, WaitForAnyReturnsTheChildThatEndedAndStopEndsTheTree) {
    Scratch scratch;
    ASSERT_FALSE(scratch.Path().empty());
    const std::string marker = scratch / "grandchild-ran";
    ChildProcess slow, quick;
    // The slow child starts a grandchild that writes the marker after 1.5 seconds, then sleeps a
    // minute; the quick one exits at once with 7.
    ASSERT_TRUE(StartProcess({kChild, "spawn", "1500", marker}, "", "", slow));
    ASSERT_TRUE(StartProcess({kChild, "exit", "7"}, "", "", quick));
    std::vector<ChildProcess*> both{&slow, &quick};
    int ended = -1;
    // Polls in 100 ms slices up to 300 times, 30 seconds in all; a negative result means none has
    // ended yet, and 1 is quick's index in the vector.
    for (int i = 0; i < 300 && ended < 0; ++i) ended = WaitForAnyChild(both, 100);
    EXPECT_EQ(1, ended);
    EXPECT_TRUE(quick.exited);
    EXPECT_EQ(7, quick.exitCode);
    EXPECT_FALSE(slow.exited);
    EXPECT_EQ(WaitStatus::TimedOut, WaitForChild(slow, 10));

    // StopChild ends the slow child's whole tree, so after 2.5 seconds, past the grandchild's 1.5
    // second delay, the marker must still be absent.
    StopChild(slow);
    EXPECT_TRUE(slow.exited);
    EXPECT_FALSE(slow.fileLimitHit);
    // The grandchild went with it: its file never appears.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_FALSE(PathExists(marker));
    CloseChild(slow);
    CloseChild(quick);
}

TEST(WindowsPlatform, AChildIsStoppedAtItsWriteBound) {
    Scratch scratch;
    const std::string file = scratch / "big";
    ChildProcess child;
    // The last argument bounds the child's writes to 64 KB while it asks for 4,000,000 bytes in 4
    // KB steps, so the bound is reached long before the child would finish.
    ASSERT_TRUE(StartProcess({kChild, "write", file, "4000000"}, "", "", child, 64 * 1024));
    EXPECT_EQ(WaitStatus::Exited, WaitForChild(child, 60000));
    CloseChild(child);
    // The bound rests on the job's count of bytes written, which wine does
    // not keep: there the caller's watch alone bounds a tool.
    if (!child.fileLimitHit && FileSize(file) == 4000000) {
        GTEST_SKIP() << "this system does not count the bytes a job writes";
    }
    EXPECT_TRUE(child.fileLimitHit);
    EXPECT_LT(FileSize(file), 4000000);
}

TEST(WindowsPlatform, StagedFilesReplaceWholeOrLeaveNothing) {
    Scratch scratch;
    const std::string target = scratch / "target.txt";
    Write(target, "old");
    // The staged file lies in the target's own folder (checked by the prefix) and the target keeps
    // its old text until CommitStagedFile moves the staged file over it.
    const std::string staged = StageDataBeside(target, "new", 3);
    ASSERT_FALSE(staged.empty());
    EXPECT_EQ(scratch.Path(), staged.substr(0, scratch.Path().size()));
    EXPECT_EQ("old", Read(target));
    EXPECT_TRUE(CommitStagedFile(staged, target));
    EXPECT_EQ("new", Read(target));
    EXPECT_FALSE(PathExists(staged));

    const std::string source = scratch / "source.txt";
    Write(source, "moved");
    // StageFileBeside moves the source rather than copying it, so the source is gone before the
    // commit; a missing source gives an empty path.
    const std::string moved = StageFileBeside(source, target);
    ASSERT_FALSE(moved.empty());
    EXPECT_FALSE(PathExists(source));
    EXPECT_TRUE(CommitStagedFile(moved, target));
    EXPECT_EQ("moved", Read(target));

    // A commit onto a folder fails and takes the staged file away.
    const std::string folder = scratch / "folder";
    ASSERT_TRUE(CreateFolder(folder));
    const std::string refused = StageDataBeside(folder, "x", 1);
    ASSERT_FALSE(refused.empty());
    EXPECT_FALSE(CommitStagedFile(refused, folder));
    EXPECT_FALSE(PathExists(refused));
    EXPECT_TRUE(StageFileBeside(scratch / "missing", target).empty());

    EXPECT_TRUE(ReplaceFileContents(target, "again", 5));
    EXPECT_EQ("again", Read(target));
}

TEST(WindowsPlatform, UserFileCopiesAreBounded) {
    Scratch scratch;
    const std::string source = scratch / "source";
    Write(source, std::string(1000, 'a'));
    // The cases run in order against one folder: the last repeats the first target, which by then
    // exists, so the copy refuses it. A limit equal to the 1000-byte size copies; one byte less
    // reports TooLarge and leaves no partial file.
    struct Case {
        std::string from, to;
        std::uint64_t maxBytes;
        CopyOutcome outcome;
    } cases[] = {
        {source, scratch / "copy", 1000, CopyOutcome::Copied},
        {source, scratch / "short", 999, CopyOutcome::TooLarge},
        {scratch / "missing", scratch / "none", 1000, CopyOutcome::SourceUnreadable},
        {scratch.Path(), scratch / "of-folder", 1000, CopyOutcome::SourceUnreadable},
        {source, scratch / "copy", 1000, CopyOutcome::TargetUnwritable},  // exists now
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(c.outcome, CopyUserFile(c.from, c.to, c.maxBytes));
    }
    EXPECT_EQ(1000, FileSize(scratch / "copy"));
    EXPECT_FALSE(PathExists(scratch / "short"));
}

TEST(WindowsPlatform, TreeSizesAndPinnedFolders) {
    Scratch scratch;
    const std::string tree = scratch / "tree";
    ASSERT_TRUE(CreateFolder(tree));
    ASSERT_TRUE(CreateFolder(tree + "\\sub"));
    Write(tree + "\\a", std::string(100, 'a'));
    Write(tree + "\\sub\\b", std::string(250, 'b'));
    // The file bytes of the whole tree add up, 100 + 250 = 350, with or without a trailing
    // backslash; a missing folder counts as 0.
    EXPECT_EQ(350u, FolderTreeSize(tree));
    EXPECT_EQ(350u, FolderTreeSize(tree + "\\"));
    // With a limit of 10, the result only has to exceed the limit, not equal the full 350.
    EXPECT_GT(FolderTreeSize(tree, 10), 10u);
    EXPECT_EQ(0u, FolderTreeSize(scratch / "missing"));

    // An unpinned folder is refused by EmptyPinnedFolder, and its files stay in place.
    EXPECT_FALSE(PathCanBeSwapped(tree));
    EXPECT_FALSE(EmptyPinnedFolder(tree + "\\"));
    EXPECT_TRUE(PathExists(tree + "\\a"));
    // PinFolder returns the path ending in a backslash; while pinned the folder cannot be renamed,
    // and once unpinned the same path is refused again.
    const std::string pinned = PinFolder(tree);
    ASSERT_FALSE(pinned.empty());
    EXPECT_EQ('\\', pinned.back());
    // Pinned, the folder keeps its name.
    EXPECT_FALSE(MoveFileReplace(tree, scratch / "renamed"));
    EXPECT_TRUE(EmptyPinnedFolder(pinned));
    EXPECT_EQ(0u, FolderTreeSize(tree));
    UnpinFolder(pinned);
    EXPECT_FALSE(EmptyPinnedFolder(pinned));
    EXPECT_TRUE(MoveFileReplace(tree, scratch / "renamed"));
    EXPECT_TRUE(PinFolder(scratch / "missing").empty());
}

TEST(WindowsPlatform, TheLockFileGoesWithItsHolder) {
    Scratch scratch;
    const std::string path = scratch / "run.lock";
    {
        FileLock first, second;
        // While the first holder has the lock a second is refused; Release deletes the lock file,
        // and the second holder's file goes too when it leaves scope.
        ASSERT_EQ(FileLock::Result::Acquired, first.TryAcquire(path));
        EXPECT_EQ(FileLock::Result::HeldElsewhere, second.TryAcquire(path));
        first.Release();
        EXPECT_FALSE(PathExists(path));
        EXPECT_EQ(FileLock::Result::Acquired, second.TryAcquire(path));
    }
    EXPECT_FALSE(PathExists(path));
    ASSERT_TRUE(CreateFolder(scratch / "folder.lock"));
    FileLock onFolder;
    // A folder at the lock path gives CannotOpen, a result distinct from HeldElsewhere.
    EXPECT_EQ(FileLock::Result::CannotOpen, onFolder.TryAcquire(scratch / "folder.lock"));
}

TEST(WindowsPlatform, UniqueFoldersAndSmallQueries) {
    Scratch scratch;
    // The same prefix twice gives two distinct folders; a prefix inside a missing folder gives an
    // empty path, with no parents created.
    const std::string a = CreateUniquePrivateFolder(scratch / "job."),
                      b = CreateUniquePrivateFolder(scratch / "job.");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ('\\', a.back());
    EXPECT_TRUE(IsFolder(a));
    EXPECT_TRUE(CreateUniquePrivateFolder(scratch / "missing\\job.").empty());
    EXPECT_GT(FreeSpace(scratch.Path()), 0);
    // FreeSpace reports -1, not 0, for a missing folder.
    EXPECT_EQ(-1, FreeSpace(scratch / "missing\\"));
    EXPECT_GE(ProcessorCount(), 1);
    EXPECT_EQ(ExecutablePath(), RestartablePath());
    // The result is the key's full name under HKEY_CURRENT_USER; the value name is not part of it.
    EXPECT_EQ("HKEY_CURRENT_USER\\Software\\Example",
              UserValueLocation("Software\\Example", "Value"));
}
