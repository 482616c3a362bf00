/*
 * Checks FolderWalker through a subclass that records each callback as text. SetRoot makes the
 * root the current folder, resolves relative paths, and keeps the old root when the folder is
 * missing. Walk reports the root, its matching files, then each sub-folder depth first; it skips
 * links and returns false once OnFile does. DeleteTree removes a tree and its links but not their
 * targets, returning false when the folder is missing or something stays. The fixture restores the
 * current folder because SetRoot changes it.
 */
#include "convert/FolderWalker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/FileSystem.h"

namespace {

void Touch(const std::string& path) { std::ofstream(path) << "x"; }
void MakeFolder(const std::string& path) { ASSERT_EQ(0, mkdir(path.c_str(), 0755)) << path; }

// Records every callback as a line, relative to the root.
class RecordingWalker : public FolderWalker {
public:
    // stopAfter_ drops by one per file, and OnFile returns false when it reaches zero. With 1 the
    // walk stops at the first file; the default -1 goes -2, -3 and never stops it.
    explicit RecordingWalker(int stopAfter = -1) : stopAfter_(stopAfter) {}
    bool OnFile(const std::string& path) override {
        // Paths are cut by the root's length, so the root shows as an empty name ("folder
        // (root)") and a sub-folder as "x/".
        events.push_back("file " + path.substr(Root().size()));
        return --stopAfter_ != 0;
    }
    void OnFolder(const std::string& path, const std::string& parent) override {
        // An empty parent marks the call for the root.
        events.push_back("folder " + path.substr(Root().size()) + (parent.empty() ? " (root)" : ""));
    }
    std::vector<std::string> events;

private:
    int stopAfter_;
};

class FolderWalkerTest : public ::testing::Test {
protected:
    void SetUp() override { saved = GetCurrentFolder(); }
    void TearDown() override { SetCurrentFolder(saved); }
    std::string saved;
    TempFolder temp;
};

}  // namespace

// Only *.class names match, and d.class is a folder, so b.class is the root's only file and comes
// right after the root's folder call.
TEST_F(FolderWalkerTest, FilesFirstThenEachSubFolderDepthFirst) {
    Touch(temp / "b.class");
    Touch(temp / "a.txt");
    MakeFolder(temp / "x");
    MakeFolder(temp / "y");
    Touch(temp / "x/c.class");
    MakeFolder(temp / "d.class");  // a folder with a class file's name is no file

    RecordingWalker walker;
    ASSERT_TRUE(walker.SetRoot(temp.Path()));
    EXPECT_EQ(temp.Path(), GetCurrentFolder());
    ASSERT_TRUE(walker.Walk("*.class"));

    const auto& e = walker.events;
    ASSERT_GE(e.size(), 6u);
    EXPECT_EQ("folder  (root)", e[0]);
    EXPECT_EQ("file b.class", e[1]);
    // Sub-folders come in file-system order; x's file lies between x and the next folder.
    const auto pos = [&](const std::string& s) { return std::find(e.begin(), e.end(), s) - e.begin(); };
    EXPECT_EQ(pos("folder x/") + 1, pos("file x/c.class"));
    EXPECT_LT(pos("folder y/"), static_cast<long>(e.size()));
    EXPECT_EQ(static_cast<long>(e.size()), pos("file d.class"));
    EXPECT_EQ(static_cast<long>(e.size()), pos("file a.txt"));
}

TEST_F(FolderWalkerTest, FalseFromOnFileStopsEverything) {
    Touch(temp / "a.class");
    Touch(temp / "b.class");
    MakeFolder(temp / "x");
    // With 1, the first file ends the walk, so folder x is never reported.
    RecordingWalker walker(1);
    ASSERT_TRUE(walker.SetRoot(temp.Path()));
    EXPECT_FALSE(walker.Walk("*.class"));
    EXPECT_EQ(2u, walker.events.size()) << "the root's folder call and one file";
}

// sub/out and sub/loop link to folders, the loop back to the root itself, and l.class links to a
// file; none of them is reported or entered.
TEST_F(FolderWalkerTest, LinksAreNeitherFilesNorFolders) {
    TempFolder outside;
    Touch(outside / "secret.class");
    MakeFolder(temp / "sub");
    ASSERT_EQ(0, symlink(outside.Path().c_str(), (temp / "sub/out").c_str()));
    ASSERT_EQ(0, symlink(temp.Path().c_str(), (temp / "sub/loop").c_str()));
    ASSERT_EQ(0, symlink((outside / "secret.class").c_str(), (temp / "l.class").c_str()));

    RecordingWalker walker;
    ASSERT_TRUE(walker.SetRoot(temp.Path()));
    ASSERT_TRUE(walker.Walk("*.class"));
    EXPECT_EQ((std::vector<std::string>{"folder  (root)", "folder sub/"}), walker.events);
}

// A new walker's root is the current folder. "r" resolves against it and gains a trailing '/', and
// a failed SetRoot leaves the root as it was.
TEST_F(FolderWalkerTest, SetRootResolvesRelativePathsAndRefusesMissingOnes) {
    MakeFolder(temp / "r");
    ASSERT_TRUE(SetCurrentFolder(temp.Path()));
    FolderWalker walker;
    EXPECT_EQ(temp.Path(), walker.Root());
    ASSERT_TRUE(walker.SetRoot("r"));
    EXPECT_EQ(temp / "r/", walker.Root());
    EXPECT_FALSE(walker.SetRoot(temp / "missing"));
    EXPECT_EQ(temp / "r/", walker.Root());
}

TEST_F(FolderWalkerTest, DeleteTreeRemovesLinksNotTheirTargets) {
    TempFolder outside;
    Touch(outside / "keep.txt");
    const std::string tree = temp / "tree";
    MakeFolder(tree);
    MakeFolder(tree + "/a");
    Touch(tree + "/a/f.class");
    ASSERT_EQ(0, symlink(outside.Path().c_str(), (tree + "/a/link").c_str()));

    EXPECT_TRUE(DeleteTree(tree + "/"));
    EXPECT_FALSE(PathExists(tree));
    EXPECT_TRUE(PathExists(outside / "keep.txt"));
    EXPECT_FALSE(DeleteTree(temp / "missing")) << "a missing folder changes nothing";
}

TEST_F(FolderWalkerTest, DeleteTreeKeepsWhatItCannotRemove) {
    // Root ignores the folder's permissions, so the failure this test needs would not happen.
    if (geteuid() == 0) GTEST_SKIP() << "root may delete anything";
    const std::string tree = temp / "tree";
    MakeFolder(tree);
    MakeFolder(tree + "/locked");
    Touch(tree + "/locked/f");
    // Without write permission on locked, its file cannot be unlinked, so DeleteTree must report
    // failure and leave it in place.
    chmod((tree + "/locked").c_str(), 0555);
    EXPECT_FALSE(DeleteTree(tree));
    EXPECT_TRUE(PathExists(tree + "/locked/f"));
    // Write permission comes back so TempFolder can remove the tree afterwards.
    chmod((tree + "/locked").c_str(), 0755);
}
