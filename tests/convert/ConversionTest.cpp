// Whole conversions with the real tools: the demo game, hand-made archives
// for the edge cases and hostile inputs, and the real games of the corpus.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "SmallTmpfs.h"
#include "TempFolder.h"
#include "ZipFixture.h"
#include "app/ConfigRecord.h"
#include "app/DeviceLibrary.h"
#include "app/GameKeysSetting.h"
#include "app/LogPanel.h"
#include "app/PackerChoice.h"
#include "app/ProcessState.h"
#include "classpatch/CanvasTemplate.h"
#include "classpatch/TemplatePatchTable.h"
#include "convert/ArchiveScreen.h"
#include "convert/Archivers.h"
#include "convert/BatchRun.h"
#include "convert/ChildWait.h"
#include "convert/PinyinTable.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "resources/Resources.h"
#include "tools/ArchiveReaders.h"
#include "tools/ZipInspector.h"

namespace fs = std::filesystem;

namespace {

const char kMagic[] = "\xE9\xAD\x94\xE6\xB3\x95";  // 魔法
const std::string kManifest =
    "Manifest-Version: 1.0\r\nMIDlet-Name: Game\r\nMIDlet-Vendor: Me\r\n"
    "MIDlet-1: Game, /i.png, g.Main\r\nMIDlet-Version: 1.0\r\n";

// Reads the whole file as raw bytes; a path that cannot be opened yields an empty string rather
// than an error, so comparisons against a missing output fail as a content mismatch.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records what the batch run shows; asks to stop after `abortAfter` archives.
class RecordingObserver : public BatchRunObserver {
public:
    void ShowCurrentFile(const std::string& text) override { files.push_back(text); }
    // The counter text has the form "done / total", so a single archive run ends as "1 / 1". The
    // default `abortAfter` of -1 never matches a real count, so no abort is requested unless a
    // test sets it.
    void ShowProgress(int done, int total) override {
        counter = std::to_string(done) + " / " + std::to_string(total);
        if (done == abortAfter) abortRequested = 1;
    }
    bool ConfirmAbort() override {
        ++abortQuestions;
        return true;
    }
    std::vector<std::string> files;
    std::string counter;
    int abortAfter = -1;
    int abortQuestions = 0;
};

// Each test gets a fresh TEMP and a fresh games folder, a default configuration, and the log
// routed into `view`. Tests that change the configuration or the packer put the saved record back
// and call SelectPacker again themselves.
class ConversionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TEMP is pointed at this test's own folder before InitProcessFolders runs. Tests that
        // move TEMP again call InitProcessFolders again, so the work folder and lock file follow
        // the new TEMP.
        setenv("TEMP", temp.Path().c_str(), 1);
        InitProcessFolders();
        source = games.Path();
        ConfigRecord r{};
        WriteDefaultScalars(r);
        r.deviceKeyCodes = defaultDeviceKeyCodes;
        r.mapToKeyCodes = defaultMapToKeyCodes;
        // The length passed is that of the text, 14 bytes for "Cobaltrix_out/". The trailing slash
        // matters: the output folder name is joined to the file name as it stands, so "out"
        // without a slash gives "outpre_new.jar".
        SetConfigText(r.outputFolderName, "Cobaltrix_out/", 14);
        r.summaryOnly = TRI_OFF;
        SetConfigRecord(r);
        // Called after SetConfigRecord because the packer is chosen from the record just stored;
        // every test that changes `archiverKind` repeats this pair.
        SelectPacker(false);
        // The pinyin table is needed to turn Chinese archive names into the short Latin names the
        // tests expect, such as "MF_new.jar".
        ASSERT_TRUE(LoadPinyinTable());
        LogPanel::SetView(&view);
        LogPanel::Reset();
    }
    void TearDown() override {
        // The view is detached before the fixture's members are destroyed, so no later log write
        // reaches a destroyed MemoryLogView.
        LogPanel::SetView(nullptr);
        LogPanel::Reset();
        unsetenv("TEMP");
        // Rerun after TEMP is unset so the folders no longer point into the TempFolder that is
        // about to be deleted.
        InitProcessFolders();
    }

    // Runs the batch with the recording observer and keeps the log text, so LogHasInOrder and the
    // messages on failed expectations read what this run wrote.
    BatchResult Convert(const std::vector<std::string>& paths) {
        const BatchResult result = RunBatch(paths, observer);
        log = view.GetText();
        return result;
    }
    // `source` ends with a separator, so the name is appended directly.
    std::string AddGame(const std::string& name, const std::vector<ZipFixtureEntry>& entries) {
        const std::string path = source + name;
        WriteZip(path, entries);
        return path;
    }
    std::string CopyDemo(const std::string& name) {
        const std::string path = source + name;
        // COBALTRIX_DEMO_JAR is a path fixed at build time; copying it keeps the built demo
        // untouched by any run.
        fs::copy_file(COBALTRIX_DEMO_JAR, path);
        return path;
    }
    // Each line is searched from the end of the previous match, so the lines must appear in this
    // order without overlapping. For example, {"a", "b"} matches the log "xaxb" but not "bxa". An
    // empty list always matches.
    bool LogHasInOrder(const std::vector<std::string>& lines) const {
        std::size_t at = 0;
        for (const auto& line : lines) {
            at = log.find(line, at);
            if (at == std::string::npos) return false;
            at += line.size();
        }
        return true;
    }

    // `temp` holds TEMP, the tool logs and the trees the tests unpack; `games` holds the archives
    // to convert, and its path is copied into `source`.
    TempFolder temp;
    TempFolder games;
    std::string source;
    MemoryLogView view;
    RecordingObserver observer;
    std::string log;
};

}  // namespace

// The source name starts with kMagic followed by more UTF-8 bytes. With renaming on, the output is
// called "MFWG_new.jar", while a second descriptor keeps the full name in brackets.
TEST_F(ConversionTest, DemoGameConvertsEndToEnd) {
    const std::string game = CopyDemo(std::string(kMagic) + "\xE7\x8E\x8B\xE5\x9B\xBD.jar");
    // The source is read before the run so the test can prove it was not changed, byte for byte.
    const std::string before = Slurp(game);
    const BatchResult result = Convert({game});
    ASSERT_EQ(1, result.successes) << log;
    EXPECT_EQ("1 / 1", observer.counter);
    EXPECT_EQ(before, Slurp(game)) << "the source is never changed";

    const std::string output = source + "MFWG_new.jar";
    ASSERT_TRUE(fs::exists(output)) << log;
    // The output must pass the integrity checks of three separate readers: unzip, 7-Zip and the
    // JDK.
    EXPECT_TRUE(UnzipTestPasses(output));
    EXPECT_TRUE(SevenZipTestPasses(output));
    std::string report;
    EXPECT_TRUE(JdkReadsEveryEntry({output}, temp.Path(), report)) << report;

    // The log's lines use CRLF endings; the whole sequence is checked, from the start of the run
    // to the summary.
    EXPECT_TRUE(LogHasInOrder({"Let's go...\r\n", "开始处理:\r\n  " + game + "\r\n",
                               "本游戏可能会自动适应屏幕高度\r\n", "Canvas类已被替换\r\n",
                               "进行了键码转换处理\r\n", "写入CanvasPlus类\r\n", "写入增强版Nokia API兼容包\r\n",
                               "重新生成jar文件...\r\n", "转换完成。请使用以下文件:\r\n  " + output + "\r\n",
                               "一共处理了 1 个文件，成功 1 个\r\n"}))
        << log;

    // The unpacked tree is still in the job folder until the run removes
    // WorkFolder, so look at the packed classes through unzip.
    const std::string unpacked = temp / "unpacked/";
    // The output is unpacked into `temp` and not into the job folder, which no longer exists by
    // the time the run returns.
    ASSERT_EQ(0, RunProgram({"unzip", "-q", output, "-d", unpacked}));
    const std::string canvas = Slurp(unpacked + "demo/DemoCanvas.class");
    // The demo canvas now refers to the helper canvas. Its keyPressed name is gone, renamed to
    // keyPressee, so the helper stands between the game and the key events.
    EXPECT_NE(std::string::npos, canvas.find("com/zidodevudurududu/CanvasPlus"));
    EXPECT_NE(std::string::npos, canvas.find("keyPressee"));
    EXPECT_EQ(std::string::npos, canvas.find("keyPressed"));

    // The helper canvas is the template with the settings at the generated offsets.
    const auto templ = LoadResourceData(RT_BINDATA, IDR_CANVASPLUS_MIDP2);
    std::string expected(templ.begin(), templ.end());
    PatchCanvasTemplate(reinterpret_cast<unsigned char*>(expected.data()), templatePatchTableMidp2,
                        configRecord, FEAT_SCREEN_SIZE);
    EXPECT_EQ(expected, Slurp(unpacked + "com/zidodevudurududu/CanvasPlus.class"));
    // Only the size of the DirectGraphics class is compared with the resource, not its content.
    EXPECT_EQ(Slurp(unpacked + "com/nokia/mid/ui/DirectGraphicsImplemented.class").size(),
              LoadResourceData(RT_BINDATA, IDR_DIRECTGRAPHICS_EXTENDED).size());
    // The Nokia splash screen extends Nokia's full canvas under the helper's
    // private name, which the Nokia package brings; the original name stays
    // for games that look for the Nokia API.
    const std::string splash = Slurp(unpacked + "demo/SplashCanvas.class");
    EXPECT_NE(std::string::npos, splash.find("com/zidodevudurududu/FullCn"));
    EXPECT_EQ(std::string::npos, splash.find("com/nokia/mid/ui/FullCanvas"));
    EXPECT_TRUE(fs::exists(unpacked + "com/zidodevudurududu/FullCn.class"));
    EXPECT_TRUE(fs::exists(unpacked + "com/nokia/mid/ui/FullCanvas.class"));

    // The Jar-Size line must equal the real size of the packed archive, so the descriptor has to
    // be written after packing.
    const std::string jad = Slurp(source + "MFWG_new.jad");
    EXPECT_NE(std::string::npos,
              jad.find("MIDlet-Jar-Size: " + std::to_string(fs::file_size(output)) + "\r\n"));
    EXPECT_NE(std::string::npos, jad.find("MIDlet-Jar-URL: MFWG_new.jar\r\n"));
    EXPECT_TRUE(fs::exists(source + "MFWG[" + kMagic + "\xE7\x8E\x8B\xE5\x9B\xBD][ArNx]_new.jad"));
    // WorkFolder is a global path; the run removes it once it is done.
    EXPECT_FALSE(fs::exists(WorkFolder)) << "the run removes its work folder";
}

// Each case runs in a cleared source folder with its own settings, then has the same checks made
// on it.
TEST_F(ConversionTest, EdgeCasesOfOneArchive) {
    // `settings` null means the fixture's defaults. `outputs` are names relative to `source`, and
    // the first of them is the archive that unzip must accept.
    struct Case {
        const char* what;
        std::string name;
        std::vector<ZipFixtureEntry> entries;  // empty: the demo game
        void (*settings)(ConfigRecord&);
        bool converts;
        std::vector<std::string> logLines;  // in order
        std::vector<std::string> outputs;   // files expected beside the source
    };
    const ZipFixtureEntry manifest{"META-INF/MANIFEST.MF", kManifest};
    const Case cases[] = {
        {"upper-case extension", "Game.JAR", {manifest, {"g/Main.class", "x"}}, nullptr, true,
         {"转换完成"}, {"Game_new.JAR", "Game_new.jad"}},
        {"no manifest", "nomf.jar", {{"g/Main.class", "x"}}, nullptr, false,
         {"解压错误，或者不是可识别的.jar格式"}, {}},
        {"a manifest beside an empty META-INF", "two.jar",
         {{"META-INF/", ""}, {"meta-inf/manifest.mf", kManifest}}, nullptr, true, {"转换完成"},
         {"two_new.jar"}},
        {"manifest under another case", "case.jar",
         {{"Meta-inf/MANIFEST.MF", kManifest}, {"g/a.class", "a"}, {"g/A.class", "A"}}, nullptr,
         true, {"转换完成"}, {"case_new.jar"}},
        {"a symbolic link entry", "link.jar", {manifest, {"evil", "/etc/passwd", 0120777}}, nullptr,
         false, {"拒绝处理：压缩包中含有符号链接:\r\n  evil\r\n"}, {}},
        {"an entry climbing out", "climb.jar", {manifest, {"../../evil.class", "x"}}, nullptr, false,
         {"拒绝处理：压缩包中含有指向目录以外的路径"}, {}},
        {"a Chinese name", std::string(kMagic) + ".jar", {manifest}, nullptr, true, {"转换完成"},
         {"MF_new.jar", "MF_new.jad"}},
        {"a Chinese name kept", std::string(kMagic) + ".jar", {manifest},
         [](ConfigRecord& r) { r.renameChineseNames = 0; }, true, {"转换完成"},
         {std::string(kMagic) + "_new.jar"}},
        {"larger than allowed, given up", "big.jar", {manifest},
         [](ConfigRecord& r) { r.maxJarSize = 100; }, false,
         {"\r\n警告：生成的jar大小为", "字节, 超出了您设置的最大值", "由于生成的jar过大，放弃处理\r\n"}, {}},
        {"larger than allowed, kept", "big.jar", {manifest},
         [](ConfigRecord& r) {
             r.maxJarSize = 100;
             r.abandonOversizeJar = 0;
         },
         true, {"警告：生成的jar大小为", "转换完成"}, {"big_new.jar"}},
        {"drawPixels given up", "", {}, [](ConfigRecord& r) { r.skipExtendedNokiaApiGames = 1; }, false,
         {"替换为扩充的增强版Nokia API兼容包", "由于您选择了过滤这类程序，放弃处理\r\n"}, {}},
        {"MIDP 1.0 mode", "", {},
         [](ConfigRecord& r) {
             // In MIDP 1.0 mode the plain Nokia package is written, so the same filter does not
             // reject the demo.
             r.midp1Mode = 1;
             r.skipExtendedNokiaApiGames = 1;
         },
         true, {"写入普通版Nokia API兼容包\r\n", "转换完成"}, {"MFWG_new.jar"}},
        {"not adapting, given up", "still.jar", {manifest}, [](ConfigRecord& r) { r.skipNonAdaptiveGames = 1; },
         false, {"由于您选择了过滤不能自动适应屏幕分辨率的程序，放弃处理\r\n"}, {}},
        {"an output folder that cannot be made", "deep.jar", {manifest},
         [](ConfigRecord& r) {
             r.outputToSubfolder = TRI_ON;
             SetConfigText(r.outputFolderName, "a/b/", 4);
         },
         false, {"无法创建文件:\r\n  "}, {}},
        {"an output folder name without a slash", "pre.jar", {manifest},
         [](ConfigRecord& r) {
             r.outputToSubfolder = TRI_ON;
             SetConfigText(r.outputFolderName, "out", 3);
         },
         true, {"转换完成"}, {"outpre_new.jar"}},
        {"with the 7-Zip packer", "seven.jar", {manifest, {"g/Main.class", "x"}},
         [](ConfigRecord& r) { r.archiverKind = ARCHIVER_7ZIP; }, true, {"转换完成"}, {"seven_new.jar"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the folder keeps outputs of an earlier case from satisfying this case's checks.
        fs::remove_all(source);
        fs::create_directories(source);
        // The live record is copied before the case's settings are applied, so it can be put back
        // right after the run whatever the case changed.
        ConfigRecord r;
        GetConfigRecord(r);
        ConfigRecord saved = r;
        if (c.settings) c.settings(r);
        SetConfigRecord(r);
        SelectPacker(false);

        const std::string game = c.entries.empty()
                                     ? CopyDemo(std::string(kMagic) + "\xE7\x8E\x8B\xE5\x9B\xBD.jar")
                                     : AddGame(c.name, c.entries);
        const std::string before = Slurp(game);
        const BatchResult result = Convert({game});
        // The saved record is restored before any expectation runs, so later cases and tests start
        // from the fixture's defaults.
        SetConfigRecord(saved);
        SelectPacker(false);

        EXPECT_EQ(c.converts ? 1 : 0, result.successes) << log;
        EXPECT_TRUE(LogHasInOrder(c.logLines)) << log;
        for (const auto& out : c.outputs) EXPECT_TRUE(fs::exists(source + out)) << out << "\n" << log;
        EXPECT_EQ(before, Slurp(game)) << "the source is never changed";
        if (!c.converts) {
            // After a failed conversion the source archive must be the only file left in the
            // folder.
            for (const auto& e : fs::directory_iterator(source)) {
                EXPECT_EQ(game, e.path().string()) << "a failed conversion leaves no output";
            }
        } else {
            const std::string output = source + c.outputs.front();
            EXPECT_TRUE(UnzipTestPasses(output)) << output;
        }
    }
}

// The manifest is stored under "Meta-inf", so the output must have the canonical
// "META-INF/MANIFEST.MF" and no mixed-case folder. The two class names differ only in case and
// must both keep their own bytes.
TEST_F(ConversionTest, EntriesDifferingInCaseAndTheCanonicalManifestSurvive) {
    const std::string game = AddGame(
        "case.jar", {{"Meta-inf/MANIFEST.MF", kManifest}, {"g/a.class", "a"}, {"g/A.class", "A"}});
    ASSERT_EQ(1, Convert({game}).successes) << log;
    const std::string unpacked = temp / "unpacked/";
    ASSERT_EQ(0, RunProgram({"unzip", "-q", source + "case_new.jar", "-d", unpacked}));
    EXPECT_EQ("a", Slurp(unpacked + "g/a.class"));
    EXPECT_EQ("A", Slurp(unpacked + "g/A.class"));
    EXPECT_TRUE(fs::exists(unpacked + "META-INF/MANIFEST.MF"));
    EXPECT_FALSE(fs::exists(unpacked + "Meta-inf"));
    EXPECT_FALSE(fs::exists(unpacked + "com/zidodevudurududu/FullCn.class"))
        << "a game without the Nokia API gets no Nokia full canvas";
}

// The class file name, 252 'O's plus ".class", is 258 bytes, and the resource's folder name is 300
// bytes; both are over the 255-byte name limit common on Linux file systems.
TEST_F(ConversionTest, NamesTooLongForTheFileSystemTravelUnderStandIns) {
    // An obfuscated class whose name is 258 bytes (the demo's canvas, so that
    // there is something to patch), and a resource below a folder whose name
    // is too long.
    const std::string demo = temp / "demo/";
    ASSERT_EQ(0, RunProgram({"unzip", "-q", COBALTRIX_DEMO_JAR, "-d", demo}));
    const std::string canvas = Slurp(demo + "demo/DemoCanvas.class");
    const std::string longClass = "demo/" + std::string(252, 'O') + ".class";
    const std::string longFolderFile = std::string(300, 'F') + "/level.bin";
    std::string resource;
    // 512 bytes of a fixed, non-textual pattern: i*7 truncated to char. This makes any byte change
    // or line-ending change show up.
    for (int i = 0; i < 512; ++i) resource += static_cast<char>(i * 7);
    const std::vector<ZipFixtureEntry> entries = {
        {"META-INF/MANIFEST.MF", kManifest}, {longClass, canvas}, {longFolderFile, resource}};
    const std::string game = AddGame("long.jar", entries);

    ASSERT_EQ(1, Convert({game}).successes) << log;
    // Each long name is logged, in archive order, before the run completes.
    EXPECT_TRUE(LogHasInOrder({"条目名称过长", longClass, "条目名称过长", longFolderFile, "转换完成"}))
        << log;
    const InspectedArchive out = InspectZipFile(source + "long_new.jar");
    ASSERT_TRUE(out.ok) << out.error;
    auto entry = [&](const std::string& name) -> const InspectedEntry* {
        for (const auto& e : out.entries)
            if (e.name == name) return &e;
        return nullptr;
    };
    // The patched class keeps its size, which shows the reference to the helper canvas was swapped
    // in place.
    const InspectedEntry* patched = entry(longClass);
    ASSERT_NE(nullptr, patched);
    ASSERT_TRUE(patched->contentOk);
    const std::string patchedText(patched->content.begin(), patched->content.end());
    EXPECT_EQ(canvas.size(), patchedText.size());
    EXPECT_NE(std::string::npos, patchedText.find("com/zidodevudurududu/CanvasPlus"));
    const InspectedEntry* kept = entry(longFolderFile);
    ASSERT_NE(nullptr, kept);
    ASSERT_TRUE(kept->contentOk);
    EXPECT_EQ(resource, std::string(kept->content.begin(), kept->content.end()));
    // The stored CRC is checked against zlib's crc32 of the original bytes, not only the content,
    // so a wrong header is caught too.
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(resource.data()), resource.size()),
              kept->crc32);
    // Names from the tool's own temporary workspace must not leak into the entries of the output.
    for (const auto& e : out.entries) EXPECT_EQ(std::string::npos, e.name.find("Tarnlock")) << e.name;

    // Only our packer reads the name map: with 7-Zip the archive is refused
    // before anything is unpacked, naming the entry.
    ConfigRecord r;
    GetConfigRecord(r);
    r.archiverKind = ARCHIVER_7ZIP;
    SetConfigRecord(r);
    SelectPacker(false);
    // The first run's outputs are removed so that the later check of long_new.jar reflects only
    // the 7-Zip run.
    fs::remove_all(source + "Cobaltrix_out");
    fs::remove(source + "long_new.jar");
    const BatchResult refused = Convert({game});
    // The default packer is restored straight after the run, before the expectations.
    r.archiverKind = ARCHIVER_KZIP;
    SetConfigRecord(r);
    SelectPacker(false);
    EXPECT_EQ(0, refused.successes);
    EXPECT_TRUE(LogHasInOrder(
        {"拒绝处理：条目名称超出文件系统的长度限制，只有内部KZip压缩引擎能按原名重新打包:\r\n  " + longClass +
         "\r\n"}))
        << log;
    EXPECT_FALSE(fs::exists(source + "long_new.jar"));

    // A damaged entry is still a damaged archive, long name or not.
    std::string bytes = BuildZip({entries[0], {longClass, "0123456789"}});
    bytes[bytes.find("0123456789")] = 'X';
    std::ofstream(source + "damaged.jar", std::ios::binary) << bytes;
    EXPECT_EQ(0, Convert({source + "damaged.jar"}).successes);
    EXPECT_TRUE(LogHasInOrder({"条目名称过长", "解压不完整"})) << log;
}

// Names beyond ASCII unpack under stand-ins and come back byte for byte:
// UTF-8 flagged as jar tools write it, GBK from a DOS-like packer (which
// UnZip would otherwise read as a DOS code page), and a class in a Chinese
// package, which is patched all the same.
TEST_F(ConversionTest, NamesBeyondAsciiComeBackByteForByte) {
    // The demo's canvas is unpacked so that it can be stored again under a non-ASCII class name.
    const std::string demo = temp / "demo/";
    ASSERT_EQ(0, RunProgram({"unzip", "-q", COBALTRIX_DEMO_JAR, "-d", demo}));
    const std::string canvas = Slurp(demo + "demo/DemoCanvas.class");
    const std::string utf8Class = "游戏/画布.class";
    const std::string utf8Image = "图标.png";
    const std::string gbkData = "\xb9\xd8\xbf\xa8/1.dat";  // "关卡/1.dat" in GBK
    // host 0 marks the entry as made on DOS; its name bytes are GBK and carry no UTF-8 flag.
    ZipFixtureEntry dos{gbkData, "level"};
    dos.host = 0;
    ZipFixtureEntry image{utf8Image, "png"};
    // General-purpose bit 11 (0x800) is the ZIP flag for names stored as UTF-8.
    image.flags = 0x800;
    ZipFixtureEntry cls{utf8Class, canvas};
    cls.flags = 0x800;
    const std::string game = AddGame("names.jar", {{"META-INF/MANIFEST.MF", kManifest}, cls, image, dos});

    ASSERT_EQ(1, Convert({game}).successes) << log;
    // These names are short enough, so none of them takes the long-name path.
    EXPECT_EQ(std::string::npos, log.find("条目名称过长")) << log;
    const InspectedArchive out = InspectZipFile(source + "names_new.jar");
    ASSERT_TRUE(out.ok) << out.error;
    std::map<std::string, std::string> contents;
    for (const auto& e : out.entries) {
        EXPECT_TRUE(e.contentOk) << e.name;
        // operator[] on a missing name would add an empty entry; a lost entry therefore shows up
        // as an empty-content mismatch.
        contents[e.name] = std::string(e.content.begin(), e.content.end());
    }
    EXPECT_EQ("png", contents[utf8Image]);
    EXPECT_EQ("level", contents[gbkData]);
    EXPECT_NE(std::string::npos, contents[utf8Class].find("com/zidodevudurududu/CanvasPlus"));
    // Nothing under a stand-in name besides: the game's entries and the canvas class.
    for (const auto& [name, bytes] : contents) {
        EXPECT_TRUE(name == "META-INF/MANIFEST.MF" || name == utf8Class || name == utf8Image ||
                    name == gbkData || name.rfind("com/zidodevudurududu/", 0) == 0)
            << name;
    }
}

TEST_F(ConversionTest, HostileArchivesNeverReachOutsideTheJobFolder) {
    // A folder outside that a link in an archive would point at.
    TempFolder outside;
    fs::create_directories(outside.Path() + "nokia/mid/sound");
    std::ofstream(outside.Path() + "nokia/mid/sound/precious.txt") << "keep";
    const ZipFixtureEntry manifest{"META-INF/MANIFEST.MF", kManifest};
    // A symbolic-link entry "com" points at `outside`; if it were followed, the helpers written
    // under com/ would land there.
    const ZipFixtureEntry comLink{"com", outside.Path(), 0120777, UINT32_MAX, 5};
    // The 100 bytes of junk before the archive shift every offset, which unzip can still cope
    // with, so the link check cannot depend on finding the archive at offset zero.
    std::ofstream(source + "pre.jar", std::ios::binary)
        << std::string(100, 'x') << BuildZip({manifest, {"com", outside.Path(), 0120777}});
    const std::string host5 = AddGame("h5.jar", {manifest, comLink});
    // Named like a wildcard pattern that matches another archive beside it.
    const std::string pattern = AddGame("a[1].jar", {manifest, {"g/Main.class", "x"}});
    AddGame("a1.jar", {{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMIDlet-Name: Other\r\n"}});
    // The newline in this file name would add a line of its own to a written descriptor.
    const std::string lineBreak = source + "g\nMIDlet-Delete-Confirm: hi.jar";
    fs::copy_file(source + "a1.jar", lineBreak);

    const BatchResult result = Convert({source + "pre.jar", host5, pattern, lineBreak});
    // Only the bracketed archive converts; the two link archives and the line-break name are
    // refused.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 0}), result.results) << log;
    EXPECT_TRUE(fs::exists(outside.Path() + "nokia/mid/sound/precious.txt"));
    EXPECT_FALSE(fs::exists(outside.Path() + "zidodevudurududu"));
    EXPECT_TRUE(LogHasInOrder({"pre.jar", "拒绝处理：压缩包中含有符号链接", "h5.jar",
                               "拒绝处理：压缩包中含有符号链接", "a[1].jar", "转换完成",
                               "拒绝处理：文件名中含有双引号或控制字符"}))
        << log;
    // The converted archive is the one that was named, not the pattern's match.
    EXPECT_NE(std::string::npos, Slurp(source + "Cobaltrix_out/a[1]_new.jad").find("MIDlet-Name: Game\r\n"));
}

TEST_F(ConversionTest, WorkFolderOfAnotherUserIsLeftAlone) {
    // uid and gid 65534 are another account; only root can hand the folder over to it.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
    fs::create_directories(WorkFolder + "theirs");
    std::ofstream(WorkFolder + "theirs/file") << "x";
    ASSERT_EQ(0, chown(WorkFolder.c_str(), 65534, 65534));
    const BatchResult result = Convert({AddGame("a.jar", {{"META-INF/MANIFEST.MF", kManifest}})});
    EXPECT_FALSE(result.started);
    // A work folder owned by someone else stops the batch before it starts, and its contents stay
    // in place.
    EXPECT_NE(std::string::npos, log.find("无法写入临时目录！")) << log;
    EXPECT_TRUE(fs::exists(WorkFolder + "theirs/file"));
    // Cleanup must also leave the folder of another account alone.
    EXPECT_FALSE(RemoveWorkFolderIfUnused());
    EXPECT_TRUE(fs::exists(WorkFolder + "theirs/file"));
}

TEST_F(ConversionTest, DamagedArchivesFail) {
    // A damaged entry: unzip unpacks the rest, but a game missing a class
    // must not be reported as converted.
    std::string bytes = BuildZip({{"META-INF/MANIFEST.MF", kManifest}, {"g/Main.class", "0123456789"}});
    // The content is stored uncompressed, so the first byte of "0123456789" is part of the entry's
    // data; changing it breaks only the CRC.
    const auto at = bytes.find("0123456789");
    bytes[at] = 'X';
    std::ofstream(source + "damaged.jar", std::ios::binary) << bytes;
    // Keeping the first half drops the central directory and end record; "just text" has neither.
    std::ofstream(source + "cut.jar", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(source + "text.jar", std::ios::binary) << "just text";

    const BatchResult result =
        Convert({source + "damaged.jar", source + "cut.jar", source + "text.jar", source + "game.zip"});
    EXPECT_EQ(0, result.successes) << log;
    EXPECT_TRUE(LogHasInOrder({"damaged.jar", "解压不完整", "cut.jar", "text.jar",
                               "解压错误，或者不是可识别的.jar格式"}))
        << log;
    EXPECT_EQ(std::string::npos, log.find("game.zip\r\n\r\n")) << "a non-jar name logs nothing";
    EXPECT_EQ(std::string::npos, log.find("转换完成"));
    // The tools' output of a failed run stays beside WorkFolder, to be read.
    EXPECT_NE(std::string::npos, Slurp(temp / "Tarnlock_tools.log").find("bad CRC"));
}

TEST_F(ConversionTest, SummaryListsTheSmallerGroupAndAbortStopsBetweenArchives) {
    // b.jar has no manifest, so it is the only failure among three.
    const std::string good1 = AddGame("a.jar", {{"META-INF/MANIFEST.MF", kManifest}});
    const std::string bad = AddGame("b.jar", {{"x.class", "x"}});
    const std::string good2 = AddGame("c.jar", {{"META-INF/MANIFEST.MF", kManifest}});

    BatchResult result = Convert({good1, bad, good2});
    EXPECT_EQ(2, result.successes);
    // Here there are fewer failures than successes, so the summary lists the failures.
    EXPECT_TRUE(LogHasInOrder({"以下文件处理失败或没进行处理:\r\n", bad + "\r\n",
                               "一共处理了 3 个文件，成功 2 个\r\n"}))
        << log;
    EXPECT_TRUE(fs::exists(source + "Cobaltrix_out/a_new.jar")) << "several files go into the sub-folder";

    // The abort is raised after the first archive finishes. One confirmation is asked, one success
    // counts, and the total still reports all three archives.
    observer.abortAfter = 1;
    result = Convert({good1, good2, bad});
    EXPECT_EQ(1, observer.abortQuestions);
    EXPECT_EQ(1, result.successes);
    EXPECT_TRUE(LogHasInOrder({"成功处理了以下文件:\r\n", good1 + "\r\n", "一共处理了 3 个文件，成功 1 个\r\n"}))
        << log;
    // The run clears the abort flag when it ends, so the next batch is not stopped at once.
    EXPECT_EQ(0, abortRequested);
}

TEST_F(ConversionTest, SecondRunSharingTheTemporaryFolderRefuses) {
    FileLock other;
    // A second lock object in this same process holds the lock file, as another run sharing TEMP
    // would.
    ASSERT_EQ(FileLock::Result::Acquired, other.TryAcquire(tempFolder + "/Tarnlock.lock"));
    fs::create_directories(WorkFolder);
    std::ofstream(WorkFolder + "theirs") << "work in progress";
    const BatchResult result = Convert({AddGame("a.jar", {{"META-INF/MANIFEST.MF", kManifest}})});
    EXPECT_FALSE(result.started);
    EXPECT_NE(std::string::npos, log.find("另一个Cobaltrix正在使用临时目录")) << log;
    EXPECT_TRUE(fs::exists(WorkFolder + "theirs")) << "the other run's work is untouched";
    // While the lock is held, the work folder is not removed; once released, it is.
    EXPECT_FALSE(RemoveWorkFolderIfUnused());
    other.Release();
    EXPECT_TRUE(RemoveWorkFolderIfUnused());
}

TEST_F(ConversionTest, CorpusGamesConvertAndReadBack) {
    // COBALTRIX_TEST_CORPUS is a folder fixed at build time; without it the test is skipped.
    if (!fs::is_directory(COBALTRIX_TEST_CORPUS)) GTEST_SKIP() << "no corpus";
    std::vector<std::string> games;
    for (const auto& e : fs::directory_iterator(COBALTRIX_TEST_CORPUS)) {
        if (e.path().extension() != ".jar") continue;
        const std::string copy = source + e.path().filename().string();
        fs::copy_file(e.path(), copy);
        games.push_back(copy);
    }
    // Sorting fixes the order, so before[i] and games[i] line up and the run order does not depend
    // on the directory listing.
    std::sort(games.begin(), games.end());
    ConfigRecord r;
    GetConfigRecord(r);
    // With summaryOnly on, the log holds only the summary, which keeps a long corpus run's log
    // short.
    r.summaryOnly = TRI_ON;
    SetConfigRecord(r);
    std::vector<std::string> before;
    for (const auto& g : games) before.push_back(Slurp(g));

    const BatchResult result = Convert(games);
    std::vector<std::string> outputs;
    // Outputs are gathered from the whole output sub-folder. Their count must equal the game
    // count, so no archive may yield two jars or none.
    for (const auto& e : fs::recursive_directory_iterator(source + "Cobaltrix_out")) {
        if (e.path().extension() == ".jar") outputs.push_back(e.path().string());
    }
    EXPECT_EQ(static_cast<int>(games.size()), result.successes) << log;
    EXPECT_EQ(games.size(), outputs.size());
    for (std::size_t i = 0; i < games.size(); ++i) EXPECT_EQ(before[i], Slurp(games[i])) << games[i];
    for (const auto& out : outputs) EXPECT_TRUE(UnzipTestPasses(out)) << out;
    std::string report;
    EXPECT_TRUE(JdkReadsEveryEntry(outputs, temp.Path(), report)) << report;
}

// Each game's own key codes: three corpus games built for different phones
// in one run. With the choice off every entry of every output is what the
// configured settings give; with it on only the helper canvas changes, each
// archive's by its own family, and a game that does not decide still gets
// the configured table after two that did.
TEST_F(ConversionTest, GameKeysAutoChoosesPerArchiveAndOffChangesNothing) {
    if (!fs::is_directory(COBALTRIX_TEST_CORPUS)) GTEST_SKIP() << "no corpus";
    const DeviceLibrary& library = InstalledDeviceLibrary();
    ASSERT_FALSE(library.empty()) << "the build tree's device library";
    // The Apress example compares no raw key codes: it does not decide.
    std::vector<std::string> games;
    // The first two corpus games compare raw key codes of their phones; the third compares none
    // and must fall back to the configured table.
    for (const char* name : {"raydac__IronWhale_N7210", "raydac__cbomber_e398", "Apress__ch03_jump"}) {
        const std::string copy = source + name + ".jar";
        fs::copy_file(std::string(COBALTRIX_TEST_CORPUS) + "/" + name + ".jar", copy);
        games.push_back(copy);
    }
    const char* families[] = {"Nokia_S40", "Motorola_E398", nullptr};

    // Unpacks each game's output into a folder named by its stem under `into`.
    auto unpackAll = [&](const std::string& into) {
        for (const auto& g : games) {
            const std::string stem = fs::path(g).stem().string();
            fs::create_directories(into + stem);
            EXPECT_EQ(0, RunProgram({"unzip", "-q", source + "Cobaltrix_out/" + stem + "_new.jar", "-d",
                                     into + stem}));
        }
    };
    ASSERT_EQ(3, Convert(games).successes) << log;
    // With the choice off, no key line is logged at all.
    EXPECT_EQ(std::string::npos, log.find("游戏键码")) << "off: no inference, no line";
    unpackAll(temp / "off/");

    fs::remove_all(source + "Cobaltrix_out");
    // gameKeysAuto is a global and is turned off right after the run, so later tests are not
    // affected by it.
    gameKeysAuto = true;
    const BatchResult autoRun = Convert(games);
    gameKeysAuto = false;
    ASSERT_EQ(3, autoRun.successes) << log;
    // The numbers after 按键比较 are the raw key codes each game compared.
    EXPECT_TRUE(LogHasInOrder({"游戏键码: Nokia_S40 (依据: 按键比较 -10 -7; 厂商API Nokia)\r\n",
                               "游戏键码: Motorola_E398 (依据: 按键比较 -23 -22 -21 -20 -6 -5 -2 -1)\r\n",
                               "游戏键码: 无法判断，沿用设置中的键码 (依据: 按键比较 无)\r\n"}))
        << log;
    unpackAll(temp / "auto/");

    const auto templ = LoadResourceData(RT_BINDATA, IDR_CANVASPLUS_MIDP2);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string stem = fs::path(games[i]).stem().string();
        SCOPED_TRACE(stem);
        const std::string off = temp / ("off/" + stem) + "/", on = temp / ("auto/" + stem) + "/";
        // Every regular file except the helper canvas must be identical between the two runs, so
        // the choice may change nothing else.
        for (const auto& e : fs::recursive_directory_iterator(off)) {
            if (!e.is_regular_file()) continue;
            const std::string relative = e.path().string().substr(off.size());
            if (relative == "com/zidodevudurududu/CanvasPlus.class") continue;
            EXPECT_EQ(Slurp(e.path().string()), Slurp(on + relative)) << relative;
        }
        // The live record stands for the configured table. The helper canvas built from it must
        // match the off run.
        ConfigRecord expected;
        GetConfigRecord(expected);
        std::string plain(templ.begin(), templ.end());
        PatchCanvasTemplate(reinterpret_cast<unsigned char*>(plain.data()), templatePatchTableMidp2,
                            expected, FEAT_SCREEN_SIZE);
        EXPECT_EQ(plain, Slurp(off + "com/zidodevudurududu/CanvasPlus.class")) << "off: the settings";
        // For a game with a family, that family's keys are applied to the copy before patching;
        // the third game keeps the configured table.
        if (families[i] != nullptr) ApplyGameKeys(expected, *FindDeviceFamily(library, families[i]));
        std::string own(templ.begin(), templ.end());
        PatchCanvasTemplate(reinterpret_cast<unsigned char*>(own.data()), templatePatchTableMidp2,
                            expected, FEAT_SCREEN_SIZE);
        EXPECT_EQ(own, Slurp(on + "com/zidodevudurududu/CanvasPlus.class")) << "auto: own table";
    }
    ConfigRecord live;
    GetConfigRecord(live);
    // ApplyGameKeys was only ever given copies, so the live record must still hold the defaults.
    EXPECT_EQ(live.mapToKeyCodes, defaultMapToKeyCodes) << "the live record never changes";
}

TEST_F(ConversionTest, LyingSizesAreStoppedWithinTheBudget) {
    // Directories claiming 1,000-byte entries that really hold far more:
    // one giant file, and many files each below the bound of a single file.
    const ZipFixtureEntry manifest{"META-INF/MANIFEST.MF", kManifest};
    // 300 MiB (314,572,800 bytes) of deflated zeros whose header claims 1,000 bytes; method 8 is
    // deflate.
    ZipFixtureEntry giant{"giant.bin", DeflatedZeros(300u << 20), 0100644, 1000};
    giant.method = 8;
    const std::string giantGame = AddGame("giant.jar", {manifest, giant});
    std::vector<ZipFixtureEntry> many{manifest};
    // Twenty parts of 16 MiB each add up to 320 MiB, past the 256 MB budget, while each single
    // part stays under the bound for one file.
    ZipFixtureEntry part{"", DeflatedZeros(16u << 20), 0100644, 1000};
    part.method = 8;
    for (int i = 0; i < 20; ++i) {
        part.name = "part" + std::to_string(i) + ".bin";
        many.push_back(part);
    }
    const std::string manyGame = AddGame("many.jar", many);

    // TEMP's size, looked at while the tools run.
    std::uint64_t peak = 0;
    // The message pump runs while the tools work, so the peak is sampled during unpacking and not
    // only after it.
    SetMessagePump([&] { peak = std::max(peak, FolderTreeSize(tempFolder)); });
    const BatchResult result = Convert({giantGame, manyGame});
    SetMessagePump(nullptr);
    EXPECT_EQ(0, result.successes) << log;
    EXPECT_TRUE(LogHasInOrder(
        {"giant.jar", "拒绝处理：解压后超过256MB", "many.jar", "拒绝处理：解压后超过256MB"}))
        << log;
    // The watch is sampled, so some growth between looks is allowed: here at most 64 MiB over
    // MAX_UNPACKED_BYTES.
    EXPECT_LE(peak, MAX_UNPACKED_BYTES + (64u << 20)) << "the watch lets little pass between looks";
}

TEST_F(ConversionTest, ArchivesTheScreenCannotReadAreNeverUnpacked) {
    // The entries are intact, but the directory is not where the end record
    // says: the unarchiver would search and unpack whatever it found.
    std::string bytes = BuildZip({{"META-INF/MANIFEST.MF", kManifest}, {"g/Main.class", "x"}});
    // With no archive comment the end record is its last 22 bytes, so size-6 is the first byte of
    // its directory-offset field. Flipping bit 6 of that byte moves the stated offset by 64.
    bytes[bytes.size() - 6] ^= 0x40;                        // the directory's offset
    // 64 bytes inserted before the end record also move the real directory away from where the
    // record's offset says it is.
    bytes.insert(bytes.size() - 22, std::string(64, 'z'));  // and where the end record implies
    std::ofstream(source + "lost.jar", std::ios::binary) << bytes;
    bool unpacked = false;
    // Records whether an unpacked folder for lost.jar ever showed up in WorkFolder during the run.
    SetMessagePump([&] { unpacked = unpacked || PathExists(WorkFolder + "lost.jar"); });
    EXPECT_EQ(0, Convert({source + "lost.jar"}).successes) << log;
    SetMessagePump(nullptr);
    EXPECT_FALSE(unpacked);
    EXPECT_TRUE(LogHasInOrder({"lost.jar", "解压错误，或者不是可识别的.jar格式"})) << log;
    EXPECT_EQ(std::string::npos, log.find("解压不完整")) << "unzip never ran";
}

TEST_F(ConversionTest, AFailedHelperUnpackFailsTheGame) {
    // A file where the Nokia classes' folder goes: unzip cannot write them.
    const std::string game = CopyDemo("nokia.jar");
    // A plain file named com/nokia/mid is added to the game, so the unpacked tree has a file where
    // the Nokia helper classes need a folder.
    fs::create_directories(temp / "add/com/nokia");
    std::ofstream(temp / "add/com/nokia/mid") << "in the way";
    ASSERT_EQ(
        0, std::system(("cd " + temp / "add" + " && zip -q " + game + " com/nokia/mid").c_str()));
    EXPECT_EQ(0, Convert({game}).successes) << log;
    EXPECT_TRUE(LogHasInOrder({"写入增强版Nokia API兼容包\r\n", "无法写入辅助类（unzip退出码"}))
        << log;
    EXPECT_EQ(std::string::npos, log.find("转换完成"));
    EXPECT_FALSE(fs::exists(source + "nokia_new.jar"));
}

TEST_F(ConversionTest, OutputsOnAnotherFileSystemAreReplacedWholeOrNotAtAll) {
    // A 512 KiB file system for the outputs, so that they cannot fit on it.
    SmallTmpfs output(512 << 10);
    if (!output.Mounted()) GTEST_SKIP() << "needs root to mount a small file system";
    source = output.Path();
    const std::string game =
        AddGame("game.jar", {{"META-INF/MANIFEST.MF", kManifest}, {"g/Main.class", "x"}});
    // Older outputs stand in the way; a failed run must leave them unchanged.
    std::ofstream(source + "game_new.jar") << "previous good archive";
    std::ofstream(source + "game_new.jad") << "previous good descriptor";
    // Fill the disk: neither the archive nor its descriptor fits.
    {
        std::ofstream filler(source + "filler", std::ios::binary);
        // One MiB is more than the file system holds, so the write fills it and stops.
        filler << std::string(1 << 20, 'f');
    }
    EXPECT_EQ(0, Convert({game}).successes) << log;
    EXPECT_NE(std::string::npos, log.find("无法创建文件:\r\n  " + source + "game_new.jar")) << log;
    EXPECT_EQ("previous good archive", Slurp(source + "game_new.jar"));
    EXPECT_EQ("previous good descriptor", Slurp(source + "game_new.jad"));
    for (const auto& e : fs::directory_iterator(source)) {
        // No temporary file from writing the replacement may be left beside the outputs.
        EXPECT_EQ(std::string::npos, e.path().filename().string().find("cobaltrix"))
            << "no temporary file left";
    }

    fs::remove(source + "filler");
    ASSERT_EQ(1, Convert({game}).successes) << log;
    EXPECT_TRUE(UnzipTestPasses(source + "game_new.jar"));
    // On the second run, with space free again, both files are replaced and the descriptor's size
    // line matches the new archive.
    EXPECT_NE(std::string::npos, Slurp(source + "game_new.jad")
                                     .find("MIDlet-Jar-Size: " +
                                           std::to_string(fs::file_size(source + "game_new.jar"))));
}

TEST_F(ConversionTest, AFullTempFolderIsNamedAsTheFault) {
    // TEMP is a 2 MiB file system, too small for either job.
    SmallTmpfs small(2 << 20);
    if (!small.Mounted()) GTEST_SKIP() << "needs root to mount a small file system";
    setenv("TEMP", small.Path().c_str(), 1);
    InitProcessFolders();
    const ZipFixtureEntry manifest{"META-INF/MANIFEST.MF", kManifest};
    // Here the stated size is the true 8 MiB, so the run fails for lack of TEMP space and not
    // because the size lies.
    ZipFixtureEntry big{"data.bin", DeflatedZeros(8u << 20), 0100644, 8u << 20};
    big.method = 8;
    const std::string unpacksTooMuch = AddGame("unpack.jar", {manifest, big});
    const std::string copiesTooMuch =
        AddGame("copy.jar", {manifest, {"noise.bin", std::string(3u << 20, 'n')}});
    EXPECT_EQ(0, Convert({unpacksTooMuch, copiesTooMuch}).successes) << log;
    EXPECT_TRUE(LogHasInOrder({"unpack.jar", "临时目录空间不足", "copy.jar", "临时目录空间不足"}))
        << log;
    EXPECT_EQ(std::string::npos, log.find("压缩包可能已损坏")) << "the archive is not to blame";
}

TEST_F(ConversionTest, MisleadingSetupsGetMessagesThatSayWhatIsWrong) {
    const std::string game = AddGame("game.jar", {{"META-INF/MANIFEST.MF", kManifest}});
    // An archive named like the packer's own temporary output is refused by name.
    const std::string reserved = AddGame(PACKER_OUTPUT_NAME, {{"META-INF/MANIFEST.MF", kManifest}});
    EXPECT_EQ(0, Convert({reserved}).successes);
    EXPECT_NE(std::string::npos,
              log.find("拒绝处理：文件名与本程序的临时文件Tarnlock_output.jar同名"))
        << log;

    // A double quote in the TEMP path stops the batch before it starts.
    const std::string quoted = temp / "a\"b";
    fs::create_directories(quoted);
    setenv("TEMP", quoted.c_str(), 1);
    InitProcessFolders();
    EXPECT_FALSE(Convert({game}).started);
    EXPECT_NE(std::string::npos, log.find("临时目录的路径中含有双引号")) << log;
}

TEST_F(ConversionTest, UsersOfOneMachineNeverLockEachOtherOut) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
    // With TEMP and TMPDIR both unset, each account's folders are chosen by InitProcessFolders;
    // the second account's folder is removed at the end.
    unsetenv("TEMP");
    unsetenv("TMPDIR");
    InitProcessFolders();
    // Root's run is under way (or was killed) in root's own folder.
    ASSERT_TRUE(PrepareTempFolder());
    FileLock rootRun;
    ASSERT_EQ(FileLock::Result::Acquired, rootRun.TryAcquire(tempFolder + "/Tarnlock.lock"));

    // The source folder is opened to everyone, and the game made read-only, so the second account
    // can read the game and write its outputs beside it.
    fs::permissions(source, fs::perms::all);
    const std::string game = AddGame("game.jar", {{"META-INF/MANIFEST.MF", kManifest}});
    fs::permissions(game, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const pid_t child = fork();
    if (child == 0) {
        // The group is dropped first, because a process no longer running as root could not change
        // it. Exit code 2 marks a failed drop.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        InitProcessFolders();
        ConfigRecord r;
        GetConfigRecord(r);
        r.archiverKind = ARCHIVER_7ZIP;  // an installed packer everyone may run
        SetConfigRecord(r);
        SelectPacker(false);
        const BatchResult result = RunBatch({game}, observer);
        // _exit ends the child without running the parent's test teardown. Status 0 means one
        // success and no lock file left in the child's own folder.
        _exit(result.successes == 1 && !PathExists(tempFolder + "/Tarnlock.lock") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(fs::exists(source + "game_new.jar"));
    // The second account's TEMP folder is removed here, since it lies outside the fixture's
    // folders.
    fs::remove_all("/tmp/cobaltrix-65534");
}

TEST_F(ConversionTest, HostileNamesAndSourcesAreRefusedClearly) {
    const ZipFixtureEntry manifest{"META-INF/MANIFEST.MF", kManifest};
    // unzip takes the name from the Unicode path field.
    const std::string unicode =
        AddGame("unicode.jar", {manifest,
                                {"ok.class", "x", 0100644, UINT32_MAX, 3,
                                 UnicodePathField("ok.class", "../../escaped.class")}});
    // Escape sequences in a file name must not reach the terminal.
    const std::string escape = AddGame("esc\x1b]0;owned\x07.jar", {manifest});
    // A source that never ends, and one that would block the copy.
    const std::string zero = source + "zero.jar";
    // /dev/zero never ends, and a FIFO with no writer blocks a reader; both must fail as
    // unreadable archives.
    fs::create_symlink("/dev/zero", zero);
    const std::string pipe = source + "pipe.jar";
    ASSERT_EQ(0, mkfifo(pipe.c_str(), 0644));

    const BatchResult result = Convert({unicode, escape, zero, pipe});
    EXPECT_EQ(0, result.successes) << log;
    EXPECT_FALSE(fs::exists(temp / "escaped.class"));
    // The escape bytes in the name are logged in \x form. Only the climbing Unicode name is blamed
    // for unicode.jar.
    EXPECT_TRUE(LogHasInOrder({"unicode.jar",
                               "拒绝处理：压缩包中含有指向目录以外的路径:\r\n  ../../escaped.class",
                               "esc\\x1B]0;owned\\x07.jar", "文件名中含有双引号或控制字符",
                               "zero.jar", "解压错误", "pipe.jar", "解压错误"}))
        << log;
    EXPECT_EQ(std::string::npos, log.find('\x1b')) << "no raw escape in the log";
    EXPECT_EQ(std::string::npos, log.find('\x07'));
}

TEST_F(ConversionTest, AWorkFolderSwappedDuringTheRunIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the temporary folder to another user";
    // TEMP inside a folder that another user owns and may change at will.
    const std::string theirs = temp / "theirs/";
    fs::create_directories(theirs);
    ASSERT_EQ(0, chown(theirs.c_str(), 65534, 65534));
    setenv("TEMP", theirs.c_str(), 1);
    InitProcessFolders();
    SelectPacker(false);
    TempFolder outside;

    // Once the run has checked its WorkFolder, they put a link in its place.
    class SwappingObserver : public RecordingObserver {
    public:
        std::string named, outside;
        void ShowCurrentFile(const std::string& text) override {
            RecordingObserver::ShowCurrentFile(text);
            fs::rename(named, named.substr(0, named.size() - 1) + ".moved");
            fs::create_directory_symlink(outside, named.substr(0, named.size() - 1));
        }
    } swapping;
    // WorkFolder ends with a separator, which is why the swap strips its last character.
    swapping.named = WorkFolder;
    swapping.outside = outside.Path();
    const std::string game =
        AddGame("game.jar", {{"META-INF/MANIFEST.MF", kManifest}, {"g/Main.class", "x"}});
    const BatchResult result = RunBatch({game}, swapping);
    log = view.GetText();
    EXPECT_EQ(1, result.successes) << log;
    // The run still succeeds, and nothing went through the link, which stays in place under its
    // name.
    EXPECT_TRUE(fs::is_empty(outside.Path())) << "nothing was written through the link";
    EXPECT_TRUE(fs::is_symlink(theirs + "Tarnlock"));
}

TEST_F(ConversionTest, APackerWritingPastTheBudgetIsStopped) {
    // A stand-in packer that writes far more than any game.
    const std::string packer = temp / "bigrar";
    // The script writes 400,000,000 bytes of zeros to its seventh argument, more than the 256 MB
    // budget.
    std::ofstream(packer) << "#!/bin/sh\nexec head -c 400000000 /dev/zero > \"$7\"\n";
    fs::permissions(packer, fs::perms::owner_all);
    ConfigRecord r;
    GetConfigRecord(r);
    r.archiverKind = ARCHIVER_WINRAR;
    // The packer path is set from the script's own path and length.
    SetConfigText(r.winrarPath, packer.c_str(), packer.size());
    SetConfigRecord(r);
    SelectPacker(false);
    std::uint64_t peak = 0;
    SetMessagePump([&] { peak = std::max(peak, FolderTreeSize(tempFolder)); });
    const BatchResult result = Convert({AddGame("game.jar", {{"META-INF/MANIFEST.MF", kManifest}})});
    SetMessagePump(nullptr);
    EXPECT_EQ(0, result.successes) << log;
    EXPECT_NE(std::string::npos, log.find("合计超过256MB")) << log;
    // Here the peak must stay within MAX_UNPACKED_BYTES with no extra margin, and no output may be
    // written.
    EXPECT_LE(peak, MAX_UNPACKED_BYTES);
    EXPECT_FALSE(fs::exists(source + "game_new.jar"));
}
