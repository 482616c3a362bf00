// The settings pages' validators.
#include "ui/ConfigValidators.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

// On a three-state box, values other than 1 and 2 show as unchecked. On a two-state box or a
// toggle button, any nonzero value shows as checked.
bool CheckStateValidator::TransferToWindow() {
    if (auto* box = wxDynamicCast(GetWindow(), wxCheckBox)) {
        if (box->Is3State()) {
            wxCheckBoxState state = wxCHK_UNCHECKED;
            if (*value_ == 1) state = wxCHK_CHECKED;
            if (*value_ == 2) state = wxCHK_UNDETERMINED;
            box->Set3StateValue(state);
        } else {
            box->SetValue(*value_ != 0);
        }
        return true;
    }
    if (auto* toggle = wxDynamicCast(GetWindow(), wxToggleButton)) {
        toggle->SetValue(*value_ != 0);
        return true;
    }
    return false;
}

bool CheckStateValidator::TransferFromWindow() {
    if (auto* box = wxDynamicCast(GetWindow(), wxCheckBox)) {
        // Maps the box's state back to 0, 1 or 2.
        switch (box->Get3StateValue()) {
            case wxCHK_CHECKED:
                *value_ = 1;
                break;
            case wxCHK_UNDETERMINED:
                *value_ = 2;
                break;
            default:
                *value_ = 0;
                break;
        }
        return true;
    }
    if (auto* toggle = wxDynamicCast(GetWindow(), wxToggleButton)) {
        *value_ = toggle->GetValue() ? 1 : 0;
        return true;
    }
    return false;
}

bool RadioIndexValidator::TransferToWindow() {
    // An index out of range, including -1, selects the hidden button, so no visible button appears
    // set.
    if (*index_ >= 0 && *index_ < static_cast<int>(buttons_.size()))
        buttons_[*index_]->SetValue(true);
    else
        noneButton_->SetValue(true);
    return true;
}

bool RadioIndexValidator::TransferFromWindow() {
    *index_ = -1;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->GetValue()) *index_ = static_cast<int>(i);
    return true;
}

bool ChoiceIndexValidator::TransferToWindow() {
    auto* choice = wxDynamicCast(GetWindow(), wxChoice);
    if (choice == nullptr) return false;
    // An out-of-range index leaves the list with no selection. Reading it back then gives -1.
    choice->SetSelection(
        *index_ >= 0 && *index_ < static_cast<int>(choice->GetCount()) ? *index_ : wxNOT_FOUND);
    return true;
}

bool ChoiceIndexValidator::TransferFromWindow() {
    auto* choice = wxDynamicCast(GetWindow(), wxChoice);
    if (choice == nullptr) return false;
    *index_ = choice->GetSelection();
    return true;
}

// The validator sits in the control's event chain, so the control's typed characters reach OnChar
// first.
wxBEGIN_EVENT_TABLE(NumberValidator, wxValidator) EVT_CHAR(NumberValidator::OnChar)
    wxEND_EVENT_TABLE()

        NumberValidator::NumberValidator(std::int32_t* value, bool isSigned, bool digitsOnly)
    : value_(value), isSigned_(isSigned), digitsOnly_(digitsOnly) {}

NumberValidator::NumberValidator(std::int32_t* value, bool isSigned, bool digitsOnly, Range range)
    : value_(value), isSigned_(isSigned), digitsOnly_(digitsOnly), hasRange_(true), range_(range) {}

namespace {
constexpr std::int64_t kBeyond32Bits = 0x100000000LL;
}  // namespace

// " 42 " gives 42. An empty text or a lone sign is refused. When unsigned, "-0" is refused too,
// because the sign is checked before the digits. "99999999999" stops at 4294967296, which both
// ranges exclude.
bool NumberValidator::ParseNumber(const wxString& text, bool isSigned, std::int64_t& out) {
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < trimmed.length() && (trimmed[pos] == '-' || trimmed[pos] == '+')) {
        negative = trimmed[pos] == '-';
        if (negative && !isSigned) return false;
        ++pos;
    }
    if (pos == trimmed.length()) return false;
    std::int64_t value = 0;
    for (; pos < trimmed.length(); ++pos) {
        wxUniChar c = trimmed[pos];
        if (c < '0' || c > '9') return false;
        // Held just past 32 bits: too large stays too large, without overflow.
        value = std::min(value * 10 + (c.GetValue() - '0'), kBeyond32Bits);
    }
    out = negative ? -value : value;
    return true;
}

NumberValidator::Range NumberValidator::AllowedRange() const {
    if (hasRange_) return range_;
    if (isSigned_) return {INT32_MIN, INT32_MAX};
    // Unsigned values default to 0 through 4294967295.
    return {0, UINT32_MAX};
}

bool NumberValidator::InRange(std::int64_t value) const {
    const Range range = AllowedRange();
    return value >= range.min && value <= range.max;
}

// Uses the application's display name as the title, or the fixed name when there is no application
// object. The focus returns to the control and its text is selected, ready for retyping.
void NumberValidator::Refuse(const wxString& message) {
    wxWindow* control = GetWindow();
    wxMessageBox(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Cobaltrix"),
                 wxOK | wxICON_EXCLAMATION, control);
    control->SetFocus();
    if (auto* edit = wxDynamicCast(control, wxTextCtrl)) edit->SelectAll();
}

// A control that is not a text edit is refused without a message. Bad syntax and an out-of-range
// number give separate messages.
bool NumberValidator::Validate(wxWindow*) {
    auto* edit = wxDynamicCast(GetWindow(), wxTextCtrl);
    if (edit == nullptr) return false;
    std::int64_t value = 0;
    if (!ParseNumber(edit->GetValue(), isSigned_, value)) {
        Refuse(isSigned_ ? wxString(L"请输入一个整数。") : wxString(L"请输入一个正整数。"));
        return false;
    }
    if (!InRange(value)) {
        const Range range = AllowedRange();
        Refuse(wxString::Format(L"请输入 %lld 到 %lld 之间的整数。",
                                static_cast<long long>(range.min),
                                static_cast<long long>(range.max)));
        return false;
    }
    return true;
}

bool NumberValidator::TransferToWindow() {
    auto* edit = wxDynamicCast(GetWindow(), wxTextCtrl);
    if (edit == nullptr) return false;
    // Unsigned fields are shown through their 32 bits, so a stored -1 shows as 4294967295.
    if (isSigned_)
        edit->ChangeValue(wxString::Format("%d", *value_));
    else
        edit->ChangeValue(wxString::Format("%u", static_cast<std::uint32_t>(*value_)));
    return true;
}

bool NumberValidator::TransferFromWindow() {
    auto* edit = wxDynamicCast(GetWindow(), wxTextCtrl);
    if (edit == nullptr) return false;
    std::int64_t value = 0;
    // Fails without a message. ConfigPage::TakeValues relies on this when it keeps taking values
    // after an earlier refusal.
    if (!ParseNumber(edit->GetValue(), isSigned_, value) || !InRange(value)) return false;
    *value_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return true;
}

void NumberValidator::OnChar(wxKeyEvent& event) {
    const int ch = static_cast<int>(event.GetUnicodeKey());
    // Keys that are no characters (editing, navigation) and shortcuts pass.
    if (!digitsOnly_ || ch == WXK_NONE || ch < WXK_SPACE || ch == WXK_DELETE ||
        event.HasModifiers()) {
        event.Skip();
        return;
    }
    if (ch >= '0' && ch <= '9') {
        event.Skip();
        return;
    }
    // Returning without Skip drops the character. The bell sounds unless validators are set to
    // silent.
    if (!wxValidator::IsSilent()) wxBell();
}
