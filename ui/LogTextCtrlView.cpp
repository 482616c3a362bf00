#include "ui/LogTextCtrlView.h"

#include <wx/textctrl.h>

LogTextCtrlView::LogTextCtrlView(wxTextCtrl* control, long limit)
    : control_(control), limit_(limit) {}

void LogTextCtrlView::SetSelection(long start, long end) {
    control_->SetSelection(start, end);
}

void LogTextCtrlView::ScrollCaretIntoView() {
    control_->ShowPosition(control_->GetInsertionPoint());
}

void LogTextCtrlView::ReplaceSelection(std::string_view text) {
    // The control keeps plain line feeds; the log's CR LF would show twice.
    wxString value = wxString::FromUTF8(text.data(), text.size());
    value.Replace("\r\n", "\n");
    long start = 0, end = 0;
    control_->GetSelection(&start, &end);
    const long room = limit_ - (control_->GetLastPosition() - (end - start));
    if (room <= 0) return;
    if (static_cast<long>(value.length()) > room) value.Truncate(room);
    control_->Replace(start, end, value);
    const long after = start + static_cast<long>(value.length());
    control_->SetSelection(after, after);
    control_->ShowPosition(after);
}

void LogTextCtrlView::GetSelection(long& start, long& end) const {
    control_->GetSelection(&start, &end);
}

std::string LogTextCtrlView::GetText() const {
    wxString value = control_->GetValue();
    value.Replace("\n", "\r\n");
    return std::string(value.utf8_str());
}

void LogTextCtrlView::ClearText() {
    control_->Clear();
}
