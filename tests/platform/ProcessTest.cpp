#include "platform/Process.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempFolder.h"
#include "app/ProcessState.h"
#include "convert/ChildWait.h"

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
    EXPECT_EQ(expected + "\nerr\n", Slurp(log));
}

TEST(Process, MissingProgramDoesNotStart) {
    ChildProcess child;
    EXPECT_FALSE(StartProcess({"/nonexistent/tool"}, "", "", child));
    EXPECT_FALSE(StartProcess({"no-such-program-here"}, "", "", child));
    EXPECT_FALSE(StartProcess({}, "", "", child));
}

TEST(Process, WaitTimesOutWhileTheChildRuns) {
    ChildProcess child;
    ASSERT_TRUE(StartProcess({"sleep", "0.5"}, "", "", child));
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
    EXPECT_EQ(0, FlashUntilForeground(nullptr));
    SetFlashFunction([](void*) { return 1; });
    int window = 0;
    EXPECT_EQ(1, FlashUntilForeground(&window));
    SetFlashFunction(nullptr);
    EXPECT_EQ(0, FlashUntilForeground(&window));
}
