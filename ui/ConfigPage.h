// The common part of the settings sheet's pages: initialisation on first
// display, ordered data exchange through validators, commit into the live
// record and the tooltips.
#pragma once

#include <vector>

#include <wx/panel.h>

struct ConfigRecord;
class wxRadioButton;
class wxSizer;
class wxValidator;

class ConfigPage : public wxPanel {
public:
    ConfigPage(wxWindow* book, const wxString& caption);

    const wxString& GetCaption() const { return caption_; }
    bool IsInitialised() const { return initialised_; }

    // First display: fields from a copy of the live record, dependent
    // controls, fields into the controls, tooltips. Runs once.
    void InitialisePage();

    // Takes the controls' values into the fields in the page's exchange
    // order. False when a value is refused: the first refused control's
    // validator has shown its message and focused it.
    bool TakeValues();

    // Whether the sheet's OK takes the values again before committing.
    virtual bool TakesValuesOnCommit() const { return true; }

    // Overwrites the page's fields in a fresh copy of the live record and
    // stores the copy, so that the commits of several pages accumulate.
    void Commit();

    // Pages without settings have nothing to exchange or commit.
    virtual bool HasSettings() const { return true; }

    // The window's own transfers are replaced by the ordered ones above;
    // the sheet calls them only for initialised pages.
    bool TransferDataToWindow() override { return true; }
    bool TransferDataFromWindow() override { return true; }
    bool Validate() override { return true; }

protected:
    virtual void LoadFields(const ConfigRecord& record) {}
    virtual void UpdateEnabledStates() {}
    virtual void StoreFields(ConfigRecord& record) const {}
    virtual void RegisterToolTips() {}
    // Run-time texts and links of the controls.
    virtual void InitialiseControls() {}

    // Binds `control` to a field: sets the validator and appends the
    // control to the exchange order.
    void Exchange(wxWindow* control, const wxValidator& validator);
    // Creates a radio group in `parent` (added to `sizer`) whose buttons
    // have the given ids and labels, bound to `index`.
    struct RadioItem {
        int id;
        wxString label;
    };
    std::vector<wxRadioButton*> AddRadioGroup(wxWindow* parent, wxSizer* sizer,
                                              const std::vector<RadioItem>& items, int* index);
    // Shows the fields in the controls.
    void ShowFields();
    // Sets the tooltip of control `id` to the "ConfigToolTips" text `key`.
    void SetToolTipFromKey(int id, const char* key);
    // Sets a tooltip text, wrapped to the tips' width.
    void SetToolTipText(wxWindow* control, const wxString& text);

    wxString tipText_;  // used to build tooltip texts

private:
    wxString caption_;
    std::vector<wxWindow*> exchangeOrder_;
    bool initialised_ = false;
};

// Width of the tips in pixels: longer texts wrap.
inline constexpr int TOOLTIP_MAX_WIDTH = 260;
// Delay before a tip shows, in milliseconds.
inline constexpr int TOOLTIP_DELAY_MS = 200;
