/*
 * Exercises the file layer against real temporary folders: wildcard matching, path normalizing,
 * bounded whole-file reads and writes, copying, moving, staging and folder handling. Many cases
 * first build an awkward layout, such as a symlink in place of a file, a FIFO, /dev/zero, a
 * 3000-level tree, or a folder renamed and replaced by a link. They then check both the call's
 * result and that nothing outside its target changed. Tests that need root to mount a small tmpfs
 * or to change owners skip those parts without it.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "SmallTmpfs.h"
#include "TempFolder.h"

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads with the standard library only, so the checks do not depend on ReadWholeFile.
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(FileSystem, MatchesWildcard) {
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"a.class", "*.class", true},   {"a.class.bak", "*.class", false},
        {".class", "*.class", true},    {"A.CLASS", "*.class", false},
        {"noext", "*.*", true},         {"x", "*", true},
        {"ab", "a?", true},             {"a", "a?", false},
        {"aXbYc", "a*b*c", true},       {"aXbY", "a*b*c", false},
        {"", "*", true},                {"abc", "", false},
    };
    for (const auto& c : cases) {
        // Matching is case-sensitive and '*' may match nothing, so ".class" fits "*.class". "*.*"
        // accepts a name with no dot, and an empty pattern matches no non-empty name.
        EXPECT_EQ(c.match, MatchesWildcard(c.name, c.pattern)) << c.name << " ~ " << c.pattern;
    }
}

TEST(FileSystem, MakeFullPath) {
    const std::string cwd = GetCurrentFolder();
    // "." and ".." are resolved in the text, a trailing '/' is kept, and ".." at the root stays
    // "/". A relative path is appended to the current folder, which GetCurrentFolder returns with
    // a trailing '/'.
    EXPECT_EQ("/a/c", MakeFullPath("/a/b/../c"));
    EXPECT_EQ("/a/b/", MakeFullPath("/a/./b/"));
    EXPECT_EQ("/", MakeFullPath("/.."));
    EXPECT_EQ(cwd + "x", MakeFullPath("x"));
}

TEST(FileSystem, WritesNeverGoThroughLinks) {
    TempFolder temp;
    const std::string target = temp / "target";
    std::ofstream(target) << "original";
    const std::string link = temp / "link";
    ASSERT_EQ(0, symlink(target.c_str(), link.c_str()));

    // Writing through, copying onto and reading through a symlink are all refused, so the target
    // keeps "original".
    EXPECT_FALSE(WriteWholeFile(link, "evil", 4));
    EXPECT_FALSE(CopyFileTo(target, link, false));
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(ReadWholeFile(link, data));
    EXPECT_EQ("original", Slurp(target));
    EXPECT_EQ(EntryKind::Symlink, GetEntryKind(link));
    // DeleteFileAt removes the link itself and leaves the file it points to untouched.
    EXPECT_TRUE(DeleteFileAt(link));
    EXPECT_EQ("original", Slurp(target));
}

TEST(FileSystem, ReadWriteMoveCopy) {
    TempFolder temp;
    const std::string a = temp / "a";
    ASSERT_TRUE(WriteWholeFile(a, "hello", 5));
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(ReadWholeFile(a, data));
    EXPECT_EQ(5u, data.size());
    // The third argument is an upper size bound, so a 5-byte file read with bound 4 fails.
    EXPECT_FALSE(ReadWholeFile(a, data, 4)) << "larger than the bound";
    EXPECT_FALSE(ReadWholeFile(temp.Path(), data)) << "a folder is no file";
    EXPECT_EQ(5, FileSize(a));

    const std::string b = temp / "b";
    ASSERT_TRUE(WriteWholeFile(b, "old", 3));
    // With the last argument true, copying onto an existing file is refused. MoveFileReplace then
    // overwrites that file and removes its source.
    EXPECT_FALSE(CopyFileTo(a, b, true));
    ASSERT_TRUE(MoveFileReplace(a, b));
    EXPECT_EQ("hello", Slurp(b));
    EXPECT_FALSE(PathExists(a));

    ASSERT_TRUE(ReplaceFileContents(b, "new", 3));
    EXPECT_EQ("new", Slurp(b));
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(temp.Path(), "*", entries));
    // After ReplaceFileContents only b remains, so no temporary file was left in the folder.
    EXPECT_EQ(1u, entries.size()) << "no temporary file left behind";
}

TEST(FileSystem, ReadOnlyAttribute) {
    TempFolder temp;
    const std::string f = temp / "f";
    ASSERT_TRUE(WriteWholeFile(f, "x", 1));
    EXPECT_FALSE(IsReadOnly(f));
    ASSERT_TRUE(SetReadOnly(f, true));
    EXPECT_TRUE(IsReadOnly(f));
    ASSERT_TRUE(SetReadOnly(f, false));
    EXPECT_FALSE(IsReadOnly(f));
}

TEST(FileSystem, PrivateFolderRefusesWhatIsNotOurs) {
    TempFolder temp;
    const std::string mine = temp / "mine";
    ASSERT_TRUE(CreatePrivateFolder(mine));
    struct stat st;
    ASSERT_EQ(0, lstat(mine.c_str(), &st));
    // The folder must get mode 0700; lstat is used so that a link would be seen as a link.
    EXPECT_EQ(0700u, st.st_mode & 0777);

    const std::string file = temp / "file";
    std::ofstream(file) << "x";
    EXPECT_FALSE(CreatePrivateFolder(file));

    const std::string link = temp / "link";
    ASSERT_EQ(0, symlink(mine.c_str(), link.c_str()));
    // An existing file, and a symlink even to our own private folder, are both refused.
    EXPECT_FALSE(CreatePrivateFolder(link));

    if (geteuid() == 0) {
        const std::string foreign = temp / "foreign";
        ASSERT_EQ(0, mkdir(foreign.c_str(), 0777));
        ASSERT_EQ(0, chown(foreign.c_str(), 65534, 65534));
        EXPECT_FALSE(CreatePrivateFolder(foreign)) << "owned by another user";
    }
}

TEST(FileSystem, RemovesAndMeasuresTreesOfAnyDepth) {
    // Deeper than any descriptor limit or recursion would allow.
    TempFolder temp;
    const std::string root = temp / "deep";
    ASSERT_EQ(0, mkdir(root.c_str(), 0755));
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    // Each level is created and opened relative to the previous descriptor, which is closed at
    // once. This way only one descriptor stays open and no single path string ever spans all 3000
    // levels.
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(0, mkdirat(fd, "d", 0755));
        const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
    }
    const int file = openat(fd, "leftover.class", O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(5, write(file, "12345", 5));
    close(file);
    close(fd);
    EXPECT_GE(FolderTreeSize(root), 5u);
    // With a bound of 1000, the count may overshoot by at most 4096 before it stops.
    EXPECT_LE(FolderTreeSize(root, 1000), 1000u + 4096) << "counting stops past the bound";
    EXPECT_TRUE(RemoveFolderTree(root));
    EXPECT_FALSE(PathExists(root));
}

TEST(FileSystem, StagedFilesReplaceTheOldOnesWholeOrNotAtAll) {
    TempFolder temp;
    const std::string target = temp / "game_new.jar";
    std::ofstream(target) << "old";
    const std::string packed = temp / "packed";
    std::ofstream(packed) << "new archive";
    // StageFileBeside moves the packed file next to the target under another name and returns that
    // name. The target itself changes only when CommitStagedFile puts the staged file in its
    // place.
    const std::string staged = StageFileBeside(packed, target);
    ASSERT_FALSE(staged.empty());
    EXPECT_EQ("old", Slurp(target)) << "nothing changes before the commit";
    EXPECT_FALSE(PathExists(packed));
    ASSERT_TRUE(CommitStagedFile(staged, target));
    EXPECT_EQ("new archive", Slurp(target));

    // Across file systems, and onto a full one: the old file stays whole.
    SmallTmpfs small(64 << 10);
    if (!small.Mounted()) GTEST_SKIP() << "needs root to mount a small file system";
    const std::string output = small.Path() + "game_new.jar";
    std::ofstream(output) << "previous good output";
    std::ofstream(packed) << std::string(16 << 10, 'p');
    // The small tmpfs is a separate file system, so a plain rename from the temporary folder
    // cannot reach it; a 16 KiB file still fits in 64 KiB.
    const std::string across = StageFileBeside(packed, output);
    ASSERT_FALSE(across.empty());
    ASSERT_TRUE(CommitStagedFile(across, output));
    EXPECT_EQ(std::string(16 << 10, 'p'), Slurp(output));
    std::ofstream(packed) << std::string(200 << 10, 'q');
    // 200 KiB cannot fit in 64 KiB. Staging therefore fails with an empty name and leaves the old
    // output, the source and the folder listing as they were.
    EXPECT_TRUE(StageFileBeside(packed, output).empty()) << "the disk is full";
    EXPECT_EQ(std::string(16 << 10, 'p'), Slurp(output));
    EXPECT_TRUE(PathExists(packed)) << "a failed stage keeps its source";
    std::vector<FolderEntry> left;
    ASSERT_TRUE(ListFolder(small.Path(), "*", left));
    EXPECT_EQ(1u, left.size()) << "no temporary file is left behind";
    // A direct replacement too large for the disk must fail without cutting down the existing 16
    // KiB output.
    EXPECT_FALSE(ReplaceFileContents(output, std::string(200 << 10, 'r').data(), 200 << 10));
    EXPECT_EQ(std::string(16 << 10, 'p'), Slurp(output));
}

TEST(FileSystem, CopiesOfUserFilesAreBoundedAndNeverWait) {
    TempFolder temp;
    const std::string fifo = temp / "pipe.jar";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    const std::string zero = temp / "zero.jar";
    ASSERT_EQ(0, symlink("/dev/zero", zero.c_str()));
    const std::string big = temp / "big.jar";
    std::ofstream(big) << std::string(5000, 'b');
    const std::string small = temp / "small.jar";
    std::ofstream(small) << "pk";
    const struct {
        std::string from;
        CopyOutcome outcome;
    } cases[] = {
        {fifo, CopyOutcome::SourceUnreadable},  // would block forever on open
        {zero, CopyOutcome::SourceUnreadable},  // never ends
        {big, CopyOutcome::TooLarge},
        {small, CopyOutcome::Copied},
        {temp / "missing.jar", CopyOutcome::SourceUnreadable},
    };
    for (const auto& c : cases) {
        const std::string to = temp / "copy";
        // The bound is 4096 bytes. The 5000-byte file is TooLarge, the FIFO and the endless
        // /dev/zero link are SourceUnreadable, and every outcome other than Copied must leave no
        // file at the target.
        EXPECT_EQ(c.outcome, CopyUserFile(c.from, to, 4096)) << c.from;
        EXPECT_EQ(c.outcome == CopyOutcome::Copied, PathExists(to))
            << "a failed copy leaves nothing";
        DeleteFileAt(to);
    }
    SmallTmpfs full(16 << 10);
    if (!full.Mounted()) GTEST_SKIP() << "needs root to mount a small file system";
    std::ofstream(big) << std::string(64 << 10, 'b');
    // A 64 KiB file under a 1 MiB bound passes the size check but cannot fit in 16 KiB, so the
    // result is TargetFull with no partial copy left.
    EXPECT_EQ(CopyOutcome::TargetFull, CopyUserFile(big, full.Path() + "copy", 1 << 20));
    EXPECT_FALSE(PathExists(full.Path() + "copy"));
}

TEST(FileSystem, APinnedFolderOutlivesSwapsAndOnlyItIsEmptied) {
    TempFolder temp;
    const std::string work = temp / "Tarnlock";
    ASSERT_TRUE(CreatePrivateFolder(work));
    // PathCanBeSwapped looks at the folder above the path. If only we can write to it the answer
    // is false; if anyone can, it is true; with the sticky bit it is false again, because others
    // cannot rename our entry.
    EXPECT_FALSE(PathCanBeSwapped(work)) << "inside a folder only we may change";
    chmod(temp.Path().c_str(), 0777);
    EXPECT_TRUE(PathCanBeSwapped(work)) << "anyone may rename what is in the folder above";
    chmod(temp.Path().c_str(), 01777);
    EXPECT_FALSE(PathCanBeSwapped(work)) << "a sticky folder protects our own entry";

    // PinFolder returns a path that keeps leading to this folder even after the folder is moved;
    // an empty string means the folder could not be pinned.
    const std::string pinned = PinFolder(work);
    ASSERT_FALSE(pinned.empty());
    std::ofstream(pinned + "unpacked.class") << "x";
    // Someone moves the folder away and puts a link to another in its place.
    ASSERT_EQ(0, rename(work.c_str(), (temp / "moved").c_str()));
    TempFolder outside;
    std::ofstream(outside / "precious") << "keep";
    ASSERT_EQ(0, symlink(outside.Path().c_str(), work.c_str()));
    EXPECT_TRUE(PathExists(pinned + "unpacked.class")) << "the pinned path leads to the moved folder";
    // The plain name is now a link to another folder, and EmptyPinnedFolder refuses any path that
    // PinFolder did not return.
    EXPECT_FALSE(EmptyPinnedFolder(work + "/")) << "only a pinned path is followed";
    EXPECT_TRUE(EmptyPinnedFolder(pinned));
    // Emptying through the pinned path clears the moved folder and leaves the file in the
    // linked-to folder alone.
    EXPECT_FALSE(PathExists(temp / "moved/unpacked.class"));
    EXPECT_TRUE(PathExists(outside / "precious"));
    UnpinFolder(pinned);
    // After UnpinFolder the name is a symlink, which PinFolder never accepts.
    EXPECT_TRUE(PinFolder(work).empty()) << "a link is never pinned";
}
