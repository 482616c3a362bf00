// Validators that exchange the settings pages' fields with their controls:
// check boxes as 0/1/2, radio groups as an index (-1 for none), drop-down
// lists as an item index, and edits as signed or unsigned decimal numbers
// within a given range or else the range of their 32 bits.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/validate.h>

#include "app/SettingLimits.h"

class wxRadioButton;

// wxCheckBox (two- or three-state) or wxToggleButton <-> 0 unchecked,
// 1 checked, 2 indeterminate (three-state boxes only).
class CheckStateValidator : public wxValidator {
public:
    explicit CheckStateValidator(int* value) : value_(value) {}
    wxObject* Clone() const override { return new CheckStateValidator(value_); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    int* value_;
};

// A group of radio buttons <-> the index of the selected one, -1 when none
// is. Attached to the group's first button. The toolkit keeps one button of
// a group selected, so the group ends in a hidden button that stands for
// "none selected".
class RadioIndexValidator : public wxValidator {
public:
    RadioIndexValidator(int* index, std::vector<wxRadioButton*> buttons, wxRadioButton* noneButton)
        : index_(index), buttons_(std::move(buttons)), noneButton_(noneButton) {}
    wxObject* Clone() const override { return new RadioIndexValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    RadioIndexValidator(const RadioIndexValidator& other)
        : wxValidator(),
          index_(other.index_),
          buttons_(other.buttons_),
          noneButton_(other.noneButton_) {}
    int* index_;
    std::vector<wxRadioButton*> buttons_;
    wxRadioButton* noneButton_;
};

// wxChoice <-> the selected item's index, -1 when none is.
class ChoiceIndexValidator : public wxValidator {
public:
    explicit ChoiceIndexValidator(int* index) : index_(index) {}
    wxObject* Clone() const override { return new ChoiceIndexValidator(index_); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    int* index_;
};

// wxTextCtrl <-> a decimal number. Signed numbers fill an int32, unsigned
// ones a uint32 (stored in the same 32 bits). Refusals show a message and
// put the focus on the edit. With `digitsOnly` the edit takes no other
// typed characters.
class NumberValidator : public wxValidator {
public:
    using Range = SettingRange;
    NumberValidator(std::int32_t* value, bool isSigned, bool digitsOnly);
    NumberValidator(std::int32_t* value, bool isSigned, bool digitsOnly, Range range);
    wxObject* Clone() const override { return new NumberValidator(*this); }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    // Parses the text as the validator does: blanks around, an optional
    // sign ('-' only when signed) and digits. A value beyond 32 bits comes
    // out just beyond them, so the range check refuses it.
    static bool ParseNumber(const wxString& text, bool isSigned, std::int64_t& out);

private:
    NumberValidator(const NumberValidator& other)
        : wxValidator(),
          value_(other.value_),
          isSigned_(other.isSigned_),
          digitsOnly_(other.digitsOnly_),
          hasRange_(other.hasRange_),
          range_(other.range_) {}
    // The given range, else what the field's 32 bits hold.
    Range AllowedRange() const;
    bool InRange(std::int64_t value) const;
    void OnChar(wxKeyEvent& event);
    void Refuse(const wxString& message);

    std::int32_t* value_;
    bool isSigned_;
    bool digitsOnly_;
    bool hasRange_ = false;
    Range range_{0, 0};
    wxDECLARE_EVENT_TABLE();
};
