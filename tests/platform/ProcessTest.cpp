/*
 * Runs real child programs through StartProcess and the waiting helpers. A child gets an argument
 * list, a working folder, an optional log file for both output streams, and an optional file size
 * bound. The waits fill exited, exitCode and fileLimitHit in ChildProcess, and CloseChild follows
 * each run. Later tests check that tools cannot reach the terminal, end when the program that
 * started them is killed, and stop at their file bound or when a watch returns false. The message
 * pump, abortRequested and the flash function are global, so each test undoes what it sets.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "TempFolder.h"
#include "TerminalRun.h"
#include "app/ProcessState.h"
#include "convert/ChildWait.h"
#include "platform/FileSystem.h"

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(Process, RunsInTheWorkingFolderAndKeepsItsOutputAway) {
    TempFolder temp;
    ChildProcess child;
    const std::string log = temp / "tool.log";
    ASSERT_TRUE(StartProcess({"sh", "-c", "pwd; echo err >&2; exit 3"}, temp.Path(), log, child));
    EXPECT_EQ(WaitStatus::Exited, WaitForChild(child, 10000));
    CloseChild(child);
    EXPECT_EQ(3, child.exitCode);
    std::string expected = temp.Path();
    expected.pop_back();
    // Standard output and standard error land in the one log, in order. pwd prints the folder
    // without the trailing '/' that temp.Path() carries, hence the pop_back.
    EXPECT_EQ(expected + "\nerr\n", Slurp(log));
}

TEST(Process, MissingProgramDoesNotStart) {
    ChildProcess child;
    EXPECT_FALSE(StartProcess({"/nonexistent/tool"}, "", "", child));
    // A missing absolute path, a name not found on the search path, and an empty argument list all
    // make StartProcess return false.
    EXPECT_FALSE(StartProcess({"no-such-program-here"}, "", "", child));
    EXPECT_FALSE(StartProcess({}, "", "", child));
}

TEST(Process, WaitTimesOutWhileTheChildRuns) {
    ChildProcess child;
    ASSERT_TRUE(StartProcess({"sleep", "0.5"}, "", "", child));
    // A 10 ms wait on a 0.5 s sleep times out without disturbing the child, so a later wait still
    // sees it exit with 0.
    EXPECT_EQ(WaitStatus::TimedOut, WaitForChild(child, 10));
    EXPECT_EQ(WaitStatus::Exited, WaitForChild(child, 10000));
    EXPECT_EQ(0, child.exitCode);
    CloseChild(child);
}

TEST(Process, WaitForAnyReturnsTheChildThatEnded) {
    ChildProcess slow, quick;
    ASSERT_TRUE(StartProcess({"sleep", "1"}, "", "", slow));
    ASSERT_TRUE(StartProcess({"sh", "-c", "exit 4"}, "", "", quick));
    std::vector<ChildProcess*> children = {&slow, &quick};
    // WaitForAnyChild returns the index in the vector of the child that ended, here 1 for quick,
    // and marks only that child as exited; -1 means the time ran out.
    EXPECT_EQ(1, WaitForAnyChild(children, 5000));
    EXPECT_TRUE(quick.exited);
    EXPECT_EQ(4, quick.exitCode);
    EXPECT_FALSE(slow.exited);

    children = {&slow};
    EXPECT_EQ(-1, WaitForAnyChild(children, 50)) << "only the slow one left: a time-out";
    EXPECT_EQ(WaitStatus::Exited, WaitForChild(slow, 5000));
    CloseChild(slow);
    CloseChild(quick);
}

TEST(Process, MessagePumpRunsBetweenSlicesAndCanRequestAnAbort) {
    int pumped = 0;
    SetMessagePump([&] {
        ++pumped;
        abortRequested = 1;  // as the Esc key would
    });
    ChildProcess child;
    ASSERT_TRUE(StartProcess({"sleep", "0.35"}, "", "", child));
    // The pump runs between 100 ms slices, so a 0.35 s child gives two to four calls.
    // abortRequested keeps the value the pump set, and the test clears it afterwards because it is
    // shared.
    WaitWithMessagePump(child);
    CloseChild(child);
    SetMessagePump(nullptr);
    EXPECT_TRUE(child.exited);
    EXPECT_GE(pumped, 2);
    EXPECT_LE(pumped, 4) << "one slice is 100 ms";
    EXPECT_EQ(1, abortRequested);
    abortRequested = 0;
}

TEST(Process, FlashWithoutAWindowIsUnavailable) {
    // A null window gives 0. With a flash function set, its return value is passed back, and with
    // none set the result is 0.
    EXPECT_EQ(0, FlashUntilForeground(nullptr));
    SetFlashFunction([](void*) { return 1; });
    int window = 0;
    EXPECT_EQ(1, FlashUntilForeground(&window));
    SetFlashFunction(nullptr);
    EXPECT_EQ(0, FlashUntilForeground(&window));
}

namespace {

bool ProcessEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    // The state letter comes two characters after the last ')', because the command name in
    // parentheses may itself contain ')'. A missing stat file, or state 'Z', both count as ended.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace

TEST(Process, ToolsNeverReadFromOrStopOnTheTerminal) {
    // A tool that insists on the terminal, as unzip does for a password.
    const int status = RunInTerminal(
        [] {
            ChildProcess child;
            // The shell opens /dev/tty itself and waits for a line; exit code 7 would mean it
            // managed to open the terminal.
            if (!StartProcess({"sh", "-c", "exec 3</dev/tty; read answer <&3; exit 7"}, "", "",
                              child)) {
                return 1;
            }
            WaitWithMessagePump(child);
            return child.exitCode == 7 ? 2 : 0;
        },
        10);
    // 0 means the tool could neither open the terminal nor hang on it.
    EXPECT_EQ(0, status) << "-1: the tool waited on the terminal; 2: it could open it";

    TempFolder temp;
    const std::string zip = temp / "secret.zip";
    std::ofstream(temp / "a.class") << "x";
    ASSERT_EQ(0,
              std::system(("cd " + temp.Path() + " && zip -q -P pw secret.zip a.class").c_str()));
    const int unzipStatus = RunInTerminal(
        [&] {
            ChildProcess child;
            if (!StartProcess({"unzip", "-o", zip, "-d", temp / "out"}, "", "", child)) return 100;
            WaitWithMessagePump(child);
            return child.exitCode;
        },
        10);
    // unzip must give up on the encrypted entry instead of prompting for a password, and it must
    // extract nothing.
    EXPECT_NE(-1, unzipStatus) << "unzip hung asking for the password";
    EXPECT_FALSE(std::ifstream(temp / "out/a.class").good());
}

TEST(Process, ToolsEndWithTheProgram) {
    TempFolder temp;
    const std::string pidFile = temp / "pid";
    const pid_t program = fork();
    if (program == 0) {
        ChildProcess child;
        // exec keeps the shell's pid, so the number written to the file is the pid of the sleep
        // that has to end.
        StartProcess({"sh", "-c", "echo $$ > " + pidFile + "; exec sleep 60"}, "", "", child);
        WaitWithMessagePump(child);
        _exit(0);
    }
    pid_t tool = 0;
    // Polls up to 200 times, 20 ms apart, for the pid file to be written.
    for (int i = 0; i < 200 && tool == 0; ++i) {
        usleep(20'000);
        std::ifstream(pidFile) >> tool;
    }
    ASSERT_GT(tool, 0);
    // SIGKILL gives the program no chance to stop its tool itself; the tool must still end within
    // about 2 s of polling.
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = ProcessEnded(tool);
        if (!ended) usleep(20'000);
    }
    EXPECT_TRUE(ended) << "the tool outlived the program that was killed";
    // Kills a surviving tool so that it does not outlast the test.
    if (!ended) kill(tool, SIGKILL);
}

TEST(Process, ToolsAreStoppedAtTheirFileBoundOrByTheWatch) {
    TempFolder temp;
    ChildProcess child;
    ASSERT_TRUE(StartProcess({"sh", "-c", "exec head -c 100000 /dev/zero > big"}, temp.Path(), "",
                             child, 4096));
    WaitWithMessagePump(child);
    CloseChild(child);
    EXPECT_TRUE(child.fileLimitHit);
    EXPECT_LE(FileSize(temp / "big"), 4096);

    ASSERT_TRUE(StartProcess({"sleep", "30"}, "", "", child));
    int asked = 0;
    // The watch is asked between slices and returns false on its third call, after which the child
    // is stopped and reaped. fileLimitHit from the earlier run must not carry over to the reused
    // ChildProcess.
    WaitWithMessagePump(child, [&] { return ++asked < 3; });
    CloseChild(child);
    EXPECT_TRUE(child.exited) << "stopped and reaped";
    EXPECT_EQ(3, asked);
    EXPECT_FALSE(child.fileLimitHit);
}
