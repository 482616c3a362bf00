#include "ui/LogTextCtrlView.h"

#include <wx/textctrl.h>

#include <algorithm>

LogTextCtrlView::LogTextCtrlView(wxTextCtrl* control, long limit)
    : control_(control), limit_(limit) {
    // What a line end takes in the control: one position where it keeps a
    // line feed (GTK), two where it keeps CR LF (Windows' edit control).
    const wxString kept = control_->GetValue();
    control_->ChangeValue("\n");
    lineEndSize_ = std::max(1L, control_->GetLastPosition());
    control_->ChangeValue(kept);
}

void LogTextCtrlView::SetSelection(long start, long end) {
    control_->SetSelection(start, end);
}

void LogTextCtrlView::ScrollCaretIntoView() {
    control_->ShowPosition(control_->GetInsertionPoint());
}

void LogTextCtrlView::ReplaceSelection(std::string_view text) {
    // Line ends go in as line feeds, which the control stores its own way.
    wxString value = wxString::FromUTF8(text.data(), text.size());
    value.Replace("\r\n", "\n");
    long start = 0, end = 0;
    control_->GetSelection(&start, &end);
    long room = limit_ - (control_->GetLastPosition() - (end - start));
    if (room <= 0) return;
    // Cut at the limit, counted in the control's positions.
    std::size_t keep = 0;
    for (; keep < value.length() && room > 0; ++keep)
        room -= value[keep] == '\n' ? lineEndSize_ : 1;
    if (room < 0) --keep;  // a line end that does not fit whole
    value.Truncate(keep);
    control_->Replace(start, end, value);
    // The caret ends after the inserted text.
    const long after = control_->GetInsertionPoint();
    control_->SetSelection(after, after);
    control_->ShowPosition(after);
}

void LogTextCtrlView::GetSelection(long& start, long& end) const {
    control_->GetSelection(&start, &end);
}

std::string LogTextCtrlView::GetText() const {
    wxString value = control_->GetValue();
    value.Replace("\r\n", "\n");
    value.Replace("\n", "\r\n");
    return std::string(value.utf8_str());
}

void LogTextCtrlView::ClearText() {
    control_->Clear();
}
