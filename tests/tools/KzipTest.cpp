// cobaltrix-kzip as a real process: real game trees packed and read back by
// unzip, 7-Zip and the JDK; the archive's structure field by field; the
// command line, the file patterns, links and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "TempFolder.h"
#include "convert/EntryNameMap.h"
#include "tools/ArchiveReaders.h"
#include "tools/ZipInspector.h"

namespace {

namespace fs = std::filesystem;

// The binary-folder macro is joined without a separator, so it must end with one.
const std::string kKzip = std::string(COBALTRIX_BIN_DIR) + "cobaltrix-kzip";
const fs::path kCorpus = COBALTRIX_TEST_CORPUS;

void WriteFile(const std::string& path, const std::string& content) {
    // Creates any missing parent folders first, so a test can write a deep path in one call.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    const std::string text = ReadText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Runs the packer in `folder` with `args`; its output lands in `log`.
int Kzip(const std::string& folder, std::vector<std::string> args, const std::string& log = "") {
    // `args` is taken by value so the packer's path can go in front. The run starts in `folder`,
    // so relative patterns and output paths resolve there.
    args.insert(args.begin(), kKzip);
    return RunProgram(args, folder, log);
}

std::vector<std::string> EntryNames(const InspectedArchive& archive) {
    std::vector<std::string> names;
    for (const auto& e : archive.entries) names.push_back(e.name);
    return names;
}

// What every archive of ours must be, whatever it holds: the plain form
// old phones read, and the exact files of `tree`.
void ExpectPhoneSafeCopyOf(const std::string& archivePath, const std::string& tree) {
    const InspectedArchive archive = InspectZipFile(archivePath);
    ASSERT_TRUE(archive.ok) << archive.error;
    // No archive comment.
    EXPECT_EQ(0, archive.commentLength);
    EXPECT_TRUE(archive.dataFollowsHeadersExactly) << "data descriptors or hidden bytes";

    const std::vector<std::string> files = FilesBelow(tree);
    // Names are in InspectZipFile's order here. The order is checked before the names are sorted
    // for the set comparison.
    std::vector<std::string> names = EntryNames(archive);
    ASSERT_FALSE(names.empty());
    // The manifest first, whatever its letter case in the tree; then byte order.
    std::string lowerFirst = names.front();
    std::transform(lowerFirst.begin(), lowerFirst.end(), lowerFirst.begin(), ::tolower);
    // The first entry must be the manifest in any letter case.
    EXPECT_EQ("meta-inf/manifest.mf", lowerFirst);
    // After the manifest, names follow std::sort's byte order, so "A.class" comes before
    // "b.CLASS".
    EXPECT_TRUE(std::is_sorted(names.begin() + 1, names.end()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(files, names) << "every file, no folder entries, nothing else";

    for (const auto& e : archive.entries) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(e.localMatchesCentral);
        EXPECT_EQ(0, e.centralExtraLength);
        EXPECT_EQ(0, e.localExtraLength);
        EXPECT_EQ(0, e.commentLength);
        EXPECT_EQ(20, e.versionMadeBy);
        // Version 20 is needed for deflate (method 8) and 10 for stored (method 0).
        EXPECT_EQ(e.method == 8 ? 20 : 10, e.versionNeeded);
        const bool nonAscii = std::any_of(e.name.begin(), e.name.end(), [](char c) {
            return static_cast<unsigned char>(c) > 0x7F;
        });
        // 0x0800 is the UTF-8 name flag. Every other flag bit must be clear, which also rules out
        // data descriptors.
        EXPECT_EQ(nonAscii ? 0x0800 : 0, e.flags);
        ASSERT_TRUE(e.method == 0 || e.method == 8);
        if (e.method == 8) {
            // Deflated data must be strictly smaller than the file; otherwise the entry is
            // expected to be stored.
            EXPECT_LT(e.compressedSize, e.uncompressedSize) << "stored is smaller";
        }
        ASSERT_TRUE(e.contentOk);
        // Each entry's content must equal its tree file byte for byte.
        EXPECT_TRUE(e.content == ReadBytes(tree + "/" + e.name));
    }
}

std::vector<std::string> CorpusGames() {
    // Small and large, a manifest as "Meta-inf/", names differing only in
    // case, uncompressed sound and many classes.
    return {"unqueued__MicroTetris", "naveen__lwme",        "raydac__Penalty_N3410",
            "SweetInk__Study_fb",    "TeMPOraL__TRCPacMan", "Nokia64__KeyInfo"};
}

// Unpacks the corpus archive `game` into a new folder of `temp`.
std::string UnpackCorpusGame(const std::string& game, const TempFolder& temp) {
    const std::string tree = temp / ("tree-" + game);
    fs::create_directories(tree);
    // unzip runs inside `tree`, so files land there. A failure is recorded, but the tree is still
    // returned.
    EXPECT_EQ(0, RunProgram({"unzip", "-qq", (kCorpus / (game + ".jar")).string()}, tree));
    return tree;
}

TEST(KzipTest, RealGameTreesPassEveryReaderAndBeatZip) {
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
    TempFolder temp;
    std::vector<std::string> outputs;
    std::uintmax_t ours = 0, zip9 = 0;
    for (const auto& game : CorpusGames()) {
        SCOPED_TRACE(game);
        const std::string tree = UnpackCorpusGame(game, temp);
        const std::string output = temp / (game + ".jar");
        // The output lies in `temp`, outside the tree, so "*" cannot pick it up.
        ASSERT_EQ(0, Kzip(tree, {"/r", "/v", "/y", "/rn", output, "*"}));
        ExpectPhoneSafeCopyOf(output, tree);
        EXPECT_TRUE(UnzipTestPasses(output));
        EXPECT_TRUE(SevenZipTestPasses(output));
        outputs.push_back(output);

        const std::string peer = temp / (game + ".zip9.zip");
        // The peer is zip -9. -X leaves out extra attributes and -D leaves out folder entries, so
        // both archives hold the same kind of entries.
        ASSERT_EQ(0, RunProgram({"zip", "-q", "-r", "-9", "-X", "-D", peer, "."}, tree));
        ours += fs::file_size(output);
        zip9 += fs::file_size(peer);
    }
    std::string report;
    // One java run checks every archive and prints one line per archive that passes, so the
    // newline count must equal the number of archives.
    EXPECT_TRUE(JdkReadsEveryEntry(outputs, temp.Path(), report)) << report;
    EXPECT_EQ(outputs.size(),
              static_cast<std::size_t>(std::count(report.begin(), report.end(), '\n')))
        << report;
    // Zopfli on top of libdeflate's best level: well over 1% below zip -9.
    EXPECT_LT(ours, zip9 * 99 / 100) << "ours " << ours << ", zip -9 " << zip9;
}

TEST(KzipTest, SameBytesForAnyThreadCountAndEveryEntryRoundTrips) {
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
    TempFolder temp;
    // Many classes; large sounds beside small files; images in sub-folders.
    for (const std::string game : {"naveen__lwme", "SweetInk__Study_fb", "TeMPOraL__TRCPacMan"}) {
        SCOPED_TRACE(game);
        const std::string tree = UnpackCorpusGame(game, temp);
        const std::string archive = temp / (game + ".jar");
        // The /t1 archive is the reference bytes.
        ASSERT_EQ(0, Kzip(tree, {"/r", "/y", "/t1", archive, "*"}));
        const std::vector<std::uint8_t> oneThread = ReadBytes(archive);
        // Two, eight and /T0, with a capital T, must each give identical bytes. substr(1) gives
        // file names such as "t2".
        for (const std::string threads : {"/t2", "/t8", "/T0"}) {
            const std::string other = temp / (game + threads.substr(1) + ".jar");
            ASSERT_EQ(0, Kzip(tree, {"/r", "/y", threads, other, "*"}));
            EXPECT_TRUE(ReadBytes(other) == oneThread) << threads;
        }

        const std::string extracted = temp / ("unzipped-" + game);
        // unzip -d extracts into a new folder, whose file set and contents must match the tree's.
        ASSERT_EQ(0, RunProgram({"unzip", "-qq", archive, "-d", extracted}));
        const std::vector<std::string> files = FilesBelow(tree);
        ASSERT_EQ(files, FilesBelow(extracted));
        for (const auto& file : files) {
            EXPECT_TRUE(ReadText(tree + "/" + file) == ReadText(extracted + "/" + file)) << file;
        }
#ifndef COBALTRIX_TESTS_WITHOUT_JAVA
        // The expected listing follows the archive's entry order, so it is compared with what
        // JarInputStream reads. The check is compiled out when the tests are built without Java.
        EXPECT_EQ(ExpectedJarListing(tree, EntryNames(InspectZipFile(archive))),
                  JarInputStreamListing(archive, temp.Path()));
#endif
    }
}

// Class-file-like data of an obfuscated game: constant-pool strings built
// from a few dozen names of some 250 'I' and 'l' characters, between short
// runs of byte code. Its long, nearly alike strings are the worst case for
// an optimal parser's match finder.
std::string RepetitiveClass(std::mt19937& random, const std::vector<std::string>& names,
                            std::size_t size) {
    // Starts with an eight-byte header.
    std::string data = "\xCA\xFE\xBA\xBE";
    data += std::string("\0\0\0\x2D", 4);
    // The loop stops after the first chunk that reaches `size`, so the data can overshoot by up to
    // one chunk.
    while (data.size() < size) {
        if (random() % 2 == 0) {
            std::string text = "L" + names[random() % names.size()] + ";";
            // Half of the string entries join two names as "(L...;L...;)V".
            if (random() % 2 == 0) text = "(" + text + "L" + names[random() % names.size()] + ";)V";
            // Each string entry is a tag byte, then the length high byte first, then the text; a
            // 202-character text gives 0 and 202.
            data += '\x01';
            data += static_cast<char>(text.size() >> 8);
            data += static_cast<char>(text.size() & 0xFF);
            data += text;
        } else {
            // Other chunks are 4 to 39 bytes taken from kCode, with one byte in eight replaced by
            // a random one.
            static const char kCode[] = "\x2A\xB4\xB6\x10\x3C\x1B\x60\xB1";
            for (std::uint32_t n = 4 + random() % 36; n > 0; --n) {
                data += random() % 8 == 0 ? static_cast<char>(random()) : kCode[random() % 8];
            }
        }
    }
    return data;
}

// The archive sizes the packer reached before its effort was bounded by
// what it can gain (and took seconds for the long classes): images must
// keep them or shrink. The long classes of 12 KB and more no longer get the
// optimal parse, which on them loses bytes as often as it gains; their
// archive may grow by a few bytes in ten thousand.
TEST(KzipTest, ImagesAndRepetitiveClassesStayAsSmallAsBefore) {
    TempFolder temp;
    const std::string classes = temp / "classes";
    // Seed 16 on std::mt19937, whose sequence the standard fixes, gives the same tree on every
    // run. This keeps the fixed sizes below comparable.
    std::mt19937 random(16);
    std::vector<std::string> names(40);
    for (auto& name : names) {
        for (std::uint32_t n = 200 + random() % 60; n > 0; --n) name += random() % 2 ? 'I' : 'l';
    }
    WriteFile(classes + "/META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n");
    std::size_t index = 0;
    for (const std::size_t size : {300, 700, 1500, 3000, 6000, 12000, 24000, 48000}) {
        const std::string& name = names[index++];
        // Each class sits in a folder named by its name's first character, under a file name made
        // of the first 150 characters.
        WriteFile(classes + "/" + name.substr(0, 1) + "/" + name.substr(0, 150) + ".class",
                  RepetitiveClass(random, names, size));
    }
    struct Case {
        std::string tree;
        std::uintmax_t before;
        std::uintmax_t allowance;
    };
    // The allowance is 14627 / 200 = 73 bytes, by integer division.
    std::vector<Case> trees{{classes, 14627, 14627 / 200}};
    if (fs::is_directory(kCorpus)) {
        // Every image of the corpus: data that is compressed already.
        const std::string images = temp / "images";
        WriteFile(images + "/META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n");
        // Only .jar files are taken, and each archive's images go to a folder named after its
        // stem.
        for (const auto& jar : fs::directory_iterator(kCorpus)) {
            if (jar.path().extension() != ".jar") continue;
            const std::string folder = images + "/" + jar.path().stem().string();
            fs::create_directories(folder);
            const int status =
                RunProgram({"unzip", "-qq", jar.path().string(), "*.png", "-d", folder});
            // Status 11 is accepted: that archive holds no png.
            ASSERT_TRUE(status == 0 || status == 11) << "11: no images in " << jar.path();
        }
        // Images get no allowance: the archive must not grow at all.
        trees.push_back({images, 624544, 0});
    }
    for (const auto& c : trees) {
        SCOPED_TRACE(c.tree);
        const std::string archive = temp / "out.jar";
        // Every tree writes the same out.jar; /y lets each run overwrite it.
        ASSERT_EQ(0, Kzip(c.tree, {"/r", "/y", archive, "*"}));
        EXPECT_LE(fs::file_size(archive), c.before + c.allowance);
        ExpectPhoneSafeCopyOf(archive, c.tree);
    }
}

// A small tree made here, so that the structure checks do not need the corpus.
class KzipTreeTest : public ::testing::Test {
protected:
    // The tree holds the manifest, two classes whose names differ in case, two tiny pngs, nested
    // classes and a one-byte text file.
    void SetUp() override {
        tree_ = temp_ / "tree";
        WriteFile(tree_ + "/META-INF/MANIFEST.MF",
                  "Manifest-Version: 1.0\r\nMIDlet-1: Game, /i.png, Game\r\n\r\n");
        std::string text;
        for (int i = 0; i < 200; ++i) text += "class payload line " + std::to_string(i % 17) + "\n";
        WriteFile(tree_ + "/A.class", text);
        // A suffix makes each class's content differ.
        WriteFile(tree_ + "/b.CLASS", text + "b");
        WriteFile(tree_ + "/x1.png", "png1");
        WriteFile(tree_ + "/x22.png", "png22");
        WriteFile(tree_ + "/sub/c.class", text + "c");
        WriteFile(tree_ + "/sub/deep/d.class", text + "d");
        WriteFile(tree_ + "/sub/e.txt", "e");
    }

    // Packs with {"/y", output, args...}. A failure returns one string, "exit N: " followed by the
    // log; otherwise the entry names.
    std::vector<std::string> Pack(const std::vector<std::string>& args,
                                  const std::string& in = "") {
        const std::string output = temp_ / "out.jar";
        // Removing the old output keeps a failed run from leaving an earlier archive for
        // InspectZipFile.
        fs::remove(output);
        std::vector<std::string> all{"/y", output};
        all.insert(all.end(), args.begin(), args.end());
        // Switches may stand anywhere before the file patterns.
        if (!args.empty() && args[0][0] == '/' && args[0].find('/', 1) == std::string::npos) {
            std::swap(all[0], all[2]);
        }
        // An empty `in` runs the packer in the tree.
        const int status = Kzip(in.empty() ? tree_ : in, all, temp_ / "log.txt");
        if (status != 0)
            return {"exit " + std::to_string(status) + ": " + ReadText(temp_ / "log.txt")};
        return EntryNames(InspectZipFile(output));
    }

    TempFolder temp_;
    std::string tree_;
};

TEST_F(KzipTreeTest, PacksTheWholeTreeInThePhoneSafeForm) {
    const std::string output = temp_ / "out.jar";
    ASSERT_EQ(0, Kzip(tree_, {"/r", "/v", "/y", "/rn", output, "*"}));
    ExpectPhoneSafeCopyOf(output, tree_);
    EXPECT_TRUE(UnzipTestPasses(output));
    EXPECT_TRUE(SevenZipTestPasses(output));
}

// Without /r, "*" takes top-level files only, which leaves the manifest out. /r with a folder name
// packs that folder recursively. A file named twice is stored once. The manifest comes first, then
// byte order.
TEST_F(KzipTreeTest, FilePatternsExpandLikeKzip) {
    const std::string manifest = "META-INF/MANIFEST.MF";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> names;
    } cases[] = {
        {{"/r", "*"},
         {manifest, "A.class", "b.CLASS", "sub/c.class", "sub/deep/d.class", "sub/e.txt", "x1.png",
          "x22.png"}},
        {{"*"}, {"A.class", "b.CLASS", "x1.png", "x22.png"}},
        {{"/R", "*.class"}, {"A.class", "b.CLASS", "sub/c.class", "sub/deep/d.class"}},
        {{"x?.png"}, {"x1.png"}},
        {{"sub/*.txt"}, {"sub/e.txt"}},
        {{"./sub//e.txt"}, {"sub/e.txt"}},
        {{"/r", "sub"}, {"sub/c.class", "sub/deep/d.class", "sub/e.txt"}},
        {{"x1.png", "A.class", "x1.png"}, {"A.class", "x1.png"}},
        {{"/r", "*.txt", "META-INF/*"}, {manifest, "sub/e.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(c.names, Pack(c.args));
    }
    // A folder part leaving the current folder never reaches entry names.
    EXPECT_EQ(std::vector<std::string>{"x1.png"}, Pack({"../x1.png"}, tree_ + "/sub"));
    EXPECT_EQ(std::vector<std::string>{"e.txt"}, Pack({tree_ + "/sub/e.txt"}, temp_.Path()));
}

TEST_F(KzipTreeTest, ListsWhatItPacksWithV) {
    const std::string output = temp_ / "out.jar";
    // Switches in mixed case, both before and after the output.
    ASSERT_EQ(0, Kzip(tree_, {"/V", "/rN", output, "/Y", "/R", "*"}, temp_ / "log.txt"));
    const std::string log = ReadText(temp_ / "log.txt");
    EXPECT_NE(std::string::npos, log.find("adding: META-INF/MANIFEST.MF"));
    EXPECT_NE(std::string::npos, log.find("adding: sub/deep/d.class (deflated"));
    // The four-byte png is stored, since deflate cannot shrink it.
    EXPECT_NE(std::string::npos, log.find("adding: x1.png (stored"));
}

// Each case first writes a fake old output. The run must give the listed status (1 for file
// problems, 2 for command-line errors), leave the old output unchanged and create no other file.
TEST_F(KzipTreeTest, FailuresLeaveTheOldOutputAndNoStrayFiles) {
    const std::string output = temp_ / "out.jar";
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"/r", "/y", output, "*", "missing.class"}, 1},  // named file not there
        {{"/r", "/y", output, "*.nothing"}, 1},           // nothing matched
        {{"/r", output, "*"}, 1},                         // exists, no /y
        {{"/r", "/x", "/y", output, "*"}, 2},             // unknown switch
        {{"/r", "/y", output}, 2},                        // no file pattern
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        WriteFile(output, "old archive");
        EXPECT_EQ(c.status, Kzip(tree_, c.args));
        EXPECT_EQ("old archive", ReadText(output));
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(temp_.Path())) ++entries;
        // temp_ holds only the tree and out.jar; a leftover temporary file would raise the count.
        EXPECT_EQ(2u, entries) << "only the tree and the old output";
    }
    // An output in a missing folder fails with 1 and must not create that folder.
    EXPECT_EQ(1, Kzip(tree_, {"/r", "/y", temp_ / "no-such-folder/out.jar", "*"}));
    EXPECT_FALSE(fs::exists(temp_ / "no-such-folder"));
}

TEST_F(KzipTreeTest, NeverFollowsLinksNorPacksItsOwnOutput) {
    // Adds a file link, a folder link and a dangling link, plus an old out.jar inside the tree,
    // which is also the output named below.
    WriteFile(temp_ / "outside/secret.txt", "secret");
    fs::create_symlink(temp_ / "outside/secret.txt", tree_ + "/linked.txt");
    fs::create_directory_symlink(temp_ / "outside", tree_ + "/linkedfolder");
    fs::create_symlink(temp_ / "nowhere", tree_ + "/dangling.class");
    WriteFile(tree_ + "/out.jar", "previous output inside the tree");

    ASSERT_EQ(0, Kzip(tree_, {"/r", "/y", "out.jar", "*"}, temp_ / "log.txt"));
    const InspectedArchive archive = InspectZipFile(tree_ + "/out.jar");
    ASSERT_TRUE(archive.ok);
    for (const auto& e : archive.entries) {
        EXPECT_EQ(std::string::npos, e.name.find("link")) << e.name;
        EXPECT_NE("dangling.class", e.name);
        EXPECT_NE("out.jar", e.name);
    }
    // Exactly the eight files SetUp wrote.
    EXPECT_EQ(8u, archive.entries.size());
    // The log still mentions the skipped link.
    EXPECT_NE(std::string::npos, ReadText(temp_ / "log.txt").find("linked.txt"));
}

// The name map renames files the patterns found, and nothing else: it can
// neither bring in a file from outside the tree nor store a name that
// would leave the folder it is unpacked into.
TEST_F(KzipTreeTest, NameMapRenamesOnlyFilesOfTheTreeAndOnlyInside) {
    // A name of 306 characters. "a/" sorts between "A.class" and "b.CLASS", as the first case
    // expects.
    const std::string longName = "a/" + std::string(300, 'L') + ".txt";
    WriteFile(temp_ / "outside.txt", "outside");
    struct Case {
        const char* what;
        EntryNameMap map;
        std::vector<std::string> names;  // or "exit N: ..." on failure
    } cases[] = {
        {"a stand-in takes its long name",
         {{"sub/e.txt", longName}},
         {"META-INF/MANIFEST.MF", "A.class", longName, "b.CLASS", "sub/c.class", "sub/deep/d.class",
          "x1.png", "x22.png"}},
        {"a stand-in the tree lacks is passed over",
         {{"gone.class", "z.class"}, {"x1.png", "y.png"}},
         {"META-INF/MANIFEST.MF", "A.class", "b.CLASS", "sub/c.class", "sub/deep/d.class",
          "sub/e.txt", "x22.png", "y.png"}},
        {"no file from outside", {{"../outside.txt", "in.txt"}}, {"exit 1"}},
        {"no name climbing out", {{"x1.png", "../x1.png"}}, {"exit 1"}},
        {"no absolute name", {{"x1.png", "/tmp/x1.png"}}, {"exit 1"}},
        {"no name stored twice", {{"x1.png", "x22.png"}}, {"exit 1"}},
    };
    const std::string map = temp_ / "names.map";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteEntryNameMap(map, c.map));
        std::vector<std::string> names = Pack({"/r", "/names", map, "*"});
        // A failure is cut to six characters, so "exit 1: ..." becomes "exit 1" and the log text
        // does not matter.
        if (names.size() == 1 && names[0].rfind("exit ", 0) == 0) names[0] = names[0].substr(0, 6);
        EXPECT_EQ(c.names, names);
    }
    // A trailing /names with no path is a command-line error, 2.
    const std::vector<std::string> noMap = Pack({"/r", "*", "/names"});
    ASSERT_EQ(1u, noMap.size());
    EXPECT_EQ(0u, noMap[0].rfind("exit 2", 0)) << "the switch needs the map's path";
}

TEST(KzipEntryTest, StoresWhatDeflateCannotShrinkAndKeepsTimesAndNames) {
    TempFolder temp;
    const std::string tree = temp / "tree";
    std::mt19937 random(7);
    // 4096 random bytes cannot be shrunk by deflate, so they must be stored at full size.
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    WriteFile(tree + "/META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n");
    WriteFile(tree + "/noise.bin", noise);
    WriteFile(tree + "/empty.txt", "");
    WriteFile(tree + "/图片/中文.txt", std::string(3000, 'z'));
    // touch -d sets modification times that the archive must carry.
    ASSERT_EQ(0, RunProgram({"touch", "-d", "2009-07-15 13:45:37", tree + "/noise.bin"}));
    ASSERT_EQ(0, RunProgram({"touch", "-d", "1975-01-01 00:00:00", tree + "/empty.txt"}));

    const std::string output = temp / "out.jar";
    ASSERT_EQ(0, Kzip(tree, {"/r", "/y", output, "*"}));
    ExpectPhoneSafeCopyOf(output, tree);
    EXPECT_TRUE(UnzipTestPasses(output));
    std::string report;
    EXPECT_TRUE(JdkReadsEveryEntry({output}, temp.Path(), report)) << report;

    const InspectedArchive archive = InspectZipFile(output);
    // The manifest, noise, empty file and Chinese name.
    ASSERT_EQ(4u, archive.entries.size());
    const auto find = [&](const std::string& name) {
        return *std::find_if(archive.entries.begin(), archive.entries.end(),
                             [&](const InspectedEntry& e) { return e.name == name; });
    };
    const InspectedEntry noiseEntry = find("noise.bin");
    EXPECT_EQ(0, noiseEntry.method);
    EXPECT_EQ(4096u, noiseEntry.compressedSize);
    // Year 2009 - 1980 = 29, month 7, day 15.
    EXPECT_EQ((29 << 9) | (7 << 5) | 15, noiseEntry.dosDate);
    // 37 seconds are stored halved as 18, written here as 36/2.
    EXPECT_EQ((13 << 11) | (45 << 5) | (36 / 2), noiseEntry.dosTime);
    const InspectedEntry emptyEntry = find("empty.txt");
    EXPECT_EQ(0, emptyEntry.method);
    EXPECT_EQ(0u, emptyEntry.compressedSize);
    // The 1975 time clamps to year 0, month 1, day 1.
    EXPECT_EQ((0 << 9) | (1 << 5) | 1, emptyEntry.dosDate) << "before 1980: the earliest DOS date";
    const InspectedEntry chinese = find("图片/中文.txt");
    // 3000 'z' bytes deflate well; the non-ASCII name sets the UTF-8 flag.
    EXPECT_EQ(8, chinese.method);
    EXPECT_EQ(0x0800, chinese.flags);
}

}  // namespace
