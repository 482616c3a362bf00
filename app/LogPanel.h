// The one reporting channel: every subsystem appends its lines here. Text is
// staged and shown only on a flushing append, so a group of lines appears at
// once; the visible text stays below 30,000 characters, older text moving
// into overflowLog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What the panel needs of the text control that shows the log. Positions
// are the view's own (characters of the control); the panel only stores
// them and hands them back.
class LogTextView {
public:
    virtual ~LogTextView() = default;
    virtual void SetSelection(long start, long end) = 0;
    virtual void ScrollCaretIntoView() = 0;
    // Replaces the selection with `text`, not undoable.
    virtual void ReplaceSelection(std::string_view text) = 0;
    virtual void GetSelection(long& start, long& end) const = 0;
    virtual std::string GetText() const = 0;
    virtual void ClearText() = 0;
};

// A view kept in memory: the tests' view, and the store behind views that
// have no control of their own. Positions are byte offsets.
class MemoryLogView : public LogTextView {
public:
    void SetSelection(long start, long end) override;
    void ScrollCaretIntoView() override {}
    void ReplaceSelection(std::string_view text) override;
    void GetSelection(long& start, long& end) const override;
    std::string GetText() const override { return text_; }
    void ClearText() override;

private:
    std::string text_;
    long selStart_ = 0;
    long selEnd_ = 0;
};

inline constexpr std::size_t LOG_STAGING_LIMIT = 10000;
inline constexpr std::size_t LOG_VISIBLE_LIMIT = 30000;

extern std::string overflowLog;      // text moved out of the visible log
extern std::size_t logShownChars;    // characters inserted since the view was last emptied
extern std::uint8_t summaryThisRun;  // 1: this batch run logs only a summary
extern std::uint8_t logPassThrough;  // 0 while a conversion walks its class files

class LogPanel {
public:
    // The control the log is shown in; null drops flushed text.
    static void SetView(LogTextView* view);
    static LogTextView* View();

    static void Append(std::string_view text, bool flush);
    static void Clear();

    // Back to the state at program start (tests).
    static void Reset();
};
