// The common part of the settings pages.
#include "ui/ConfigPage.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>
#include <wx/validate.h>

#include "app/ConfigRecord.h"
#include "ui/ConfigValidators.h"
#include "ui/UiTextLookup.h"

ConfigPage::ConfigPage(wxWindow* book, const wxString& caption)
    : wxPanel(book, wxID_ANY), caption_(caption) {}

void ConfigPage::InitialisePage() {
    if (initialised_) return;
    initialised_ = true;
    if (HasSettings()) {
        ConfigRecord record;
        GetConfigRecord(record);
        LoadFields(record);
        UpdateEnabledStates();
        ShowFields();
    }
    InitialiseControls();
    if (HasSettings()) {
        wxToolTip::Enable(true);
        wxToolTip::SetDelay(TOOLTIP_DELAY_MS);
#ifdef __WXMSW__
        wxToolTip::SetMaxWidth(TOOLTIP_MAX_WIDTH);
#endif
        RegisterToolTips();
    }
}

bool ConfigPage::TakeValues() {
    // After the first refusal (reported by its validator) the other valid
    // values are still taken, silently, so that a refresh of the controls
    // does not throw away what the user set elsewhere on the page.
    bool allTaken = true;
    for (wxWindow* control : exchangeOrder_) {
        wxValidator* validator = control->GetValidator();
        if (allTaken) {
            if (!validator->Validate(this) || !validator->TransferFromWindow()) allTaken = false;
        } else {
            validator->TransferFromWindow();  // refuses without a message when invalid
        }
    }
    return allTaken;
}

void ConfigPage::Commit() {
    ConfigRecord record;
    GetConfigRecord(record);
    StoreFields(record);
    SetConfigRecord(record);
}

void ConfigPage::Exchange(wxWindow* control, const wxValidator& validator) {
    control->SetValidator(validator);
    exchangeOrder_.push_back(control);
}

void ConfigPage::ShowFields() {
    for (wxWindow* control : exchangeOrder_) control->GetValidator()->TransferToWindow();
}

void ConfigPage::SetToolTipFromKey(int id, const char* key) {
    if (wxWindow* control = FindWindow(id))
        SetToolTipText(control, LookUpText("ConfigToolTips", key));
}

void ConfigPage::SetToolTipText(wxWindow* control, const wxString& text) {
    // The toolkit does not limit a tip's width everywhere, so the text is
    // wrapped here.
    control->SetToolTip(WrapText(text, control, TOOLTIP_MAX_WIDTH));
}

std::vector<wxRadioButton*> ConfigPage::AddRadioGroup(wxWindow* parent, wxSizer* sizer,
                                                      const std::vector<RadioItem>& items,
                                                      int* index) {
    std::vector<wxRadioButton*> buttons;
    for (const RadioItem& item : items) {
        auto* button = new wxRadioButton(parent, item.id, item.label, wxDefaultPosition,
                                         wxDefaultSize, buttons.empty() ? wxRB_GROUP : 0);
        sizer->Add(button, 0, wxALL, 3);
        buttons.push_back(button);
    }
    // Selecting this hidden member of the group shows "none selected".
    auto* none = new wxRadioButton(parent, wxID_ANY, wxString());
    none->Hide();
    Exchange(buttons.front(), RadioIndexValidator(index, buttons, none));
    return buttons;
}
