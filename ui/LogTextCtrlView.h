// The log panel's view in the main window: the read-only multi-line text
// control. Positions are the control's own: characters, with a line end
// taking one (GTK keeps line feeds) or two (Windows keeps CR LF).
#pragma once

#include "app/LogPanel.h"

class wxTextCtrl;

class LogTextCtrlView : public LogTextView {
public:
    // `limit` bounds the characters the control holds, as an edit control's
    // text limit does: an insertion that would pass it is cut at the limit.
    LogTextCtrlView(wxTextCtrl* control, long limit);

    void SetSelection(long start, long end) override;
    void ScrollCaretIntoView() override;
    void ReplaceSelection(std::string_view text) override;
    void GetSelection(long& start, long& end) const override;
    std::string GetText() const override;
    void ClearText() override;

private:
    wxTextCtrl* control_;
    long limit_;
    long lineEndSize_ = 1;  // positions of one line end in the control
};
