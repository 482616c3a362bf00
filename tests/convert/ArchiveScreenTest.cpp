#include "convert/ArchiveScreen.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "ZipFixture.h"

TEST(ArchiveScreen, RefusesHostileEntriesAndAcceptsGames) {
    struct Case {
        const char* what;
        std::vector<ZipFixtureEntry> entries;
        ArchiveVerdict verdict;
    };
    const ZipFixtureEntry manifest{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n"};
    const Case cases[] = {
        {"a plain game", {manifest, {"a/B.class", "x"}, {"a/b.class", "y"}}, ArchiveVerdict::Acceptable},
        {"a symbolic link", {manifest, {"evil", "/etc/passwd", 0120777}}, ArchiveVerdict::Refused},
        // The unarchiver makes links for entries from other systems too.
        {"a link from host 5", {manifest, {"evil", "/etc", 0120777, UINT32_MAX, 5}}, ArchiveVerdict::Refused},
        {"a link from host 16", {manifest, {"evil", "/etc", 0120777, UINT32_MAX, 16}}, ArchiveVerdict::Refused},
        {"a link from host 30", {manifest, {"evil", "/etc", 0120777, UINT32_MAX, 30}}, ArchiveVerdict::Refused},
        {"a DOS entry", {manifest, {"a.class", "x", 0, UINT32_MAX, 0}}, ArchiveVerdict::Acceptable},
        {"an absolute path", {manifest, {"/tmp/evil.class", "x"}}, ArchiveVerdict::Refused},
        {"a climb out", {manifest, {"a/../../evil.class", "x"}}, ArchiveVerdict::Refused},
        {"a backslash climb", {manifest, {"..\\evil.class", "x"}}, ArchiveVerdict::Refused},
        {"a drive letter", {manifest, {"C:evil.class", "x"}}, ArchiveVerdict::Refused},
        {"dots inside a name", {manifest, {"a/..b/c..class", "x"}}, ArchiveVerdict::Acceptable},
        {"a bomb", {manifest, {"big.bin", "x", 0100644, 200u << 20}, {"big2.bin", "x", 0100644, 100u << 20}},
         ArchiveVerdict::Refused},
    };
    TempFolder temp;
    for (const auto& c : cases) {
        const std::string path = temp / "game.jar";
        WriteZip(path, c.entries);
        const ArchiveScreenResult r = ScreenArchive(path);
        EXPECT_EQ(c.verdict, r.verdict) << c.what;
        if (c.verdict == ArchiveVerdict::Refused) EXPECT_FALSE(r.reason.empty()) << c.what;
    }
}

TEST(ArchiveScreen, SeesThroughBytesInFrontOfTheArchive) {
    // The unarchiver shifts every offset by what stands in front; so do we.
    TempFolder temp;
    const std::string path = temp / "pre.jar";
    std::ofstream(path, std::ios::binary)
        << std::string(100, '\0')
        << BuildZip({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n"}, {"com", "/tmp", 0120777}});
    EXPECT_EQ(ArchiveVerdict::Refused, ScreenArchive(path).verdict);
}

TEST(ArchiveScreen, LeavesUnreadableFilesToTheUnarchiver) {
    TempFolder temp;
    const std::string good = BuildZip({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n"}});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not an archive at all, just words"},
        {"directory past the end", good.substr(40)},
        {"cut in the end record", good.substr(0, good.size() - 5)},
    };
    for (const auto& c : cases) {
        const std::string path = temp / "x.jar";
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_EQ(ArchiveVerdict::NotReadable, ScreenArchive(path).verdict) << c.what;
    }
    EXPECT_EQ(ArchiveVerdict::NotReadable, ScreenArchive(temp / "missing.jar").verdict);
}
