#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "TempFolder.h"

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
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
        EXPECT_EQ(c.match, MatchesWildcard(c.name, c.pattern)) << c.name << " ~ " << c.pattern;
    }
}

TEST(FileSystem, MakeFullPath) {
    const std::string cwd = GetCurrentFolder();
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

    EXPECT_FALSE(WriteWholeFile(link, "evil", 4));
    EXPECT_FALSE(CopyFileTo(target, link, false));
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(ReadWholeFile(link, data));
    EXPECT_EQ("original", Slurp(target));
    EXPECT_EQ(EntryKind::Symlink, GetEntryKind(link));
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
    EXPECT_FALSE(ReadWholeFile(a, data, 4)) << "larger than the bound";
    EXPECT_FALSE(ReadWholeFile(temp.Path(), data)) << "a folder is no file";
    EXPECT_EQ(5, FileSize(a));

    const std::string b = temp / "b";
    ASSERT_TRUE(WriteWholeFile(b, "old", 3));
    EXPECT_FALSE(CopyFileTo(a, b, true));
    ASSERT_TRUE(MoveFileReplace(a, b));
    EXPECT_EQ("hello", Slurp(b));
    EXPECT_FALSE(PathExists(a));

    ASSERT_TRUE(ReplaceFileContents(b, "new", 3));
    EXPECT_EQ("new", Slurp(b));
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(temp.Path(), "*", entries));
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
    EXPECT_EQ(0700u, st.st_mode & 0777);

    const std::string file = temp / "file";
    std::ofstream(file) << "x";
    EXPECT_FALSE(CreatePrivateFolder(file));

    const std::string link = temp / "link";
    ASSERT_EQ(0, symlink(mine.c_str(), link.c_str()));
    EXPECT_FALSE(CreatePrivateFolder(link));

    if (geteuid() == 0) {
        const std::string foreign = temp / "foreign";
        ASSERT_EQ(0, mkdir(foreign.c_str(), 0777));
        ASSERT_EQ(0, chown(foreign.c_str(), 65534, 65534));
        EXPECT_FALSE(CreatePrivateFolder(foreign)) << "owned by another user";
    }
}
