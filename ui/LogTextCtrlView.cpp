#include "ui/LogTextCtrlView.h"

void LogTextCtrlView::ReplaceSelection(std::string_view text) {
    // The control keeps plain line feeds; the log's CR LF would show twice.
    wxString value = wxString::FromUTF8(text.data(), text.size());
    value.Replace("\r\n", "\n");
    long start = 0, end = 0;
    control_->GetSelection(&start, &end);
    control_->Replace(start, end, value);
    const long after = start + static_cast<long>(value.length());
    control_->SetSelection(after, after);
}

std::string LogTextCtrlView::GetText() const {
    wxString value = control_->GetValue();
    value.Replace("\n", "\r\n");
    return std::string(value.utf8_str());
}
