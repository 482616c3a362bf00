// The log panel's view in the main window: the read-only multi-line text
// control. Positions are the control's own.
#pragma once

#include <wx/textctrl.h>

#include "app/LogPanel.h"

class LogTextCtrlView : public LogTextView {
public:
    explicit LogTextCtrlView(wxTextCtrl* control) : control_(control) {}

    void SetSelection(long start, long end) override { control_->SetSelection(start, end); }
    void ScrollCaretIntoView() override { control_->ShowPosition(control_->GetInsertionPoint()); }
    void ReplaceSelection(std::string_view text) override;
    void GetSelection(long& start, long& end) const override { control_->GetSelection(&start, &end); }
    std::string GetText() const override;
    void ClearText() override { control_->Clear(); }

private:
    wxTextCtrl* control_;
};
