// The packer choice, the tools' command lines and RunTool with real child
// processes: a stand-in that records its arguments and working folder, the
// real UnZip unpacking real game archives, and every packer kind repacking
// the job folder into archives that unzip, 7-Zip and the JDK read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/PackerChoice.h"
#include "app/ProcessState.h"
#include "convert/Archivers.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/SymbolicLink.h"
#include "tools/ArchiveReaders.h"
#include "tools/ZipInspector.h"

namespace {

namespace fs = std::filesystem;

// Paths fixed at build time: the folder with this project's packer, and the folder of real game
// archives, without which the last test is skipped.
const std::string kBinFolder = COBALTRIX_BIN_DIR;
const fs::path kCorpus = COBALTRIX_TEST_CORPUS;

// Creates any missing parent folders first so fixtures can name deep paths; the stream is binary
// so content is written byte for byte.
void WriteFile(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Sets the permissions to owner read, write and execute only, replacing any other bits, so RunTool
// can execute the script; the shebang line makes the system shell interpret the body.
void WriteScript(const std::string& path, const std::string& body) {
    WriteFile(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all);
}

// Splits at each newline and drops any text after the last one, so "a\nb\n" gives {a, b} while
// "a\nb" gives only {a}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// A private TEMP with its WorkFolder, the settings and packer strings put
// back afterwards, and the log in memory.
class ArchiversTest : public ::testing::Test {
protected:
    // TEMP points at the test's own folder before InitProcessFolders runs, so WorkFolder and the
    // tool log land inside temp_ and disappear with it; the globals saved here are put back in
    // TearDown.
    void SetUp() override {
        savedTemp_ = GetEnv("TEMP");
        savedPath_ = GetEnv("PATH");
        setenv("TEMP", temp_.Path().c_str(), 1);
        InitProcessFolders();
        ASSERT_TRUE(CreateWorkFolder());
        savedRecord_ = configRecord;
        savedProgram_ = packerProgram;
        savedArguments_ = packerArguments;
        savedJobFolder_ = JobFolder;
        LogPanel::Reset();
        LogPanel::SetView(&view_);
        record_ = temp_ / "record.txt";
        // The recorder script takes the file it writes from RECORD, so the path reaches it through
        // the environment that child processes inherit.
        setenv("RECORD", record_.c_str(), 1);
        // Records the working folder, then argv[0] and each argument, one a
        // line, and prints to both outputs, which must not reach the terminal.
        recorder_ = temp_ / "stand-in/recorder";
        WriteScript(recorder_,
                    "{ pwd; printf '%s\\n' \"$0\" \"$@\"; } > \"$RECORD\"\n"
                    "echo recorder-stdout; echo recorder-stderr >&2\n");
    }

    // The view is detached before view_ and temp_ are destroyed; InitProcessFolders runs again
    // once TEMP is restored, so later tests see the process's own folders.
    void TearDown() override {
        LogPanel::SetView(nullptr);
        LogPanel::Reset();
        configRecord = savedRecord_;
        packerProgram = savedProgram_;
        packerArguments = savedArguments_;
        JobFolder = savedJobFolder_;
        Restore("PATH", savedPath_);
        Restore("TEMP", savedTemp_);
        InitProcessFolders();
    }

    // Returns the one-byte string "\x01" for an unset variable so Restore can tell unset apart
    // from set but empty.
    static std::string GetEnv(const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string("\x01") : std::string(value);
    }
    static void Restore(const char* name, const std::string& value) {
        if (value == "\x01") {
            unsetenv(name);
        } else {
            setenv(name, value.c_str(), 1);
        }
    }

    // The empty-expectation checks below show that appending an empty string with the flag set
    // adds no visible text; the call comes before the view is read.
    std::string LogText() {
        LogPanel::Append("", true);
        return view_.GetText();
    }

    // Zeroes the fixed char array, then copies at most its size minus one bytes, so the path stays
    // NUL-terminated and a longer one is cut short.
    void SetWinrarPath(const std::string& path) {
        std::memset(configRecord.winrarPath, 0, sizeof configRecord.winrarPath);
        std::memcpy(configRecord.winrarPath, path.data(),
                    std::min(path.size(), sizeof configRecord.winrarPath - 1));
    }

    TempFolder temp_;
    MemoryLogView view_;
    std::string record_;
    std::string recorder_;
    std::string savedTemp_, savedPath_;
    ConfigRecord savedRecord_{};
    std::string savedProgram_, savedArguments_, savedJobFolder_;
};

TEST_F(ArchiversTest, SelectPackerSetsBothStringsAndReportsOnlyWhenAsked) {
    SetWinrarPath("/opt/winrar/WinRAR.exe");
    struct Case {
        std::int32_t kind;
        std::string program;
        std::string arguments;
        std::string report;
    } cases[] = {
        {ARCHIVER_KZIP, kzipProgram, "/r /v /y /rn", "\r\n设置为使用内部KZip压缩引擎\r\n"},
        {ARCHIVER_7ZIP, sevenZipProgram, "a -tzip -y -r --", "\r\n设置为使用内部7Zip压缩引擎\r\n"},
        {ARCHIVER_WINRAR, "/opt/winrar/WinRAR.exe", "a -afzip -r -ibck -m5 -o+ ",
         "\r\n设置为使用WinRAR作为压缩引擎\r\n"},
    };
    // Each kind runs once without and once with the report; both strings must be overwritten from
    // "before" either way, and only the reporting run may log, with a CRLF before and after the
    // message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const bool report : {false, true}) {
            LogPanel::Clear();
            packerProgram = packerArguments = "before";
            configRecord.archiverKind = c.kind;
            SelectPacker(report);
            EXPECT_EQ(c.program, packerProgram);
            EXPECT_EQ(c.arguments, packerArguments);
            EXPECT_EQ(report ? c.report : "", LogText());
        }
    }
    // Any other value changes nothing and says nothing.
    for (const std::int32_t kind : {3, -1, 0x7FFFFFFF}) {
        LogPanel::Clear();
        packerProgram = packerArguments = "before";
        configRecord.archiverKind = kind;
        SelectPacker(true);
        EXPECT_EQ("before", packerProgram);
        EXPECT_EQ("before", packerArguments);
        EXPECT_EQ("", LogText());
    }
}

TEST_F(ArchiversTest, CommandLinesAreBuiltCharacterForCharacter) {
    // Both the archive path and the folder name are quoted, so blanks and Chinese characters
    // survive; the two helper lines read from a zip one folder above the job folder.
    EXPECT_EQ(" -o \"/home/u/游戏 一/a b.jar\" -d \"a b.jar\"",
              UnpackCommandLine("/home/u/游戏 一/a b.jar", "a b.jar"));
    EXPECT_EQ(" -o ../Tarnlockcom.zip com/zidodevudurududu/*", CanvasHelperCommandLine());
    EXPECT_EQ(" -o ../Tarnlockcom.zip com/nokia/*", NokiaClassesCommandLine());

    SetWinrarPath("/opt/win rar/rar");
    const struct {
        std::int32_t kind;
        std::string line;
    } repacks[] = {
        {ARCHIVER_KZIP, kzipProgram + " /r /v /y /rn ../Tarnlock_output.jar *"},
        {ARCHIVER_7ZIP, sevenZipProgram + " a -tzip -y -r -- ../Tarnlock_output.jar *"},
        // The arguments' own trailing blank: two blanks before the output.
        {ARCHIVER_WINRAR, "/opt/win rar/rar a -afzip -r -ibck -m5 -o+  ../Tarnlock_output.jar *"},
    };
    // A repack line joins the program, its arguments, the output one folder up and *; the WinRAR
    // path appears unquoted even with a blank.
    for (const auto& r : repacks) {
        configRecord.archiverKind = r.kind;
        SelectPacker(false);
        EXPECT_EQ(r.line, RepackCommandLine());
    }
    // A thread share goes to our packer only.
    packerThreads = 3;
    configRecord.archiverKind = ARCHIVER_KZIP;
    SelectPacker(false);
    EXPECT_EQ(kzipProgram + " /r /v /y /rn /t3 ../Tarnlock_output.jar *", RepackCommandLine());
    configRecord.archiverKind = ARCHIVER_7ZIP;
    SelectPacker(false);
    EXPECT_EQ(sevenZipProgram + " a -tzip -y -r -- ../Tarnlock_output.jar *", RepackCommandLine());
    packerThreads = 0;
    // A path holding a double quote is rejected, since its quotes would end the quoted argument
    // early and split it into further arguments, such as a second -d.
    EXPECT_TRUE(QuotablePath("/home/u/游戏 一/a b.jar"));
    EXPECT_FALSE(QuotablePath("/home/u/a\" -d \"/home/u/.ssh\" \"b.jar"));
}

TEST_F(ArchiversTest, RunToolPassesSplitArgumentsAndWorkingFolderAndHidesOutput) {
    const std::string folder = temp_ / "游戏 folder";
    fs::create_directories(folder);
    const std::string archive = folder + "/一个 game.jar";

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = -1;
    const bool started =
        RunTool(recorder_, UnpackCommandLine(archive, "一个 game.jar"), WorkFolder, &status);
    // Both streams are captured around the run to show the child's output reaches neither of them;
    // its stderr line must land in the tool output log inside WorkFolder instead.
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started);
    EXPECT_EQ(0, status);
    // pwd prints WorkFolder without its trailing slash; the quoted archive path and folder name
    // each arrive as a single argument, blanks included.
    EXPECT_EQ((std::vector<std::string>{WorkFolder.substr(0, WorkFolder.size() - 1), recorder_,
                                        "-o", archive, "-d", "一个 game.jar"}),
              Lines(ReadText(record_)));
    EXPECT_EQ("", out);
    EXPECT_EQ("", err);
    EXPECT_NE(std::string::npos,
              ReadText(WorkFolder + TOOL_OUTPUT_LOG_NAME).find("recorder-stderr"));

    // No program path: the first token names it; "*" arrives as it is.
    JobFolder = WorkFolder + "game.jar/";
    ASSERT_TRUE(CreateFolder(JobFolder));
    SetWinrarPath(recorder_);
    configRecord.archiverKind = ARCHIVER_WINRAR;
    SelectPacker(false);
    ASSERT_TRUE(RunTool("", RepackCommandLine(), JobFolder));
    EXPECT_EQ((std::vector<std::string>{WorkFolder + "game.jar", recorder_, "a", "-afzip", "-r",
                                        "-ibck", "-m5", "-o+", "../Tarnlock_output.jar", "*"}),
              Lines(ReadText(record_)));

    // WinRAR's path stands unquoted: words are joined until they name the
    // program, as on Windows, so a folder with blanks still works.
    const std::string spaced = temp_ / "Program Files/Win RAR/rar";
    fs::create_directories(fs::path(spaced).parent_path());
    fs::copy_file(recorder_, spaced);
    SetWinrarPath(spaced);
    SelectPacker(false);
    ASSERT_TRUE(RunTool("", RepackCommandLine(), JobFolder));
    EXPECT_EQ((std::vector<std::string>{WorkFolder + "game.jar", spaced, "a", "-afzip", "-r",
                                        "-ibck", "-m5", "-o+", "../Tarnlock_output.jar", "*"}),
              Lines(ReadText(record_)));

    // The exit status is passed on; what cannot start is reported as such.
    WriteScript(temp_ / "stand-in/fails", "exit 3\n");
    EXPECT_TRUE(RunTool(temp_ / "stand-in/fails", "", WorkFolder, &status));
    EXPECT_EQ(3, status);
    EXPECT_FALSE(RunTool(temp_ / "stand-in/missing", " -o x", WorkFolder));
    EXPECT_FALSE(RunTool("", temp_ / "stand-in/missing a b", WorkFolder));
    EXPECT_FALSE(RunTool(recorder_, "", temp_ / "no such folder"));
    EXPECT_FALSE(RunTool("", "  ", WorkFolder));
}

TEST_F(ArchiversTest, ProvidesToolLinksAndNamesWhatIsMissing) {
    // On success, problem stays empty and WorkFolder holds links under the tool names the
    // conversion calls: unzip and 7za found on PATH, and the packer taken from the given bin
    // folder.
    configRecord.archiverKind = ARCHIVER_KZIP;
    SelectPacker(false);
    std::string problem;
    ASSERT_TRUE(ProvideToolFiles(problem, kBinFolder)) << problem;
    EXPECT_EQ("", problem);
    EXPECT_EQ(FindProgramInPath("unzip"), ReadSymbolicLink(WorkFolder + "unzip.com"));
    EXPECT_EQ(FindProgramInPath("7za"), ReadSymbolicLink(WorkFolder + "7za.exe"));
    EXPECT_EQ(kBinFolder + "cobaltrix-kzip", ReadSymbolicLink(WorkFolder + "zip.com"));
    // The links run like the programs they name.
    int status = -1;
    // Running zip.com with /? checks that the link resolves and executes with exit status 0.
    ASSERT_TRUE(RunTool(WorkFolder + "zip.com", " /?", WorkFolder, &status));
    EXPECT_EQ(0, status);

    // Nothing on PATH and no packer beside this test: each needed tool is
    // named with what to install; 7za is not needed for KZIP.
    setenv("PATH", (temp_ / "empty").c_str(), 1);
    EXPECT_FALSE(ProvideToolFiles(problem, temp_ / "no packer here"));
    EXPECT_NE(std::string::npos, problem.find("unzip（请安装软件包 unzip）")) << problem;
    EXPECT_NE(std::string::npos, problem.find("cobaltrix-kzip")) << problem;
    EXPECT_EQ(std::string::npos, problem.find("7za")) << problem;
    // A failed provision must remove links made by an earlier one, so the unzip.com created above
    // is gone.
    EXPECT_FALSE(PathExists(WorkFolder + "unzip.com")) << "no stale link to a tool that is gone";

    // With the 7-Zip kind, the real bin folder and PATH still empty, 7za must be named with its
    // package while the packer, now found, is not.
    configRecord.archiverKind = ARCHIVER_7ZIP;
    SelectPacker(false);
    EXPECT_FALSE(ProvideToolFiles(problem, kBinFolder));
    EXPECT_NE(std::string::npos, problem.find("7za（请安装软件包 p7zip-full）")) << problem;
    EXPECT_EQ(std::string::npos, problem.find("cobaltrix-kzip")) << problem;
}

// The road of one archive through the tools: unpack a real game from a
// path with blanks and Chinese characters, extract from the helper package,
// and repack the job folder with every packer kind.
TEST_F(ArchiversTest, RealToolsUnpackExtractAndRepackWithEveryKind) {
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
    configRecord.archiverKind = ARCHIVER_KZIP;
    SelectPacker(false);
    std::string problem;
    ASSERT_TRUE(ProvideToolFiles(problem, kBinFolder)) << problem;

    // The name and folder with blanks and Chinese characters test quoting end to end; JobFolder is
    // WorkFolder plus the archive name and a slash, matching the folder that UnpackCommandLine
    // passes.
    const std::string name = "俄罗斯 方块.jar";
    const std::string source = temp_ / ("我的 游戏/" + name);
    fs::create_directories(fs::path(source).parent_path());
    fs::copy_file(kCorpus / "raydac__Tetris_N3410.jar", source);
    JobFolder = WorkFolder + name + "/";
    int status = -1;
    ASSERT_TRUE(RunTool(WorkFolder + UNZIP_TOOL_NAME, UnpackCommandLine(source, name), WorkFolder,
                        &status));
    EXPECT_EQ(0, status);
    ASSERT_EQ(EntryKind::File, GetEntryKind(JobFolder + "META-INF/MANIFEST.MF"));

    // The helper package, made here with our packer from a small tree.
    const std::string helper = temp_ / "helper";
    WriteFile(helper + "/com/zidodevudurududu/CanvasPlus.class", "canvas helper");
    WriteFile(helper + "/com/nokia/mid/ui/FullCanvas.class", "nokia canvas");
    WriteFile(helper + "/com/other/Unwanted.class", "not asked for");
    // The helper zip is built with this project's packer at WorkFolder/Tarnlockcom.zip, the name
    // the helper lines read from one level above JobFolder.
    ASSERT_EQ(0, RunProgram({kBinFolder + "cobaltrix-kzip", "/r", "/y",
                             WorkFolder + "Tarnlockcom.zip", "*"},
                            helper));
    ASSERT_TRUE(
        RunTool(WorkFolder + UNZIP_TOOL_NAME, CanvasHelperCommandLine(), JobFolder, &status));
    // Each extraction pulls only its own subtree: after the canvas helper run com/nokia is absent,
    // and after the Nokia run com/other is absent.
    EXPECT_EQ(0, status);
    EXPECT_EQ("canvas helper", ReadText(JobFolder + "com/zidodevudurududu/CanvasPlus.class"));
    EXPECT_FALSE(PathExists(JobFolder + "com/nokia"));
    ASSERT_TRUE(
        RunTool(WorkFolder + UNZIP_TOOL_NAME, NokiaClassesCommandLine(), JobFolder, &status));
    EXPECT_EQ("nokia canvas", ReadText(JobFolder + "com/nokia/mid/ui/FullCanvas.class"));
    EXPECT_FALSE(PathExists(JobFolder + "com/other"));

    // WinRAR's stand-in records its command line and packs with 7za.
    const std::string winrar = temp_ / "Win RAR/WinRAR";
    WriteScript(winrar,
                "{ pwd; printf '%s\\n' \"$@\"; } > \"$RECORD\"\n"
                "exec 7za a -tzip -y -r -- \"$7\" \"$8\"\n");
    SetWinrarPath(winrar);

    // The files are listed once before any packing; the output goes to WorkFolder, outside the job
    // folder, so repacking does not change this list.
    const std::vector<std::string> files = FilesBelow(JobFolder);
    const std::string output = WorkFolder + PACKER_OUTPUT_NAME;
    std::vector<std::string> outputs;
    for (const std::int32_t kind : {ARCHIVER_KZIP, ARCHIVER_7ZIP, ARCHIVER_WINRAR}) {
        SCOPED_TRACE(kind);
        configRecord.archiverKind = kind;
        SelectPacker(false);
        // The old output is deleted before each run, so an archive left from the previous kind
        // cannot pass the checks.
        DeleteFileAt(output);
        ASSERT_TRUE(RunTool("", RepackCommandLine(), JobFolder, &status));
        EXPECT_EQ(0, status);
        ASSERT_EQ(EntryKind::File, GetEntryKind(output));
        EXPECT_TRUE(UnzipTestPasses(output));
        EXPECT_TRUE(SevenZipTestPasses(output));
        const InspectedArchive archive = InspectZipFile(output);
        ASSERT_TRUE(archive.ok);
        std::vector<std::string> names;
        for (const auto& e : archive.entries) {
            if (e.name.back() != '/') names.push_back(e.name);  // 7-Zip adds folder entries
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(files, names);
        // A copy is kept for each kind so that the JDK check at the end reads all three archives.
        const std::string kept = temp_ / ("packed-" + std::to_string(kind) + ".jar");
        fs::copy_file(output, kept);
        outputs.push_back(kept);
    }
    // The record holds only the last run, under the WinRAR kind: its working folder, then the
    // arguments without argv[0].
    EXPECT_EQ(
        (std::vector<std::string>{JobFolder.substr(0, JobFolder.size() - 1), "a", "-afzip", "-r",
                                  "-ibck", "-m5", "-o+", "../Tarnlock_output.jar", "*"}),
        Lines(ReadText(record_)));
    std::string report;
    EXPECT_TRUE(JdkReadsEveryEntry(outputs, temp_.Path(), report)) << report;

    // A packer that ends at once without writing: started, but no output.
    WriteScript(temp_ / "stand-in/lazy", "exit 0\n");
    SetWinrarPath(temp_ / "stand-in/lazy");
    configRecord.archiverKind = ARCHIVER_WINRAR;
    SelectPacker(false);
    DeleteFileAt(output);
    EXPECT_TRUE(RunTool("", RepackCommandLine(), JobFolder));
    EXPECT_FALSE(PathExists(output));
}

}  // namespace
