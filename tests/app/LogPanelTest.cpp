/*
 * Checks the log panel's append path against an in-memory view. Appends without a flush are staged
 * and appear with the next flushing append. A summary run drops text unless logPassThrough is set.
 * Size limits move shown text into overflowLog or drop oversized staging. The panel's state is
 * global, so each test starts and ends with Reset.
 */
#include "app/LogPanel.h"

#include <gtest/gtest.h>

class LogPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The view is attached before the first Reset and detached only after the last one, so the
        // panel never keeps a pointer to this fixture's member once it is gone.
        LogPanel::SetView(&view);
        LogPanel::Reset();
    }
    void TearDown() override {
        LogPanel::Reset();
        LogPanel::SetView(nullptr);
    }
    MemoryLogView view;
};

TEST_F(LogPanelTest, StagedTextAppearsWithTheFlushInOrder) {
    LogPanel::Append("one\r\n", false);
    LogPanel::Append("two\r\n", false);
    EXPECT_EQ("", view.GetText());
    LogPanel::Append("three\r\n", true);
    EXPECT_EQ("one\r\ntwo\r\nthree\r\n", view.GetText());
    // Only shown text is counted: "one\r\n" 5 + "two\r\n" 5 + "three\r\n" 7 = 17.
    EXPECT_EQ(17u, logShownChars);
}

TEST_F(LogPanelTest, TextGoesWhereThePanelLastInsertedWhateverTheSelection) {
    LogPanel::Append("abc", true);
    view.SetSelection(0, 1);  // the user selects something
    LogPanel::Append("def", true);
    EXPECT_EQ("abcdef", view.GetText());
}

TEST_F(LogPanelTest, SummaryRunDropsTextWhileClassesAreWalked) {
    // In a summary run, text is dropped while logPassThrough is 0 and passes when it is 1. Once
    // summaryThisRun is 0, text is shown whatever logPassThrough says.
    summaryThisRun = 1;
    logPassThrough = 0;
    LogPanel::Append("class detail\r\n", true);
    logPassThrough = 1;
    LogPanel::Append("summary\r\n", true);
    EXPECT_EQ("summary\r\n", view.GetText());

    summaryThisRun = 0;
    logPassThrough = 0;
    LogPanel::Append("detail shown\r\n", true);
    EXPECT_EQ("summary\r\ndetail shown\r\n", view.GetText());
}

TEST_F(LogPanelTest, LongLogMovesOlderTextToOverflow) {
    const std::string line(1000, 'x');
    for (int i = 0; i < 30; ++i) LogPanel::Append(line, true);
    EXPECT_EQ(30000u, logShownChars);
    EXPECT_TRUE(overflowLog.empty());
    // Thirty 1000-character appends reach exactly 30000 without overflowing. This one pushes all
    // 30000 into overflowLog and leaves only itself in the view.
    LogPanel::Append("newest", true);
    EXPECT_EQ(30000u, overflowLog.size());
    EXPECT_EQ("newest", view.GetText());
    EXPECT_EQ(0u, logShownChars) << "the text that caused the overflow is not counted";

    LogPanel::Clear();
    EXPECT_TRUE(overflowLog.empty());
    EXPECT_EQ("", view.GetText());
    LogPanel::Append("fresh", true);
    EXPECT_EQ("fresh", view.GetText());
}

TEST_F(LogPanelTest, StagingPastTenThousandCharacters) {
    const std::string chunk(6000, 'a');
    LogPanel::Append(chunk, false);
    LogPanel::Append(chunk, false);  // 12,000 staged without flush: discarded
    LogPanel::Append("after", true);
    EXPECT_EQ("after", view.GetText());

    LogPanel::Append(chunk, false);
    LogPanel::Append(chunk, true);  // with flush: shown in full, not counted
    EXPECT_EQ(5u + 12000u, view.GetText().size());
    EXPECT_EQ(5u, logShownChars);
}
