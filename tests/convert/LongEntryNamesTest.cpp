// Stand-in names for entries that would not come back from the job folder
// as they are, given in the archive itself: which names need one, which
// stand-in each gets, and that the real unarchiver then unpacks every
// entry, stand-ins included.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ZipFixture.h"
#include "convert/LongEntryNames.h"
#include "tools/ArchiveReaders.h"

namespace {

const std::string kLong(258, 'O');  // one name longer than a file system holds

// One row holds the entry names, job-folder length and packer setting passed to GiveStandIns, and
// what must come of them. ignoreCase comes last with a default, so rows where case counts can omit
// it.
struct StandInCase {
    const char* what;
    std::vector<std::string> names;  // the archive's entries, in order
    std::size_t folderLength;        // of the job folder's path
    bool packerTakesMap;
    EntryNameMap map;                   // expected
    std::vector<std::string> unpacked;  // what unzip then makes, sorted
    std::string refusal;                // expected to contain this; empty: none
    bool ignoreCase = false;            // the file system's
};

TEST(LongEntryNames, StandInsThatTheUnarchiverUnpacks) {
    std::string longPath;
    // Sixty "p/" make 120 bytes, and "c.class" brings the name to 127. With the 3980-byte job
    // folder, the total of 4107 is what this row treats as too long.
    for (int i = 0; i < 60; ++i) longPath += "p/";
    const StandInCase cases[] = {
        {"short names stay", {"a.class", "b/c.png"}, 40, true, {}, {"a.class", "b/c.png"}, ""},
        {"a long class keeps its folder and extension",
         {"g/" + kLong + ".class"},
         40,
         true,
         {{"g/Tarnlock_long_1.class", "g/" + kLong + ".class"}},
         {"g/Tarnlock_long_1.class"},
         ""},
        {"a stand-in never meets a name of the archive, in any case",
         {"g/TARNLOCK_LONG_1.class", "g/" + kLong + ".class"},
         40,
         true,
         {{"g/Tarnlock_long_2.class", "g/" + kLong + ".class"}},
         {"g/TARNLOCK_LONG_1.class", "g/Tarnlock_long_2.class"},
         ""},
        {"below a long folder, the stand-in is at the top",
         {kLong + "/x.png"},
         40,
         true,
         {{"Tarnlock_long_1.png", kLong + "/x.png"}},
         {"Tarnlock_long_1.png"},
         ""},
        {"a path too long below the job folder",
         {longPath + "c.class"},
         3980,
         true,
         {{"Tarnlock_long_1.class", longPath + "c.class"}},
         {"Tarnlock_long_1.class"},
         ""},
        {"a long folder entry needs no line in the map", {kLong + "/"}, 40, true, {}, {}, ""},
        {"another packer cannot restore the name",
         {"a.class", "g/" + kLong + ".class"},
         40,
         false,
         {},
         {},
         "只有内部KZip压缩引擎能按原名重新打包:\r\n  g/" + kLong + ".class\r\n"},
        // Stand-ins written over the name itself: of its length, or short
        // enough to leave room for the padding block.
        {"names beyond ASCII get plain stand-ins, in a plain folder only",
         {"数据/关卡 1.dat", "图标.png", "res/图.png"},
         40,
         true,
         {{"0.dat", "数据/关卡 1.dat"}, {"0.png", "图标.png"}, {"res/000.png", "res/图.png"}},
         {"0.dat", "0.png", "res/000.png"},
         ""},
        {"where case does not count, the later spelling of a name or folder gets a stand-in",
         {"a.class", "A.class", "b/x.png", "B/y.png", "b/z.png"},
         40,
         true,
         {{"0.class", "A.class"}, {"000.png", "B/y.png"}},
         {"0.class", "000.png", "a.class", "b/x.png", "b/z.png"},
         "",
         true},
        {"where case counts, such names stay",
         {"a.class", "A.class"},
         40,
         true,
         {},
         {"A.class", "a.class"},
         ""},
        {"another packer: a name beyond ASCII stays, a case twin is refused",
         {"图标.png", "a.class", "A.class"},
         40,
         false,
         {},
         {},
         "条目名称仅大小写不同，在不区分大小写的文件系统上会互相覆盖，只有内部KZip压缩引擎能按原名重新打包:"
         "\r\n  A.class\r\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ZipFixtureEntry> entries;
        for (const auto& name : c.names)
            entries.push_back({name, name.back() == '/' ? "" : "data of " + name});
        const std::string zip = BuildZip(entries);
        std::vector<std::uint8_t> archive(zip.begin(), zip.end());
        // GiveStandIns rewrites the archive bytes in place and returns the map and any refusal.
        const LongEntryNames result = GiveStandIns(archive, c.folderLength, c.packerTakesMap, c.ignoreCase);

        EXPECT_EQ(archive.size(), zip.size()) << "no byte moves";
        ASSERT_EQ(result.map.size(), c.map.size());
        for (std::size_t i = 0; i < c.map.size(); ++i) {
            EXPECT_EQ(result.map[i].standIn, c.map[i].standIn);
            EXPECT_EQ(result.map[i].entryName, c.map[i].entryName);
        }
        // The refusal need only be contained in the result's text. Refused rows stop here, since
        // no unpacking is expected.
        if (!c.refusal.empty()) {
            EXPECT_NE(std::string::npos, result.refusal.find(c.refusal)) << result.refusal;
            continue;
        }
        EXPECT_EQ("", result.refusal);
        TempFolder temp;
        std::ofstream(temp / "a.zip", std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()),
                   static_cast<std::streamsize>(archive.size()));
        // The system unzip, with -o to overwrite without asking, shows the rewritten archive still
        // unpacks; its output is kept for the failure message.
        EXPECT_EQ(0, RunProgram({"unzip", "-o", temp / "a.zip", "-d", temp / "out"}, "",
                                temp / "unzip.txt"))
            << ReadText(temp / "unzip.txt");
        EXPECT_EQ(c.unpacked, FilesBelow(temp / "out"));
        for (const auto& m : result.map)
            EXPECT_EQ("data of " + m.entryName, ReadText(temp / ("out/" + m.standIn)));
    }
}

}  // namespace
