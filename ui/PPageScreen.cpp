// The "Screen" page.
#include "ui/PPageScreen.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include "app/ConfigRecord.h"
#include "app/SettingLimits.h"
#include "ui/ConfigValidators.h"
#include "ui/DeviceLibraryDialog.h"

namespace {

// Maps preset index i to its button id. The same i indexes presetButtons_, presetWidths_ and
// presetHeights_.
constexpr int PRESET_IDS[PPageScreen::PRESET_COUNT] = {
    PPageScreen::ID_BUTTON_PRESET1, PPageScreen::ID_BUTTON_PRESET2, PPageScreen::ID_BUTTON_PRESET3,
    PPageScreen::ID_BUTTON_PRESET4};

}  // namespace

// Builds the full-screen radios, the size row with its edits, device button and save toggle, the
// row of preset buttons, and the resolution radios.
PPageScreen::PPageScreen(wxWindow* book) : ConfigPage(book, "Screen") {
    auto* page = new wxBoxSizer(wxVERTICAL);

    auto* fullScreen = new wxStaticBoxSizer(wxVERTICAL, this, L"全屏选项");
    AddRadioGroup(fullScreen->GetStaticBox(), fullScreen,
                  {{ID_RADIO_FULL_SCREEN_FORCE, L"强制全屏"},
                   {ID_RADIO_FULL_SCREEN_ADAPTIVE, L"仅当游戏可能能自动适应屏幕高度时全屏"},
                   {ID_RADIO_FULL_SCREEN_OFF, L"不强制使用全屏模式"}},
                  &fullScreenIndex_);
    page->Add(fullScreen, 0, wxEXPAND | wxALL, 6);

    auto* size = new wxStaticBoxSizer(wxVERTICAL, this, L"屏幕分辨率指定");
    wxStaticBox* sizeBox = size->GetStaticBox();
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    // The edits are 64 device-independent pixels wide, scaled for the display; -1 keeps the
    // default height.
    const wxSize editSize(sizeBox->FromDIP(64), -1);
    widthEdit_ = new wxTextCtrl(sizeBox, ID_EDIT_WIDTH, wxString(), wxDefaultPosition, editSize,
                                wxTE_CENTRE);
    heightEdit_ = new wxTextCtrl(sizeBox, ID_EDIT_HEIGHT, wxString(), wxDefaultPosition, editSize,
                                 wxTE_CENTRE);
    saveModeToggle_ = new wxToggleButton(sizeBox, ID_TOGGLE_SAVE_PRESET, L"存为预设");
    sizeRow->Add(widthEdit_, 0, wxALIGN_CENTRE_VERTICAL);
    sizeRow->Add(new wxStaticText(sizeBox, wxID_ANY, "x"), 0,
                 wxALIGN_CENTRE_VERTICAL | wxLEFT | wxRIGHT, 6);
    sizeRow->Add(heightEdit_, 0, wxALIGN_CENTRE_VERTICAL);
    auto* deviceSize = new wxButton(sizeBox, ID_BUTTON_DEVICE_SIZE, L"按机型...");
    deviceSize->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeviceSizeButton(); });
    sizeRow->Add(deviceSize, 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, 8);
    sizeRow->AddStretchSpacer();
    sizeRow->Add(saveModeToggle_, 0, wxALIGN_CENTRE_VERTICAL);
    size->Add(sizeRow, 0, wxEXPAND | wxALL, 3);
    // One row with PRESET_COUNT columns. Each button's handler captures its own index i, so
    // OnPresetButton knows which preset was clicked.
    auto* presetRow = new wxGridSizer(1, PRESET_COUNT, 0, 4);
    for (int i = 0; i < PRESET_COUNT; ++i) {
        presetButtons_[i] = new wxButton(sizeBox, PRESET_IDS[i], wxString());
        presetRow->Add(presetButtons_[i], 0, wxEXPAND);
        presetButtons_[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { OnPresetButton(i); });
    }
    size->Add(presetRow, 0, wxEXPAND | wxALL, 3);
    page->Add(size, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    // Exchange order: the height is checked before the width.
    Exchange(heightEdit_, NumberValidator(&height_, false, true, SCREEN_SIZE_RANGE));
    // Width and height are both checked against SCREEN_SIZE_RANGE.
    Exchange(widthEdit_, NumberValidator(&width_, false, true, SCREEN_SIZE_RANGE));
    // The toggle button is bound like a checkbox, so saveMode_ holds its pressed state.
    Exchange(saveModeToggle_, CheckStateValidator(&saveMode_));

    auto* resolution = new wxStaticBoxSizer(wxVERTICAL, this, L"分辨率覆盖");
    AddRadioGroup(resolution->GetStaticBox(), resolution,
                  {{ID_RADIO_RESOLUTION_SPECIFIED, L"使用指定的分辨率"},
                   {ID_RADIO_RESOLUTION_DETECT, L"在游戏中自动检测(*不一定正常工作)"},
                   {ID_RADIO_RESOLUTION_NONE, L"不对分辨率进行指定"}},
                  &resolutionIndex_);
    page->Add(resolution, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(page);

    saveModeToggle_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnSaveModeClicked(); });
}

void PPageScreen::LoadFields(const ConfigRecord& record) {
    // Goes through uint16 in the same way as the KeyCode page, so a negative stored mode becomes a
    // large positive index.
    fullScreenIndex_ = static_cast<std::uint16_t>(record.fullScreenMode);
    resolutionIndex_ = static_cast<std::uint16_t>(record.resolutionMode);
    width_ = record.screenWidth;
    height_ = record.screenHeight;
    // Every load starts outside save mode, whatever state the toggle was in before.
    saveMode_ = 0;
    for (int i = 0; i < PRESET_COUNT; ++i) {
        presetWidths_[i] = record.presetWidths[i];
        presetHeights_[i] = record.presetHeights[i];
    }
    SetPresetCaptions(false);
}

// In save mode every button reads "Click me!". Otherwise each shows its preset as width x height,
// e.g. 240 and 320 give "240x320".
void PPageScreen::SetPresetCaptions(bool saveMode) {
    for (int i = 0; i < PRESET_COUNT; ++i)
        presetButtons_[i]->SetLabel(
            saveMode ? wxString("Click me!")
                     : wxString::Format("%dx%d", presetWidths_[i], presetHeights_[i]));
}

void PPageScreen::OnSaveModeClicked() {
    TakeValues();
    // saveMode_ is read only after TakeValues, so the captions follow the toggle's new state.
    SetPresetCaptions(saveMode_ != 0);
    ShowFields();
}

void PPageScreen::OnPresetButton(int preset) {
    // The toggle is read directly here rather than through saveMode_, which may not yet reflect a
    // click that has not been taken.
    if (saveModeToggle_->GetValue()) {
        // Whether the values could all be taken is not checked: a refused
        // size has shown its message, and the preset takes the fields as
        // they now stand.
        TakeValues();
        // The clicked preset takes the size from the fields as they stand after TakeValues. Save
        // mode is then left, and the captions are redrawn before the fields are shown again.
        presetWidths_[preset] = width_;
        presetHeights_[preset] = height_;
        saveMode_ = 0;
        SetPresetCaptions(false);
        ShowFields();
        return;
    }
    // In normal mode the preset is only written into the edits; width_ and height_ change when
    // values are next taken. ChangeValue does not send a text-change event.
    widthEdit_->ChangeValue(wxString::Format("%d", presetWidths_[preset]));
    heightEdit_->ChangeValue(wxString::Format("%d", presetHeights_[preset]));
}

void PPageScreen::OnDeviceSizeButton() {
    // When no family comes back (a null pointer), the edits are left as they are.
    if (const DeviceFamily* family = ChooseDeviceFamily(this, false, nullptr))
        ApplyFamilyScreen(*family);
}

void PPageScreen::ApplyFamilyScreen(const DeviceFamily& family) {
    // A family with a zero or negative size is ignored, e.g. 0 x 320 changes nothing; the check
    // covers both dimensions.
    if (family.screenWidth <= 0 || family.screenHeight <= 0) return;
    widthEdit_->ChangeValue(wxString::Format("%d", family.screenWidth));
    heightEdit_->ChangeValue(wxString::Format("%d", family.screenHeight));
}

void PPageScreen::StoreFields(ConfigRecord& record) const {
    record.screenWidth = width_;
    record.screenHeight = height_;
    // This reverses LoadFields' cast, so an index above 32767 goes back to the negative value it
    // was loaded from.
    record.fullScreenMode = static_cast<std::int16_t>(static_cast<std::uint16_t>(fullScreenIndex_));
    record.resolutionMode = static_cast<std::int16_t>(static_cast<std::uint16_t>(resolutionIndex_));
    // The presets are copied index for index, including any saved since the page was loaded.
    for (int i = 0; i < PRESET_COUNT; ++i) {
        record.presetWidths[i] = presetWidths_[i];
        record.presetHeights[i] = presetHeights_[i];
    }
}

void PPageScreen::RegisterToolTips() {
    // A static table pairing each control id with its tooltip key; the loop below applies one tip
    // per entry.
    static const struct {
        int id;
        const char* key;
    } tips[] = {
        {ID_RADIO_FULL_SCREEN_FORCE, "IDTT_RADIOFS1"},
        {ID_RADIO_FULL_SCREEN_ADAPTIVE, "IDTT_RADIOFS2"},
        {ID_RADIO_FULL_SCREEN_OFF, "IDTT_RADIOFS3"},
        {ID_EDIT_WIDTH, "IDTT_EDITWIDTH"},
        {ID_EDIT_HEIGHT, "IDTT_EDITHEIGHT"},
        {ID_BUTTON_PRESET1, "IDTT_BUTTONSETRES1"},
        {ID_BUTTON_PRESET2, "IDTT_BUTTONSETRES2"},
        {ID_BUTTON_PRESET3, "IDTT_BUTTONSETRES3"},
        {ID_BUTTON_PRESET4, "IDTT_BUTTONSETRES4"},
        {ID_RADIO_RESOLUTION_SPECIFIED, "IDTT_RADIORESOR1"},
        {ID_RADIO_RESOLUTION_DETECT, "IDTT_RADIORESOR2"},
        {ID_RADIO_RESOLUTION_NONE, "IDTT_RADIORESOR3"},
        {ID_TOGGLE_SAVE_PRESET, "IDTT_CHECKSAVERES"},
        {ID_BUTTON_DEVICE_SIZE, "IDTT_BUTTONDEVICESIZE"},
    };
    for (const auto& tip : tips) SetToolTipFromKey(tip.id, tip.key);
}
