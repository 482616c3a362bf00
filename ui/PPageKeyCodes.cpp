// The "KeyCode" page.
#include "ui/PPageKeyCodes.h"

#include <cstdint>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/ConfigRecord.h"
#include "ui/ConfigValidators.h"
#include "ui/KeyCodeDialog.h"
#include "app/GameKeysSetting.h"
#include "ui/WorkKeyTables.h"

// Builds the page: a group holding the key-code button and three OK-key radios bound to
// okKeyIndex_, then the conversion checkbox bound to keyConversion_. The radios are kept in
// okKeyRadios_ so that UpdateEnabledStates can grey them out later.
PPageKeyCodes::PPageKeyCodes(wxWindow* book) : ConfigPage(book, "KeyCode") {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, L"键码转换");
    wxStaticBox* box = group->GetStaticBox();

    auto* button = new wxButton(box, ID_BUTTON_KEY_CODES, L"键码设置");
    group->Add(button, 0, wxALL, 5);
    okKeyRadios_ = AddRadioGroup(box, group,
                                 {{ID_RADIO_OK_UNCHANGED, L"不改变OK键定义"},
                                  {ID_RADIO_OK_LEFT_SOFT, L"OK键定义为左软键"},
                                  {ID_RADIO_OK_NUM5, L"OK键定义为数字键[5]"}},
                                 &okKeyIndex_);
    page->Add(group, 0, wxEXPAND | wxALL, 8);

    auto* check = new wxCheckBox(this, ID_CHECK_KEY_CONVERSION, L"启用键码转换功能");
    Exchange(check, CheckStateValidator(&keyConversion_));
    page->Add(check, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(page);

    check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnKeyConversionClicked(); });
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnKeyCodesButton(); });
}

// Copies the record into the page's fields and into the working key tables, which the key-code
// dialog works on while the sheet is open. workGameKeysAuto is filled from gameKeysAuto, which is
// kept outside the record.
void PPageKeyCodes::LoadFields(const ConfigRecord& record) {
    keyConversion_ = record.keyConvEnabled;
    // okKeyMode is a signed 16-bit value; going through uint16 maps a negative stored value to a
    // large positive index, e.g. -1 becomes 65535 rather than -1.
    okKeyIndex_ = static_cast<std::uint16_t>(record.okKeyMode);
    workDeviceKeyCodes = record.deviceKeyCodes;
    workMapToKeyCodes = record.mapToKeyCodes;
    workGameKeysAuto = gameKeysAuto;
}

// Only the radios depend on the checkbox; the checkbox and the key-code button stay enabled in
// every state.
void PPageKeyCodes::UpdateEnabledStates() {
    for (wxRadioButton* radio : okKeyRadios_) radio->Enable(keyConversion_ != 0);
}

// Values are taken first so that keyConversion_ already holds the new check state when
// UpdateEnabledStates reads it.
void PPageKeyCodes::OnKeyConversionClicked() {
    TakeValues();
    UpdateEnabledStates();
}

// The dialog's return value is ignored. Its changes reach the record only when StoreFields copies
// the working tables.
void PPageKeyCodes::OnKeyCodesButton() {
    KeyCodeDialog dialog(this);
    dialog.ShowModal();
}

void PPageKeyCodes::StoreFields(ConfigRecord& record) const {
    record.keyConvEnabled = keyConversion_;
    // This is the reverse of the cast in LoadFields: index 2 stays 2, and 65535 wraps back to -1,
    // so a value that was loaded is stored unchanged.
    record.okKeyMode = static_cast<std::int16_t>(static_cast<std::uint16_t>(okKeyIndex_));
    record.deviceKeyCodes = workDeviceKeyCodes;
    record.mapToKeyCodes = workMapToKeyCodes;
    // Kept outside the record; SaveSettings stores it with the record.
    gameKeysAuto = workGameKeysAuto;
}

void PPageKeyCodes::RegisterToolTips() {
    SetToolTipFromKey(ID_CHECK_KEY_CONVERSION, "IDTT_CHECKENKEYCONV");
    SetToolTipFromKey(ID_RADIO_OK_UNCHANGED, "IDTT_RADIOOK1");
    SetToolTipFromKey(ID_RADIO_OK_LEFT_SOFT, "IDTT_RADIOOK2");
    SetToolTipFromKey(ID_RADIO_OK_NUM5, "IDTT_RADIOOK3");
    SetToolTipFromKey(ID_BUTTON_KEY_CODES, "IDTT_BUTTONCODE");
}
