// The headless front end as a user runs it: a real process with arguments,
// standard output, exit status and Ctrl+C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "TerminalRun.h"
#include "app/ConfigRecord.h"
#include "platform/Process.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TEMP", temp.Path().c_str(), 1);
        setenv("COBALTRIX_REGISTRY_ROOT", (temp / "registry").c_str(), 1);
        ConfigRecord r{};
        WriteDefaultScalars(r);
        r.deviceKeyCodes = defaultDeviceKeyCodes;
        r.mapToKeyCodes = defaultMapToKeyCodes;
        SetConfigText(r.outputFolderName, "out/", 4);
        record = r;
    }
    void TearDown() override {
        unsetenv("TEMP");
        unsetenv("COBALTRIX_REGISTRY_ROOT");
    }
    std::string WriteSettings() {
        const std::string path = temp / "settings.cfg";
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
        args.insert(args.begin(), COBALTRIX_CLI);
        ChildProcess child;
        fs::remove(temp / "out.txt");
        if (!StartProcess(args, games.Path(), temp / "out.txt", child)) return -1;
        WaitForChild(child, 120000);
        CloseChild(child);
        output = Slurp(temp / "out.txt");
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
    const Case cases[] = {
        {{"--help"}, 0, "Usage: cobaltrix-cli"},
        {{"--version"}, 0, "Cobaltrix v0.60a"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"readme.txt"}, 2, "no .jar archive to convert"},
        {{"--settings"}, 2, "--settings needs a file"},
        {{"--packer", "zstd", "a.jar"}, 2, "--packer takes kzip, 7za or winrar"},
        {{"--settings", "/nonexistent.cfg", "a.jar"}, 2, "is not a 948-byte settings record"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status, Run(c.args)) << c.args[0];
        EXPECT_NE(std::string::npos, output.find(c.says)) << output;
    }
}

TEST_F(CliTest, ConvertsWithASettingsFileAndReportsFailures) {
    const std::string game = CopyDemo("demo.jar");
    ASSERT_EQ(0, Run({"--settings", WriteSettings(), "demo.jar", "notes.txt"})) << output;
    EXPECT_NE(std::string::npos, output.find("skipping notes.txt"));
    EXPECT_NE(std::string::npos, output.find("转换完成。请使用以下文件:\n  " + games / "demo_new.jar"))
        << "relative paths are made full; CR LF becomes LF\n"
        << output;
    EXPECT_TRUE(fs::exists(games / "demo_new.jar"));

    std::ofstream(games / "broken.jar") << "not an archive";
    EXPECT_EQ(1, Run({"--settings", WriteSettings(), "demo.jar", "broken.jar"})) << output;
    EXPECT_NE(std::string::npos, output.find("一共处理了 2 个文件，成功 1 个")) << output;
    EXPECT_TRUE(fs::exists(games / "out/demo_new.jar")) << "two files: the output sub-folder";
}

TEST_F(CliTest, CtrlCStopsBetweenArchives) {
    // A slow packer (a WinRAR stand-in that waits before packing with 7za)
    // keeps the first archive busy while the interrupt arrives.
    const std::string slow = temp / "slowrar";
    std::ofstream(slow) << "#!/bin/sh\nsleep 1\nshift 6\nexec 7za a -tzip -y -r -- \"$@\" >/dev/null\n";
    fs::permissions(slow, fs::perms::owner_all);
    record.archiverKind = ARCHIVER_WINRAR;
    SetConfigText(record.winrarPath, slow.c_str(), slow.size());
    const std::string settings = WriteSettings();
    for (const char* name : {"a.jar", "b.jar", "c.jar"}) CopyDemo(name);

    ChildProcess child;
    ASSERT_TRUE(StartProcess({COBALTRIX_CLI, "--settings", settings, "a.jar", "b.jar", "c.jar"},
                             games.Path(), temp / "out.txt", child));
    usleep(500 * 1000);
    kill(child.pid, SIGINT);
    WaitForChild(child, 60000);
    CloseChild(child);
    output = Slurp(temp / "out.txt");

    EXPECT_EQ(1, child.exitCode) << output;
    EXPECT_TRUE(fs::exists(games / "out/a_new.jar")) << "the archive under way is finished\n" << output;
    EXPECT_FALSE(fs::exists(games / "out/b_new.jar"));
    // The smaller group is listed: here the one archive that converted.
    EXPECT_NE(std::string::npos, output.find("成功处理了以下文件:\n" + games / "a.jar\n")) << output;
    EXPECT_NE(std::string::npos, output.find("一共处理了 3 个文件，成功 1 个")) << output;
}

TEST_F(CliTest, EncryptedArchiveIsRefusedWithoutWaitingOnTheTerminal) {
    std::ofstream(games / "a.class") << "x";
    const std::string command = "cd " + games.Path() + " && zip -q -P pw locked.jar a.class";
    ASSERT_EQ(0, std::system(command.c_str()));
    const std::string settings = WriteSettings();
    const std::string out = temp / "out.txt";
    const std::string game = games / "locked.jar";
    // The program itself runs on the terminal, as from a shell.
    const int status = RunInTerminal(
        [&] {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(COBALTRIX_CLI, COBALTRIX_CLI, "--settings", settings.c_str(), game.c_str(),
                  nullptr);
            return 100;
        },
        30);
    output = Slurp(out);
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
    EXPECT_NE(std::string::npos, output.find("x\\x1B[2J/game_new.jar")) << output;
}
