// The headless front end's log view: flushed log text goes straight to
// standard output, with the log's CR LF line ends turned into LF and other
// control characters written out, never sent raw to the terminal.
#pragma once

#include <cstdio>

#include "app/LogPanel.h"

class StdoutLogView : public LogTextView {
public:
    explicit StdoutLogView(std::FILE* out = stdout) : out_(out) {}

    void SetSelection(long, long) override {}
    void ScrollCaretIntoView() override {}
    void ReplaceSelection(std::string_view text) override;
    void GetSelection(long& start, long& end) const override { start = end = 0; }
    // What was printed is not kept: the terminal holds it, so nothing
    // moves into the overflow store.
    std::string GetText() const override { return {}; }
    void ClearText() override {}

private:
    std::FILE* out_;
};
