// The headless front end as a user runs it: a real process with arguments,
// standard output, exit status and Ctrl+C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "DefaultRecord.h"
#include "TempFolder.h"
#include "TerminalRun.h"
#include "app/ConfigRecord.h"
#include "platform/Process.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points TEMP and the registry root into the test's temp folder, which is where the
        // saved-settings test expects its settings to land and be read from again.
        setenv("TEMP", temp.Path().c_str(), 1);
        setenv("COBALTRIX_REGISTRY_ROOT", (temp / "registry").c_str(), 1);
        record = DefaultConfigRecord();
        // The output folder name is set with its length, 4 for "out/", so multi-archive runs write
        // into games/out/.
        SetConfigText(record.outputFolderName, "out/", 4);
    }
    void TearDown() override {
        unsetenv("TEMP");
        unsetenv("COBALTRIX_REGISTRY_ROOT");
    }
    std::string WriteSettings() {
        const std::string path = temp / "settings.cfg";
        // The file is the record's raw bytes, sizeof record of them, which --settings loads.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&record), sizeof record);
        return path;
    }
    std::string CopyDemo(const std::string& name) {
        const std::string path = games / name;
        fs::copy_file(COBALTRIX_DEMO_JAR, path);
        return path;
    }
    // Runs the front end to its end; returns its exit status.
    int Run(std::vector<std::string> args) {
        // The front end's path goes first, so callers pass only its arguments.
        args.insert(args.begin(), COBALTRIX_CLI);
        ChildProcess child;
        // The old output file is removed first, so what is read afterwards is from this run alone.
        fs::remove(temp / "out.txt");
        if (!StartProcess(args, games.Path(), temp / "out.txt", child)) return -1;
        // The working folder is games, so relative archive names in args resolve there.
        WaitForChild(child, 300000);
        CloseChild(child);
        output = Slurp(temp / "out.txt");
        // The exit code is read after the child is closed; a start that failed returned -1 before
        // this.
        return child.exitCode;
    }

    TempFolder temp;
    TempFolder games;
    ConfigRecord record;
    std::string output;
};

}  // namespace

TEST_F(CliTest, UsageVersionAndUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 0 is a normal exit, 2 a usage error and 1 a conversion that failed, as for an archive
    // that is not there.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: cobaltrix-cli"},
        {{"--version"}, 0, "Cobaltrix v0.60a"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"readme.txt"}, 2, "no .jar archive to convert"},
        {{"--settings"}, 2, "--settings needs FILE"},
        {{"--packer", "zstd", "a.jar"}, 2, "--packer takes kzip, 7za or winrar"},
        {{"--settings", "/nonexistent.cfg"}, 2, "is not a 948-byte settings record"},
        {{"missing.jar"}, 1, "missing.jar: file not found"},
        {{"--device", "Nokia", "a.jar"}, 2, "no phone family Nokia (see --list-devices)"},
        {{"--game-keys"}, 2, "--game-keys needs NAME"},
        {{"--set", "screenWidth=2000"},
         2,
         "screenWidth takes a whole number from 64 to 1024, not \"2000\""},
        {{"--set", "screenSize=100"}, 2, "unknown setting \"screenSize\""},
        {{"--set", "screenWidth"}, 2, "--set takes NAME=VALUE"},
        {{"--screen", "176"}, 2, "--screen takes WIDTHxHEIGHT"},
        {{"--screen", "176x2000"}, 2, "screenHeight takes a whole number from 64 to 1024"},
        {{"--preset", "/nonexistent.xml"}, 2, "cannot read the key-code preset"},
        {{"--set", "deviceKeyCodes.UP=42"},
         2,
         "deviceKeyCodes.UP and deviceKeyCodes.STAR send the same code 42"},
        {{"-j", "0"}, 2, "-j takes a number of archives at a time"},
        {{"--print-settings=1"}, 2, "--print-settings takes no value"},
    };
    for (const auto& c : cases) {
        // Each case is a separate process, so a case's message is looked for only in its own
        // output.
        EXPECT_EQ(c.status, Run(c.args)) << c.args[0];
        EXPECT_NE(std::string::npos, output.find(c.says)) << output;
    }
    // Every option the help lists comes with an example.
    ASSERT_EQ(0, Run({"--help"}));
    // Each option the help lists is followed, somewhere after it, by an example line.
    for (const char* option : {"--settings", "--preset FILE", "--preset-mapto", "--screen WxH",
                               "--set NAME=VALUE", "--packer", "--print-settings",
                               "--save-settings", "--output-dir DIR", "-j, --jobs [N]",
                               "--list-devices", "--device NAME", "--game-keys NAME"}) {
        const auto at = output.find(option);
        ASSERT_NE(std::string::npos, at) << option;
        EXPECT_NE(std::string::npos, output.find("e.g. cobaltrix-cli", at)) << option;
    }
    // The help text must not list the job-area option.
    EXPECT_EQ(std::string::npos, output.find("--job-area")) << "the children's option is no user's";
}

TEST_F(CliTest, ListsTheDeviceLibraryAndConvertsForAFamily) {
    ASSERT_EQ(0, Run({"--list-devices"})) << output;
    std::istringstream lines(output);
    int families = 0;
    // Each output line is one phone family; the counter goes up once per line read.
    for (std::string line; std::getline(lines, line); ++families) {
        EXPECT_NE(std::string::npos, line.find(" LSOFT=")) << line;
        EXPECT_NE(std::string::npos, line.find(" POUND=35 ")) << line;
        EXPECT_NE(std::string::npos, line.rfind(" SCREEN=")) << line;
    }
    EXPECT_GE(families, 7);
    // The exact key codes of one family are checked, as the start of its line.
    EXPECT_NE(std::string::npos, output.find("Siemens LSOFT=-1 RSOFT=-4 UP=-59 DOWN=-60 LEFT=-61 RIGHT=-62 FIRE=-26 ")) << output;

    CopyDemo("demo.jar");
    // The family name is given in lower case and is still found.
    ASSERT_EQ(0, Run({"--settings", WriteSettings(), "--device", "siemens", "--game-keys", "Nokia_S60",
                      "demo.jar"}))
        << output;
    EXPECT_NE(std::string::npos, output.find("转换完成")) << output;
    ASSERT_EQ(0, Run({"--settings", WriteSettings(), "--game-keys", "auto", "demo.jar"})) << output;
    // With the game keys on auto, the log reports which game key codes were used.
    EXPECT_NE(std::string::npos, output.find("游戏键码: ")) << output;
}

TEST_F(CliTest, ConvertsWithASettingsFileAndReportsFailures) {
    const std::string game = CopyDemo("demo.jar");
    // A file that is not a .jar archive is skipped with a note, and the run still exits with 0.
    ASSERT_EQ(0, Run({"--settings", WriteSettings(), "demo.jar", "notes.txt"})) << output;
    EXPECT_NE(std::string::npos, output.find("skipping notes.txt"));
    // A single archive is written beside its source, and its path is logged whole even though it
    // was given relative.
    EXPECT_NE(std::string::npos, output.find("转换完成。请使用以下文件:\n  " + games / "demo_new.jar"))
        << "relative paths are made full; CR LF becomes LF\n"
        << output;
    EXPECT_TRUE(fs::exists(games / "demo_new.jar"));

    std::ofstream(games / "broken.jar") << "not an archive";
    // One archive that is not a zip makes the whole run exit with 1.
    EXPECT_EQ(1, Run({"--settings", WriteSettings(), "demo.jar", "broken.jar"})) << output;
    EXPECT_NE(std::string::npos, output.find("一共处理了 2 个文件，成功 1 个")) << output;
    // With two archives the outputs go into the output sub-folder named in the record.
    EXPECT_TRUE(fs::exists(games / "out/demo_new.jar")) << "two files: the output sub-folder";
}

TEST_F(CliTest, CtrlCStopsBetweenArchives) {
    // A slow packer (a WinRAR stand-in that waits before packing with 7za)
    // keeps the first archive busy while the interrupt arrives.
    const std::string slow = temp / "slowrar";
    // The script waits a second, drops the first six arguments it is given and packs the rest as a
    // zip.
    std::ofstream(slow) << "#!/bin/sh\nsleep 1\nshift 6\nexec 7za a -tzip -y -r -- \"$@\" >/dev/null\n";
    fs::permissions(slow, fs::perms::owner_all);
    // The slow script takes the place of the external packer for every conversion of this test.
    record.archiverKind = ARCHIVER_WINRAR;
    SetConfigText(record.winrarPath, slow.c_str(), slow.size());
    const std::string settings = WriteSettings();
    for (const char* name : {"a.jar", "b.jar", "c.jar", "d.jar"}) CopyDemo(name);

    // Two at a time, the two under way are finished and the others not started.
    struct Case {
        const char* jobs;
        std::vector<std::string> converted, left;
        const char* listed;
    };
    // With -j 1 only a is under way when the interrupt comes; with -j 2 both a and b are.
    const Case cases[] = {
        {"1", {"a"}, {"b", "c", "d"}, "成功处理了以下文件:\n"},  // the smaller group
        {"2", {"a", "b"}, {"c", "d"}, "以下文件处理失败或没进行处理:\n"},
    };
    for (const Case& c : cases) {
        fs::remove_all(games / "out");
        ChildProcess child;
        ASSERT_TRUE(StartProcess({COBALTRIX_CLI, "--settings", settings, "-j", c.jobs, "a.jar",
                                  "b.jar", "c.jar", "d.jar"},
                                 games.Path(), temp / "out.txt", child));
        // Half a second in, the first packer is still inside its one-second wait.
        usleep(500 * 1000);
        kill(child.pid, SIGINT);
        WaitForChild(child, 60000);
        CloseChild(child);
        output = Slurp(temp / "out.txt");

        // A run cut short by the interrupt exits with 1.
        EXPECT_EQ(1, child.exitCode) << output;
        for (const auto& name : c.converted)
            EXPECT_TRUE(fs::exists(games / ("out/" + name + "_new.jar")))
                << name << " is finished\n"
                << output;
        for (const auto& name : c.left)
            EXPECT_FALSE(fs::exists(games / ("out/" + name + "_new.jar"))) << name;
        // The smaller group is the one listed: with one converted 1 * 2 < 4, so the converted list
        // is checked; with two 2 * 2 is not below 4, so the list of those left is.
        const auto& listedGroup = c.converted.size() * 2 < 4 ? c.converted : c.left;
        std::string list = c.listed;
        // Each listed name is its full path in games, one per line.
        for (const auto& name : listedGroup) list += games / (name + ".jar\n");
        EXPECT_NE(std::string::npos, output.find(list)) << output;
        EXPECT_NE(std::string::npos, output.find("一共处理了 4 个文件，成功 " +
                                                 std::to_string(c.converted.size()) + " 个"))
            << output;
    }
}

namespace {

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // A last line without a line end is kept, and a text ending in '\n' gives no empty last line.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Reads width bytes stored little-endian; bytes 0x34 0x12 with width 2 give 0x1234.
std::uint32_t Little(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// A converted archive with the modification times of its entries blanked:
// the files a conversion writes carry the time of the run, whatever runs it.
std::string WithoutEntryTimes(std::string zip) {
    // The last end-of-central-directory record; a text without one is returned unchanged.
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) return zip;
    // Offset 10 of that record is the number of entries and offset 16 is where the central
    // directory starts.
    std::size_t at = Little(zip, end + 16, 4);  // start of the central directory
    for (std::uint32_t n = Little(zip, end + 10, 2); n > 0; --n) {
        // Offset 42 of a central header gives the offset of the entry's local header.
        const std::size_t local = Little(zip, at + 42, 4);
        zip.replace(at + 12, 4, 4, '\0');     // central header: time, date
        zip.replace(local + 10, 4, 4, '\0');  // local header: time, date
        // A central header is 46 bytes plus its name, extra and comment lengths, read from offsets
        // 28, 30 and 32.
        at += 46 + Little(zip, at + 28, 2) + Little(zip, at + 30, 2) + Little(zip, at + 32, 2);
    }
    return zip;
}

// Every file under `folder`, by relative path, with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    // Keys are paths relative to folder, so two runs in the same folder compare entry by entry;
    // std::map keeps them sorted.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] =
                WithoutEntryTimes(Slurp(entry.path().string()));
    }
    return files;
}

// A value of each setting other than its default, within the pages' limits.
std::string OtherValue(const std::string& name, int index) {
    // Fixed values differ from each setting's default; the test asserts that each one does.
    const std::map<std::string, std::string> scalars = {{"screenWidth", "176"},
                                                        {"screenHeight", "208"},
                                                        {"keyConvEnabled", "0"},
                                                        {"fullScreenMode", "2"},
                                                        {"resolutionMode", "1"},
                                                        {"okKeyMode", "2"},
                                                        {"summaryOnly", "0"},
                                                        {"outputToSubfolder", "1"},
                                                        {"alwaysOnTop", "0"},
                                                        {"manifestAttrFilter", "1"},
                                                        {"manifestCharFilter", "0"},
                                                        {"outputFolderName", "converted/"},
                                                        {"winrarPath", "/opt/rar/rar"},
                                                        {"fontReplace", "1"},
                                                        {"fontFaceMask", "191"},
                                                        {"fontStyleMask", "253"},
                                                        {"fontSizeSmall", "LARGE"},
                                                        {"fontSizeMedium", "SMALL"},
                                                        {"fontSizeLarge", "MEDIUM"},
                                                        {"maxJarSize", "4000000000"},
                                                        {"abandonOversizeJar", "0"},
                                                        {"skipNonAdaptiveGames", "1"},
                                                        {"skipExtendedNokiaApiGames", "1"},
                                                        {"notifyWhenDone", "0"},
                                                        {"saveToFile", "1"},
                                                        {"renameChineseNames", "0"},
                                                        {"writeMainJad", "0"},
                                                        {"writeSecondJad", "0"},
                                                        {"archiverKind", "1"},
                                                        {"midp1Mode", "1"}};
    if (const auto it = scalars.find(name); it != scalars.end()) return it->second;
    // Key codes count up from 1000 by line, so no two device keys share a code, which the front
    // end would refuse.
    if (name.rfind("deviceKeyCodes.", 0) == 0) return std::to_string(1000 + index);
    if (name.rfind("mapToKeyCodes.", 0) == 0) return std::to_string(-100 - index);
    if (name.rfind("preset", 0) == 0) return std::to_string(500 + index);
    // A name with no other value gives an empty string, and the test stops on it.
    return {};
}

}  // namespace

TEST_F(CliTest, EverySettingRoundTripsThroughPrintSettings) {
    const std::string settings = WriteSettings();
    // Printing alone lists every setting as NAME=VALUE, in a fixed order.
    ASSERT_EQ(0, Run({"--settings", settings, "--print-settings"})) << output;
    const std::vector<std::string> defaults = Lines(output);
    ASSERT_GT(defaults.size(), 70u);

    std::vector<std::string> args = {"--settings", settings};
    std::string expected;
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        // The name is everything before the first '='.
        const std::string name = defaults[i].substr(0, defaults[i].find('='));
        const std::string value = OtherValue(name, static_cast<int>(i));
        ASSERT_FALSE(value.empty()) << "no other value for " << name;
        ASSERT_NE(defaults[i], name + "=" + value);
        // Each setting gets its own --set, in the order it was printed.
        args.insert(args.end(), {"--set", name + "=" + value});
        expected += name + "=" + value + "\n";
    }
    args.push_back("--print-settings");
    ASSERT_EQ(0, Run(args)) << output;
    // The printed settings must come back exactly, in the same order and with every value changed.
    EXPECT_EQ(expected, output);
}

TEST_F(CliTest, SavedSettingsAreWhereTheDesktopProgramKeepsThem) {
    // Without --settings the settings are saved to the place the desktop program uses, under the
    // registry root set in SetUp.
    ASSERT_EQ(0, Run({"--screen", "240x320", "--set", "okKeyMode=1", "--save-settings"})) << output;
    EXPECT_NE(std::string::npos, output.find("配置已保存到")) << output;
    EXPECT_EQ(std::string::npos, output.find("Let's go")) << "saving alone converts nothing";

    // A later run with no settings file reads the saved ones.
    ASSERT_EQ(0, Run({"--print-settings"})) << output;
    for (const char* line : {"\nscreenWidth=240\n", "\nscreenHeight=320\n", "\nokKeyMode=1\n"})
        EXPECT_NE(std::string::npos, ("\n" + output).find(line)) << line << output;
}

TEST_F(CliTest, PresetsFillTheDeviceAndTheMapToTables) {
    auto preset = [this](const std::string& name, const std::string& root,
                         const std::string& keys) {
        // The file has the expected root element, CR LF line ends and one KeyCodes element holding
        // the given keys.
        std::ofstream(games / name) << "<?xml version='1.0' encoding='UTF-8'?>\r\n<" << root
                                    << ">\r\n\t<KeyCodes TargetDevice = 'Phone'>\r\n"
                                    << keys << "\t</KeyCodes>\r\n</" << root << ">";
    };
    const std::string keys =
        "\t\t<Const KeyName='LSOFT' Value='-100'/>\r\n\t\t<Const KeyName='NUM1' Value='101'/>\r\n"
        "\t\t<Const KeyName='CUSTOM1' Value='7'/>\r\n";
    preset("device.xml", "CobaltrixConfig", keys);
    preset("mapto.xml", "CobaltrixConfig", keys);
    preset("other.xml", "OtherConfig", keys);

    ASSERT_EQ(0, Run({"--settings", WriteSettings(), "--preset", "device.xml", "--preset-mapto",
                      "mapto.xml", "--print-settings"}))
        << output;
    // Keys from a preset fill both tables; RSOFT, which the preset does not name, must print as
    // -22.
    for (const char* line : {"\ndeviceKeyCodes.LSOFT=-100\n", "\ndeviceKeyCodes.NUM1=101\n",
                             "\ndeviceKeyCodes.CUSTOM1=7\n", "\nmapToKeyCodes.LSOFT=-100\n",
                             "\nmapToKeyCodes.CUSTOM1=7\n", "\ndeviceKeyCodes.RSOFT=-22\n"})
        EXPECT_NE(std::string::npos, output.find(line)) << line << output;

    // A preset with another root element is a usage error.
    EXPECT_EQ(2, Run({"--preset", "other.xml", "--print-settings"}));
    EXPECT_NE(std::string::npos, output.find("other.xml: not a key-code preset")) << output;
}

TEST_F(CliTest, OutputDirHoldsEveryOutput) {
    CopyDemo("demo.jar");
    // The relative output folder is made under the working folder, and both outputs go there.
    ASSERT_EQ(0, Run({"--settings", WriteSettings(), "--output-dir", "made/here", "demo.jar"}))
        << output;
    EXPECT_TRUE(fs::exists(games / "made/here/demo_new.jar")) << output;
    EXPECT_TRUE(fs::exists(games / "made/here/demo_new.jad")) << output;
    EXPECT_FALSE(fs::exists(games / "demo_new.jar"));
    // No output goes beside the source or into the output sub-folder.
    EXPECT_FALSE(fs::exists(games / "out"));
}

TEST_F(CliTest, TwoAtATimeGivesTheOutputsAndTheLogOfOneAtATime) {
    std::vector<std::string> corpus;
    if (fs::is_directory(COBALTRIX_TEST_CORPUS)) {
        for (const auto& e : fs::directory_iterator(COBALTRIX_TEST_CORPUS))
            if (e.path().extension() == ".jar") corpus.push_back(e.path().string());
    }
    // Without at least two archives there is no second archive to copy as b/same.jar, so the test
    // is skipped.
    if (corpus.size() < 2) GTEST_SKIP() << "no game corpus at " << COBALTRIX_TEST_CORPUS;
    std::sort(corpus.begin(), corpus.end());

    // The whole corpus, and two archives of the same name from different
    // folders, first beside their sources and then into one output folder,
    // where the later one in the list must win.
    const std::string settings = WriteSettings();
    std::vector<std::string> all;
    for (const auto& path : corpus) all.push_back(fs::path(path).filename().string());
    all.insert(all.end(), {"a/same.jar", "b/same.jar"});
    struct Scenario {
        std::vector<std::string> args;
    };
    const Scenario scenarios[] = {
        {all},
        {{"--output-dir", "out", "a/same.jar", "b/same.jar"}},
    };
    for (const Scenario& scenario : scenarios) {
        std::map<std::string, std::string> outputs[2];
        std::string logs[2];
        for (int run = 0; run < 2; ++run) {
            // Each run starts from a fresh copy of the corpus, so the second run's outputs can be
            // compared with the first's.
            fs::remove_all(games.Path());
            fs::create_directories(games / "a");
            fs::create_directories(games / "b");
            for (const auto& path : corpus)
                fs::copy_file(path, games / fs::path(path).filename().string());
            // Two archives of the same name hold different games: the first and second of the
            // sorted corpus.
            fs::copy_file(corpus[0], games / "a/same.jar");
            fs::copy_file(corpus[1], games / "b/same.jar");
            std::vector<std::string> args = {"--settings", settings, "-j", run == 0 ? "1" : "2"};
            args.insert(args.end(), scenario.args.begin(), scenario.args.end());
            Run(args);
            logs[run] = output;
            outputs[run] = Snapshot(games.Path());
        }
        // Two at a time must give the same log text as one at a time, not only the same files.
        EXPECT_EQ(logs[0], logs[1]);
        ASSERT_EQ(outputs[0].size(), outputs[1].size());
        for (const auto& [name, bytes] : outputs[0]) {
            // Every file of the first run must be in the second with the same bytes, entry times
            // aside.
            EXPECT_TRUE(outputs[1].count(name) && outputs[1].at(name) == bytes) << name;
        }
        // One piece per archive, in list order.
        std::size_t at = 0;
        for (const auto& name : scenario.args) {
            if (name.size() < 4 || name.substr(name.size() - 4) != ".jar") continue;
            // Each search starts from the previous find, so the markers must appear in list order.
            at = logs[1].find("开始处理:\n  " + games / name + "\n", at);
            ASSERT_NE(std::string::npos, at) << name;
        }
    }
    // b/same.jar is still the second corpus archive: the conversion leaves its source as it was.
    EXPECT_EQ(Slurp(corpus[1]), Slurp(games / "b/same.jar"));
    EXPECT_TRUE(fs::exists(games / "out/same_new.jar"));
}

TEST_F(CliTest, EncryptedArchiveIsRefusedWithoutWaitingOnTheTerminal) {
    std::ofstream(games / "a.class") << "x";
    // zip with -P writes a password-protected archive.
    const std::string command = "cd " + games.Path() + " && zip -q -P pw locked.jar a.class";
    ASSERT_EQ(0, std::system(command.c_str()));
    const std::string settings = WriteSettings();
    const std::string out = temp / "out.txt";
    const std::string game = games / "locked.jar";
    // The program itself runs on the terminal, as from a shell.
    const int status = RunInTerminal(
        [&] {
            // The child's standard output and error both go to the output file.
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(COBALTRIX_CLI, COBALTRIX_CLI, "--settings", settings.c_str(), game.c_str(),
                  nullptr);
            // Reached only when execl failed.
            return 100;
        },
        30);
    output = Slurp(out);
    // The front end must refuse the archive and exit with 1 without waiting for input on the
    // terminal.
    EXPECT_EQ(1, status) << "-1: it hung\n" << output;
    EXPECT_NE(std::string::npos, output.find("压缩包已加密")) << output;
}

TEST_F(CliTest, ControlCharactersInNamesNeverReachTheTerminalRaw) {
    // A folder named with a sequence that would clear the screen.
    const std::string folder = games / "x\x1b[2J";
    fs::create_directories(folder);
    fs::copy_file(COBALTRIX_DEMO_JAR, folder + "/game.jar");
    EXPECT_EQ(0, Run({"--settings", WriteSettings(), folder + "/game.jar"})) << output;
    EXPECT_EQ(std::string::npos, output.find('\x1b'));
    // The escape character is shown as the text \x1B, so the path is still readable and the
    // terminal never gets the raw byte.
    EXPECT_NE(std::string::npos, output.find("x\\x1B[2J/game_new.jar")) << output;
}
