// The settings sheet's "Screen" page: full-screen behaviour, the target
// screen size with four preset buttons (and a mode that saves the current
// size into the next preset clicked), and what size the game is told.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/ConfigPage.h"

struct DeviceFamily;

class wxButton;
class wxTextCtrl;
class wxToggleButton;

class PPageScreen : public ConfigPage {
public:
    enum {
        ID_EDIT_HEIGHT = 1001,
        ID_RADIO_FULL_SCREEN_FORCE = 1006,
        ID_RADIO_FULL_SCREEN_ADAPTIVE = 1007,
        ID_RADIO_FULL_SCREEN_OFF = 1018,
        ID_RADIO_RESOLUTION_SPECIFIED = 1008,
        ID_RADIO_RESOLUTION_DETECT = 1009,
        ID_RADIO_RESOLUTION_NONE = 1010,
        ID_EDIT_WIDTH = 1011,
        ID_BUTTON_PRESET1 = 1012,
        ID_BUTTON_PRESET2 = 1013,
        ID_BUTTON_PRESET3 = 1019,
        ID_BUTTON_PRESET4 = 1037,
        ID_TOGGLE_SAVE_PRESET = 1060,
        ID_BUTTON_DEVICE_SIZE = 1061,
    };
    static constexpr int PRESET_COUNT = 4;

    explicit PPageScreen(wxWindow* book);

    // The clicks, as the controls' handlers run them; `preset` is 0..3.
    void OnSaveModeClicked();
    void OnPresetButton(int preset);
    // The size of a family from the device library, into the two edits.
    void OnDeviceSizeButton();
    void ApplyFamilyScreen(const DeviceFamily& family);

protected:
    void LoadFields(const ConfigRecord& record) override;
    void StoreFields(ConfigRecord& record) const override;
    void RegisterToolTips() override;

private:
    void SetPresetCaptions(bool saveMode);

    int fullScreenIndex_ = 0;
    int resolutionIndex_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    int saveMode_ = 0;
    std::int32_t presetWidths_[PRESET_COUNT] = {};
    std::int32_t presetHeights_[PRESET_COUNT] = {};
    wxTextCtrl* widthEdit_ = nullptr;
    wxTextCtrl* heightEdit_ = nullptr;
    wxToggleButton* saveModeToggle_ = nullptr;
    wxButton* presetButtons_[PRESET_COUNT] = {};
};
