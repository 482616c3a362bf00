/*
 * Drives ScreenArchiveBytes and ScreenArchive with zip images built in memory by BuildZip or
 * written to a temporary folder, then checks the verdict, the reason text and the listed entries.
 * Each table case pairs an entry list with the expected verdict and a fragment that must occur in
 * the reason; an empty fragment matches any reason, because find of an empty string returns 0. The
 * tests cover hostile names and links, sizes, entry counts that disagree with the directory, bytes
 * in front of the archive and damaged directories. The last test covers the path-based entry point
 * with a link and a missing file.
 */
#include "convert/ArchiveScreen.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "ZipFixture.h"

namespace {

// Reinterprets the string's chars as uint8_t so any byte string can be screened, including one
// with embedded NULs; the span covers exactly size() bytes and no terminator.
ArchiveScreenResult Screen(const std::string& bytes) {
    return ScreenArchiveBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Most archives below start with this entry, so each differs from a plain game by the entries
// under test; its data length also counts in the expected unpacked total further down.
const ZipFixtureEntry kManifest{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n"};

// Builds a path of depth folders, e.g. Nested(3) gives d/d/d/x.class, so the depth cases sit one
// below MAX_ENTRY_DEPTH and exactly at it.
std::string Nested(int depth) {
    std::string name;
    for (int i = 0; i < depth; ++i) name += "d/";
    return name + "x.class";
}

}  // namespace

TEST(ArchiveScreen, RefusesHostileEntriesAndAcceptsGames) {
    struct Case {
        const char* what;
        std::vector<ZipFixtureEntry> entries;
        ArchiveVerdict verdict;
        const char* reason;  // a part of the refusal
    };
    // 2 + 258 + 6 gives a 266-byte name, which must be accepted while a 4096-byte name is refused,
    // so the name limit lies between the two.
    const std::string longClass = "a/" + std::string(258, 'C') + ".class";
    // As used here, an entry lists name, data, then optionally a Unix mode (0120777 for a link), a
    // claimed size where UINT32_MAX stands for the real one, the host system, an extra field and
    // an encryption flag. The bomb claims 200 MiB + 100 MiB = 300 MiB, above the 256MB cap named
    // in its reason.
    const Case cases[] = {
        {"a plain game",
         {kManifest, {"a/B.class", "x"}, {"a/b.class", "y"}},
         ArchiveVerdict::Acceptable,
         ""},
        {"a symbolic link",
         {kManifest, {"evil", "/etc/passwd", 0120777}},
         ArchiveVerdict::Refused,
         "符号链接"},
        // The unarchiver makes links for entries from other systems too.
        {"a link from host 5",
         {kManifest, {"evil", "/etc", 0120777, UINT32_MAX, 5}},
         ArchiveVerdict::Refused,
         "符号链接"},
        {"a link from host 16",
         {kManifest, {"evil", "/etc", 0120777, UINT32_MAX, 16}},
         ArchiveVerdict::Refused,
         "符号链接"},
        {"a link from host 30",
         {kManifest, {"evil", "/etc", 0120777, UINT32_MAX, 30}},
         ArchiveVerdict::Refused,
         "符号链接"},
        {"a DOS entry",
         {kManifest, {"a.class", "x", 0, UINT32_MAX, 0}},
         ArchiveVerdict::Acceptable,
         ""},
        {"an absolute path",
         {kManifest, {"/tmp/evil.class", "x"}},
         ArchiveVerdict::Refused,
         "目录以外"},
        {"a climb out",
         {kManifest, {"a/../../evil.class", "x"}},
         ArchiveVerdict::Refused,
         "目录以外"},
        {"a backslash climb",
         {kManifest, {"..\\evil.class", "x"}},
         ArchiveVerdict::Refused,
         "目录以外"},
        {"a drive letter", {kManifest, {"C:evil.class", "x"}}, ArchiveVerdict::Refused, "目录以外"},
        {"dots inside a name",
         {kManifest, {"a/..b/c..class", "x"}},
         ArchiveVerdict::Acceptable,
         ""},
        {"a bomb",
         {kManifest, {"big.bin", "x", 0100644, 200u << 20}, {"big2.bin", "x", 0100644, 100u << 20}},
         ArchiveVerdict::Refused,
         "256MB"},
        // The unarchiver takes the name from a Unicode path field whose
        // check value fits; one that does not fit is refused all the same.
        {"a climb in a Unicode path",
         {kManifest,
          {"ok.class", "x", 0100644, UINT32_MAX, 3, UnicodePathField("ok.class", "../evil.class")}},
         ArchiveVerdict::Refused,
         "目录以外"},
        {"an absolute stale Unicode path",
         {kManifest,
          {"ok.class", "x", 0100644, UINT32_MAX, 3, UnicodePathField("other", "/etc/evil")}},
         ArchiveVerdict::Refused,
         "目录以外"},
        {"an encrypted entry",
         {kManifest, {"a.class", "x", 0100644, UINT32_MAX, 3, "", 1}},
         ArchiveVerdict::Refused,
         "加密"},
        {"a long class name", {kManifest, {longClass, "x"}}, ArchiveVerdict::Acceptable, ""},
        {"a name of 4 KB",
         {kManifest, {std::string(4096, 'n'), "x"}},
         ArchiveVerdict::Refused,
         "过长（4096字节）"},
        {"a name with a NUL",
         {kManifest, {std::string("a.class\0../../x", 15), "x"}},
         ArchiveVerdict::Refused,
         "空字符"},
        {"deep but allowed",
         {kManifest, {Nested(MAX_ENTRY_DEPTH - 1), "x"}},
         ArchiveVerdict::Acceptable,
         ""},
        {"nested too deep",
         {kManifest, {Nested(MAX_ENTRY_DEPTH), "x"}},
         ArchiveVerdict::Refused,
         "嵌套过深"},
        {"control characters shown escaped",
         {kManifest, {"\x1b]0;x\x07", "/", 0120777}},
         ArchiveVerdict::Refused,
         "\\x1B]0;x\\x07"},
    };
    // Every case is zipped afresh and screened; the entry count is compared only for accepted
    // archives, which must list every entry, manifest included.
    for (const auto& c : cases) {
        const ArchiveScreenResult r = Screen(BuildZip(c.entries));
        EXPECT_EQ(c.verdict, r.verdict) << c.what;
        // For accepted cases the empty fragment always matches; for refusals the fragment must
        // appear, and in the control-character case ESC and BEL must appear as backslash-x hex
        // text, not as raw bytes.
        EXPECT_NE(std::string::npos, r.reason.find(c.reason)) << c.what << ": " << r.reason;
        if (c.verdict == ArchiveVerdict::Acceptable) {
            EXPECT_EQ(c.entries.size(), r.entries.size()) << c.what;
        }
    }
}

TEST(ArchiveScreen, ListsEntriesUnderTheNamesTheUnarchiverUses) {
    // The second entry's Unicode path field is made for its own plain name, so the listed name
    // comes from the field. The third entry's field is made for another name, so its plain name
    // stays, and its claimed size of 1000 is listed although only three bytes are stored.
    const ArchiveScreenResult r = Screen(
        BuildZip({kManifest,
                  {"u.class", "xy", 0100644, UINT32_MAX, 3,
                   UnicodePathField("u.class", "\xE9\xAD\x94.class")},
                  {"v.class", "abc", 0100644, 1000, 3, UnicodePathField("stale", "w.class")}}));
    ASSERT_EQ(ArchiveVerdict::Acceptable, r.verdict) << r.reason;
    ASSERT_EQ(3u, r.entries.size());
    EXPECT_EQ("\xE9\xAD\x94.class", r.entries[1].name);
    EXPECT_EQ(2u, r.entries[1].size);
    EXPECT_EQ("v.class", r.entries[2].name) << "a field that does not fit the name is not used";
    EXPECT_EQ(1000u, r.entries[2].size) << "the size is the one claimed";
    // 1000 claimed + 2 for "xy" + the manifest's length: the total is summed from the listed
    // sizes, not the stored data.
    EXPECT_EQ(1000u + 2 + kManifest.data.size(), r.unpackedBytes);
}

TEST(ArchiveScreen, ScreensEveryEntryWhateverTheCountSays) {
    // The unarchiver reads headers for as long as they follow one another
    // and accepts a count that wrapped at 16 bits.
    std::vector<ZipFixtureEntry> many(65537, {"", ""});
    // Distinct names f0 to f65536 keep the entries apart; the initializer above only fixes the
    // vector's size.
    for (std::size_t i = 0; i < many.size(); ++i) many[i].name = "f" + std::to_string(i);
    EXPECT_EQ(ArchiveVerdict::Acceptable, Screen(BuildZip(many, 1)).verdict);
    // Making the final entry a link shows that the walk reaches header 65537, well past where the
    // count alone would stop.
    many.back() = {"link", "/etc", 0120777};
    EXPECT_EQ(ArchiveVerdict::Refused, Screen(BuildZip(many, 1)).verdict)
        << "the last entry is screened";

    // Three entries with a count of 1 match no 16-bit wrap, so this must be refused with a reason
    // about the count.
    const ArchiveScreenResult r = Screen(BuildZip({kManifest, {"a", "x"}, {"b", "y"}}, 1));
    EXPECT_EQ(ArchiveVerdict::Refused, r.verdict);
    EXPECT_NE(std::string::npos, r.reason.find("条目数")) << r.reason;
}

TEST(ArchiveScreen, SeesThroughBytesInFrontOfTheArchive) {
    // The unarchiver shifts every offset by what stands in front; so do we.
    const std::string zip = BuildZip({kManifest, {"com", "/tmp", 0120777}});
    // 100 zero bytes in front shift every real offset by 100; the link is found only if the screen
    // applies the same shift.
    EXPECT_EQ(ArchiveVerdict::Refused, Screen(std::string(100, '\0') + zip).verdict);
    // When nothing is found there, it tries the offset as written.
    std::string moved = zip;
    // With no comment, the end record is the last 22 bytes, so this puts 64 bytes between
    // directory and end record. The computed shift is then 64, yet the directory still sits at its
    // written offset, which only the fallback finds.
    moved.insert(moved.size() - 22, std::string(64, 'z'));  // between directory and end record
    EXPECT_EQ(ArchiveVerdict::Refused, Screen(moved).verdict);
}

TEST(ArchiveScreen, FindsNoDirectoryInDamagedOrForeignBytes) {
    // A valid one-entry archive, so each damaged form below fails only because of its damage.
    const std::string good = BuildZip({kManifest});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "this is not an archive at all, just words"},
        {"no entries", BuildZip({})},
        {"directory past the end", good.substr(40)},
        {"cut in the end record", good.substr(0, good.size() - 5)},
        // Found by fuzzing: the entries read before the cut were listed.
        {"a directory header running past the end",
         [] {
             std::string b = BuildZip({kManifest, {"a.class", "x"}});
             const std::size_t last = b.rfind("PK\x01\x02");
             // Offset 28 of a central directory header holds the low byte of the file name length;
             // 0xFF there makes the last header's name run past the directory, and the entries
             // read before it must not be listed.
             b[last + 28] = '\xFF';  // the name's length
             return b;
         }()},
        {"a damaged directory header",
         [&] {
             std::string b = good;
             // The fourth signature byte becomes 3 instead of 2, so the last central header no
             // longer carries the directory-header signature.
             b[b.rfind("PK\x01\x02") + 3] = 3;
             return b;
         }()},
    };
    // Every case must come out NotReadable with an empty entry list, never Refused and never
    // partly listed.
    for (const auto& c : cases) {
        const ArchiveScreenResult r = Screen(c.bytes);
        EXPECT_EQ(ArchiveVerdict::NotReadable, r.verdict) << c.what;
        EXPECT_TRUE(r.entries.empty()) << c.what;
    }
}

// The path-based screen refuses the hostile archive as a file, but returns NotReadable for a
// symbolic link to that same file, so a link is turned away before its content is judged; a
// missing path is NotReadable too.
TEST(ArchiveScreen, ReadsFilesButNotLinksOrGiants) {
    TempFolder temp;
    WriteZip(temp / "game.jar", {kManifest, {"evil", "/etc", 0120777}});
    EXPECT_EQ(ArchiveVerdict::Refused, ScreenArchive(temp / "game.jar").verdict);
    ASSERT_EQ(0, symlink((temp / "game.jar").c_str(), (temp / "link.jar").c_str()));
    EXPECT_EQ(ArchiveVerdict::NotReadable, ScreenArchive(temp / "link.jar").verdict);
    EXPECT_EQ(ArchiveVerdict::NotReadable, ScreenArchive(temp / "missing.jar").verdict);
}
