// The key-code dialog "KeyCode Config": two phone keypads of 25 edits, the
// codes the device sends (left) and the codes the game expects (right). It
// edits the working key tables only; the KeyCode page commits them.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "app/DeviceLibrary.h"
#include "app/KeyPresets.h"

class wxCheckBox;
class wxTextCtrl;

// The path the preset file dialogs start at; reset to the program's folder
// + "*.xml" whenever a key-code dialog is built, then the last file chosen.
extern std::string presetFilePath;

class KeyCodeDialog : public wxDialog {
public:
    enum {
        ID_BUTTON_DEFAULT_LEFT = 1034,
        ID_BUTTON_LOAD_LEFT = 1035,
        ID_BUTTON_SAVE_LEFT = 1036,
        ID_GROUP_LEFT = 1040,
        ID_LINK_DOWNLOAD = 1041,
        ID_GROUP_RIGHT = 1042,
        ID_BUTTON_DEFAULT_RIGHT = 1056,
        ID_BUTTON_LOAD_RIGHT = 1057,
        ID_BUTTON_SAVE_RIGHT = 1058,
        ID_BUTTON_HELP = 1059,
        ID_CHECK_GAME_KEYS_AUTO = 1061,
    };
    // Edit ids in the written key order (LSOFT, RSOFT, UP, DOWN, LEFT,
    // RIGHT, FIRE, NUM1..NUM9, NUM0, STAR, POUND, CUSTOM1..CUSTOM6).
    static const int leftEditIds[PRESET_KEY_COUNT];
    static const int rightEditIds[PRESET_KEY_COUNT];
    // Written-order positions of the right column's fixed keys (NUM1..POUND).
    static constexpr int FIRST_FIXED_KEY = 7;
    static constexpr int LAST_FIXED_KEY = 18;

    explicit KeyCodeDialog(wxWindow* parent);

    // The buttons, as their handlers run them.
    void OnOk();
    void OnHelp();
    void OnDefault(int kind);
    void OnLoadPreset(int kind);
    void OnSavePreset(int kind);
    // The link 1041: a family of the device library into one column.
    void OnDeviceLibrary();
    void ApplyFamily(const DeviceFamily& family, int kind);
    // What Load Preset and Save Preset do with the file chosen in their
    // file dialogs.
    void LoadPresetFile(int kind, const std::string& path);
    void SavePresetFile(int kind, const std::string& path);

    // The 50 fields, in the written key order.
    const KeyCodeDialogModel& GetFields() const { return fields_; }

    // The dialog exchanges its own fields, in its own order.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    bool Validate() override { return true; }

private:
    void BuildColumn(wxWindow* box, const int* ids, bool rightColumn, wxSizer* sizer);
    void ApplyTexts();
    bool TakeValues();
    void ApplyPreset(int kind, const std::string& text, bool ask);
    void OnBackgroundDown(wxMouseEvent& event);
    void OnBackgroundMove(wxMouseEvent& event);
    void OnBackgroundUp(wxMouseEvent& event);
    void BindDrag(wxWindow* window);

    KeyCodeDialogModel fields_;
    wxTextCtrl* edits_[2][PRESET_KEY_COUNT] = {};
    wxCheckBox* gameKeysAuto_ = nullptr;
    wxWindow* dragSource_ = nullptr;
    wxPoint dragOffset_;
};
