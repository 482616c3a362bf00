// The settings sheet's "KeyCode" page: key-code conversion on or off, what
// the OK key becomes, and the button that opens the key-code dialog.
#pragma once

#include <vector>

#include "ui/ConfigPage.h"

class PPageKeyCodes : public ConfigPage {
public:
    enum {
        ID_CHECK_KEY_CONVERSION = 1014,
        ID_RADIO_OK_UNCHANGED = 1015,
        ID_RADIO_OK_LEFT_SOFT = 1016,
        ID_RADIO_OK_NUM5 = 1017,
        ID_BUTTON_KEY_CODES = 1033,
    };

    explicit PPageKeyCodes(wxWindow* book);

    // The two clicks, as the controls' handlers run them.
    void OnKeyConversionClicked();
    void OnKeyCodesButton();

protected:
    void LoadFields(const ConfigRecord& record) override;
    void UpdateEnabledStates() override;
    void StoreFields(ConfigRecord& record) const override;
    void RegisterToolTips() override;

private:
    int okKeyIndex_ = 0;
    int keyConversion_ = 0;
    std::vector<wxRadioButton*> okKeyRadios_;
};
