// The key-code dialog: building the keypads, the exchange with the working
// tables, OK with the duplicate check, Help, and moving the dialog by its
// background. The preset buttons are in KeyCodePresetButtons.cpp.
#include "ui/KeyCodeDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/ProcessState.h"
#include "convert/TextHelpers.h"
#include "ui/ConfigValidators.h"
#include "ui/DeviceLibraryDialog.h"
#include "ui/DialogUnits.h"
#include "ui/HyperlinkStatic.h"
#include "ui/UiTextLookup.h"
#include "ui/WorkKeyTables.h"

// Holds the key-code dialog: it lays out two keypads of 25 edits each, binds each edit to a field
// of fields_ through a validator, and moves values between those fields and the working tables.
// The constructor fills fields_ from the working tables and then pushes them into the edits. Each
// button handler first pulls the edits back into fields_ through TakeValues, then changes fields_
// or the tables. The dialog can be dragged by its background, the group boxes and the key labels,
// which share one drag state. This variable is shared with the preset buttons' file dialogs, which
// start from its folder and name.
std::string presetFilePath;

// Edit ids of the left column, indexed by written key order: key 0 (Left-Softkey) is 1000 and key
// 7 (the 1 key) is 1008. The ids are not consecutive.
const int KeyCodeDialog::leftEditIds[PRESET_KEY_COUNT] = {
    1000, 1002, 1003, 1004, 1006, 1007, 1008, 1005, 1009, 1010, 1011, 1012, 1013,
    1014, 1015, 1016, 1018, 1017, 1019, 1020, 1021, 1022, 1023, 1024, 1025};
// Edit ids of the right column in the same key order. They skip 1034..1036 and 1040..1042, which
// are the left column's buttons, the left group and the download link.
const int KeyCodeDialog::rightEditIds[PRESET_KEY_COUNT] = {
    1001, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1037, 1038, 1039, 1043,
    1044, 1045, 1046, 1048, 1047, 1049, 1050, 1051, 1052, 1053, 1054, 1055};

namespace {

// Written-order index of each key.
enum : int { K_LSOFT, K_RSOFT, K_UP, K_DOWN, K_LEFT, K_RIGHT, K_FIRE, K_NUM1 };
// NUM2..NUM9 take indices 8..15, so NUM0 follows at 16 and the custom keys start at 19.
constexpr int K_NUM0 = 16, K_STAR = 17, K_POUND = 18, K_CUSTOM1 = 19;

const char* const KEY_LABELS[PRESET_KEY_COUNT] = {"Left-Softkey",
                                                  "Right-Softkey",
                                                  "Up",
                                                  "Down",
                                                  "Left",
                                                  "Right",
                                                  "OK",
                                                  "1",
                                                  "2",
                                                  "3",
                                                  "4",
                                                  "5",
                                                  "6",
                                                  "7",
                                                  "8",
                                                  "9",
                                                  "0",
                                                  "*",
                                                  "#",
                                                  "Custom1",
                                                  "Custom2",
                                                  "Custom3",
                                                  "Custom4",
                                                  "Custom5",
                                                  "Custom6"};

// Each key's place on the keypad (row, column): the soft keys beside Up,
// the directions around OK, then the number pad and two rows of custom keys.
struct KeypadCell {
    int row, column;
};
// Row-major positions in a 9 by 3 grid. Row 2 holds only Down in its middle cell, so two grid
// cells stay empty and become spacers in BuildColumn.
constexpr KeypadCell KEYPAD[PRESET_KEY_COUNT] = {
    {0, 0}, {0, 2}, {0, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 1},                  // LSOFT..FIRE
    {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 1}, {5, 2},  // 1..9
    {6, 1}, {6, 0}, {6, 2},                                                  // 0, *, #
    {7, 0}, {7, 1}, {7, 2}, {8, 0}, {8, 1}, {8, 2}};                         // Custom1..6
// One more than the highest row used in KEYPAD (8).
constexpr int KEYPAD_ROWS = 9;

// The number keys, STAR and POUND as the game receives them: '1'..'9',
// '0', '*', '#'.
constexpr std::int32_t FIXED_CODES[KeyCodeDialog::LAST_FIXED_KEY + 1] = {
    0, 0, 0, 0, 0, 0, 0, 49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 42, 35};

// Clears every code to 0, then writes the twelve fixed codes. For example, column[7] becomes 49
// and column[18] becomes 35.
void ResetColumn(PresetColumn& column) {
    column.fill(0);
    for (int key = KeyCodeDialog::FIRST_FIXED_KEY; key <= KeyCodeDialog::LAST_FIXED_KEY; ++key)
        column[key] = FIXED_CODES[key];
}

// True for indices 7..18, the number keys, star and pound.
bool IsFixedKey(int key) {
    return key >= KeyCodeDialog::FIRST_FIXED_KEY && key <= KeyCodeDialog::LAST_FIXED_KEY;
}

}  // namespace

KeyCodeDialog::KeyCodeDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "KeyCode Config", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    // Set before any child is created, so the labels, edits and dialog-unit sizes use this font.
    SetFont(DialogFont());
    // Each new dialog restarts the preset file dialogs in the program's folder with the *.xml
    // pattern, whatever file was chosen in an earlier dialog.
    presetFilePath = appFolder + "*.xml";
    // Both columns start with zeros and the fixed codes. The right column depends on this, because
    // only its changeable keys are copied from the map-to table later on.
    ResetColumn(fields_.deviceColumn);
    ResetColumn(fields_.mapToColumn);

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    // One entry per column. The loop builds the group box, the keypad, the three preset buttons
    // and, for the right column only, the check box.
    const struct {
        int groupId;
        const char* caption;
        const int* editIds;
        bool right;
        int loadId, saveId, defaultId;
    } sides[] = {
        {ID_GROUP_LEFT, "Enter KeyCodes of your device here...", leftEditIds, false,
         ID_BUTTON_LOAD_LEFT, ID_BUTTON_SAVE_LEFT, ID_BUTTON_DEFAULT_LEFT},
        {ID_GROUP_RIGHT, "Enter KeyCodes to map to...", rightEditIds, true, ID_BUTTON_LOAD_RIGHT,
         ID_BUTTON_SAVE_RIGHT, ID_BUTTON_DEFAULT_RIGHT},
    };
    for (const auto& side : sides) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* group =
            new wxStaticBoxSizer(new wxStaticBox(this, side.groupId, side.caption), wxVERTICAL);
        // The edits are children of the static box, not of the dialog, so the dialog finds them
        // through edits_ rather than by walking its own children.
        BuildColumn(group->GetStaticBox(), side.editIds, side.right, group);
        // Pressing on the group box's frame or empty space drags the dialog.
        BindDrag(group->GetStaticBox());
        column->Add(group, 1, wxEXPAND);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(new wxButton(this, side.loadId, "Load Preset"), 1, wxRIGHT, 4);
        buttons->Add(new wxButton(this, side.saveId, "Save Preset"), 1, wxRIGHT, 4);
        buttons->Add(new wxButton(this, side.defaultId, "Default"), 1);
        column->Add(buttons, 0, wxEXPAND | wxTOP, 6);
        if (side.right) {
            // With this, each archive's own family replaces the right column,
            // which stays for games whose family cannot be told.
            gameKeysAuto_ = new wxCheckBox(this, ID_CHECK_GAME_KEYS_AUTO,
                                           "Find each game's own key codes");
            column->Add(gameKeysAuto_, 0, wxTOP, 6);
        }
        columns->Add(column, 1, wxEXPAND | wxALL, 6);
    }
    top->Add(columns, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 4);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    bottom->Add(ok, 0, wxRIGHT, 6);
    bottom->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxRIGHT, 6);
    bottom->Add(new wxButton(this, ID_BUTTON_HELP, "Help"), 0);
    bottom->AddStretchSpacer();
    // The link opens the device library that comes with the program.
    auto* link = new wxStaticText(this, ID_LINK_DOWNLOAD, "Download/Upload Presets",
                                  wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    // After this call, a click on the text reaches the dialog as a button event with
    // ID_LINK_DOWNLOAD, which the Bind below sends to OnDeviceLibrary.
    HyperlinkStatic::Attach(link);
    bottom->Add(link, 0, wxALIGN_CENTRE_VERTICAL);
    top->Add(bottom, 0, wxEXPAND | wxALL, 10);
    // Sizes the dialog to the columns. ApplyTexts later recomputes the size hints if translated
    // labels are longer.
    SetSizerAndFit(top);
    // Free areas of the dialog itself also start a drag.
    BindDrag(this);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnHelp(); }, ID_BUTTON_HELP);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeviceLibrary(); }, ID_LINK_DOWNLOAD);
    // Each entry pairs a button with a handler and the column it acts on. Default, Load and Save
    // each serve both columns.
    const struct {
        int id;
        void (KeyCodeDialog::*handler)(int);
        int kind;
    } presetButtons[] = {
        {ID_BUTTON_DEFAULT_LEFT, &KeyCodeDialog::OnDefault, PRESET_DEVICE_TABLE},
        {ID_BUTTON_LOAD_LEFT, &KeyCodeDialog::OnLoadPreset, PRESET_DEVICE_TABLE},
        {ID_BUTTON_SAVE_LEFT, &KeyCodeDialog::OnSavePreset, PRESET_DEVICE_TABLE},
        {ID_BUTTON_DEFAULT_RIGHT, &KeyCodeDialog::OnDefault, PRESET_MAPTO_TABLE},
        {ID_BUTTON_LOAD_RIGHT, &KeyCodeDialog::OnLoadPreset, PRESET_MAPTO_TABLE},
        {ID_BUTTON_SAVE_RIGHT, &KeyCodeDialog::OnSavePreset, PRESET_MAPTO_TABLE},
    };
    // The lambda takes its own copy of the entry, so each button keeps its handler and kind after
    // the loop's array goes away.
    for (const auto& button : presetButtons)
        Bind(
            wxEVT_BUTTON, [this, button](wxCommandEvent&) { (this->*button.handler)(button.kind); },
            button.id);

    // Initialisation: the left column from the device table, the right
    // column's changeable keys from the map-to table.
    fields_.deviceColumn = PresetColumnFromTable(workDeviceKeyCodes);
    // The map-to table is copied only for the changeable keys, so the fixed keys keep the codes
    // that ResetColumn wrote, whatever the table holds for them.
    const PresetColumn mapTo = PresetColumnFromTable(workMapToKeyCodes);
    for (int key = 0; key < PRESET_KEY_COUNT; ++key)
        if (!IsFixedKey(key)) fields_.mapToColumn[key] = mapTo[key];
    gameKeysAuto_->SetValue(workGameKeysAuto);
    // Fills the edits from fields_. This has to come after both columns are filled, because each
    // validator reads its field when it transfers.
    TransferDataToWindow();
    // Runs before CentreOnParent, so the dialog is centred at its final size after the labels
    // change.
    ApplyTexts();
    CentreOnParent();
}

void KeyCodeDialog::BuildColumn(wxWindow* box, const int* ids, bool rightColumn, wxSizer* sizer) {
    // 9 rows by 3 columns. wxGridSizer fills row by row, which is why the cells are collected
    // first and added in row order afterwards.
    auto* grid = new wxGridSizer(KEYPAD_ROWS, 3, FromDIP(2), FromDIP(10));
    // A null cell marks a grid position that no key occupies.
    wxSizer* cells[KEYPAD_ROWS][3] = {};
    for (int key = 0; key < PRESET_KEY_COUNT; ++key) {
        auto* cell = new wxBoxSizer(wxVERTICAL);
        auto* label = new wxStaticText(box, wxID_ANY, KEY_LABELS[key], wxDefaultPosition,
                                       wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        BindDrag(label);
        auto* edit =
            new wxTextCtrl(box, ids[key], wxString(), wxDefaultPosition,
                           wxSize(ConvertDialogToPixels(wxSize(40, 0)).x, -1), wxTE_CENTRE);
        // The validator holds a pointer into fields_, so transfers go straight between this edit
        // and its field of the chosen column.
        edit->SetValidator(NumberValidator(
            rightColumn ? &fields_.mapToColumn[key] : &fields_.deviceColumn[key], true, false));
        // The game always receives '1'..'9', '0', '*' and '#' for these keys.
        if (rightColumn && IsFixedKey(key)) edit->Disable();
        // Index 0 is the left column and 1 the right. TransferDataToWindow and TakeValues walk
        // this array in that order.
        edits_[rightColumn ? 1 : 0][key] = edit;
        cell->Add(label, 0, wxEXPAND | wxBOTTOM, 1);
        cell->Add(edit, 0, wxALIGN_CENTRE_HORIZONTAL);
        // KEYPAD gives the grid cell for the key. For example, key 3 (Down) goes to row 2, column
        // 1.
        cells[KEYPAD[key].row][KEYPAD[key].column] = cell;
    }
    // All 27 positions are added in row order; the 2 without a key get spacers so the others keep
    // their places.
    for (auto& row : cells)
        for (wxSizer* cell : row) {
            if (cell != nullptr)
                grid->Add(cell, 0, wxEXPAND);
            else
                grid->AddSpacer(0);
        }
    sizer->Add(grid, 1, wxEXPAND | wxALL, 6);
}

// Replaces built-in labels with texts from the KeyConfig section. A key with no text keeps the
// label set at construction.
void KeyCodeDialog::ApplyTexts() {
    const struct {
        const char* key;
        // A second id of 0 means the text is for a single control.
        int ids[2];
    } texts[] = {
        {"BtnIDOK", {wxID_OK, 0}},
        {"BtnIDCANCEL", {wxID_CANCEL, 0}},
        {"BtnBUTTONLOAD", {ID_BUTTON_LOAD_LEFT, ID_BUTTON_LOAD_RIGHT}},
        {"BtnBUTTONSAVE", {ID_BUTTON_SAVE_LEFT, ID_BUTTON_SAVE_RIGHT}},
        {"BtnBUTTONDEFAULT", {ID_BUTTON_DEFAULT_LEFT, ID_BUTTON_DEFAULT_RIGHT}},
        {"EnterYourKeyCodes", {ID_GROUP_LEFT, 0}},
        {"EnterKeyCodesToMapTo", {ID_GROUP_RIGHT, 0}},
        {"DownloadPreset", {ID_LINK_DOWNLOAD, 0}},
        {"GameKeysAuto", {ID_CHECK_GAME_KEYS_AUTO, 0}},
    };
    for (const auto& text : texts) {
        // Group ids change the static box caption through SetLabel. The link and the check box are
        // looked up the same way.
        const wxString value = LookUpText("KeyConfig", text.key);
        if (value.empty()) continue;
        for (int id : text.ids)
            if (id != 0)
                if (wxWindow* control = FindWindow(id)) control->SetLabel(value);
    }
    // Labels may have grown or shrunk, so the layout and the minimum size are recomputed from the
    // sizer.
    Layout();
    GetSizer()->SetSizeHints(this);
}

// Walks edits_, left column then right, and lets each validator copy its field into its edit. It
// never fails.
bool KeyCodeDialog::TransferDataToWindow() {
    for (auto& column : edits_)
        for (wxTextCtrl* edit : column) edit->GetValidator()->TransferToWindow();
    return true;
}

bool KeyCodeDialog::TakeValues() {
    // Table order, left column first: the first refused edit gets the
    // message and the focus.
    for (auto& column : edits_)
        for (wxTextCtrl* edit : column) {
            wxValidator* validator = edit->GetValidator();
            // Stops at the first refusal. Fields of edits before that one are already updated,
            // while later fields keep their previous values.
            if (!validator->Validate(this) || !validator->TransferFromWindow()) return false;
        }
    return true;
}

bool KeyCodeDialog::TransferDataFromWindow() {
    // The toolkit's own transfer runs the same check and copy as the buttons do.
    return TakeValues();
}

void KeyCodeDialog::OnOk() {
    // A refused edit leaves the dialog open with the working tables unchanged.
    if (!TakeValues()) return;
    workDeviceKeyCodes = PresetTableFromColumn(fields_.deviceColumn);
    // Both working tables are overwritten before the check. A refused OK therefore still changes
    // them, and Cancel does not undo that.
    workMapToKeyCodes = PresetTableFromColumn(fields_.mapToColumn);
    // Two device keys with one code could not be told apart; 0 marks
    // unused keys and may repeat. The tables keep what was entered even
    // when refused.
    if (HasDuplicateNonZero(workDeviceKeyCodes.data(), KEY_SLOT_COUNT)) {
        wxMessageBox(LookUpText("KeyConfig", "INVALIDVALUE"), "Error", wxOK, this);
        return;
    }
    // The check box is committed only when the codes pass, so a refused OK leaves the working flag
    // as it was.
    workGameKeysAuto = gameKeysAuto_->GetValue();
    // EndDialog closes the dialog with the OK result.
    EndDialog(wxID_OK);
}

void KeyCodeDialog::OnDeviceLibrary() {
    // Pulls the edits into fields_ first, because a map-to family is merged into the values
    // currently typed.
    if (!TakeValues()) return;
    // Defaults to the device column. ChooseDeviceFamily may change it through the pointer.
    DeviceLibraryDialog::Column column = DeviceLibraryDialog::DEVICE_COLUMN;
    const DeviceFamily* family = ChooseDeviceFamily(this, true, &column);
    // Null means no family was chosen, and nothing changes.
    if (family == nullptr) return;
    ApplyFamily(*family, column == DeviceLibraryDialog::MAPTO_COLUMN ? PRESET_MAPTO_TABLE
                                                                     : PRESET_DEVICE_TABLE);
}

// The device column is replaced wholesale by the family's codes. The map-to column is turned into
// a table, updated by ApplyGameKeys, and turned back, so keys the family does not set keep their
// current values.
void KeyCodeDialog::ApplyFamily(const DeviceFamily& family, int kind) {
    if (kind == PRESET_DEVICE_TABLE) {
        fields_.deviceColumn = PresetColumnFromTable(family.codes);
    } else {
        KeyCodeTable mapTo = PresetTableFromColumn(fields_.mapToColumn);
        ApplyGameKeys(mapTo, family);
        fields_.mapToColumn = PresetColumnFromTable(mapTo);
    }
    // Shows the changed column in the edits.
    TransferDataToWindow();
}

void KeyCodeDialog::OnHelp() {
    const wxString help = LookUpText("KeyConfig", "IDS_KEYCFG_HELP");
    // When no help text is found, nothing is shown.
    if (!help.empty()) wxMessageBox(help, "Help", wxOK, this);
}

// Binds the three mouse events on `window` itself, because mouse events do not propagate to the
// parent, and a click on a label or a group box would otherwise never reach the dialog.
void KeyCodeDialog::BindDrag(wxWindow* window) {
    window->Bind(wxEVT_LEFT_DOWN, &KeyCodeDialog::OnBackgroundDown, this);
    window->Bind(wxEVT_MOTION, &KeyCodeDialog::OnBackgroundMove, this);
    window->Bind(wxEVT_LEFT_UP, &KeyCodeDialog::OnBackgroundUp, this);
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST,
                 [this](wxMouseCaptureLostEvent&) { dragSource_ = nullptr; });
}

void KeyCodeDialog::OnBackgroundDown(wxMouseEvent& event) {
    // The window that was pressed. Its event positions are in its own client coordinates, so they
    // are converted through it.
    auto* source = static_cast<wxWindow*>(event.GetEventObject());
    const wxPoint pointer = source->ClientToScreen(event.GetPosition());
    // The pointer's distance from the dialog's top-left corner in screen coordinates. With the
    // pointer at (300, 200) and the dialog at (250, 150), the offset is (50, 50).
    dragOffset_ = pointer - GetPosition();
    dragSource_ = source;
    // Capture keeps motion coming to the source while the pointer leaves it during a fast drag.
    if (!source->HasCapture()) source->CaptureMouse();
}

void KeyCodeDialog::OnBackgroundMove(wxMouseEvent& event) {
    // Motion without a drag in progress is passed on to other handlers.
    if (dragSource_ == nullptr || !event.LeftIsDown()) return event.Skip();
    // Keeps the offset fixed. With an offset of (50, 50) and the pointer now at (320, 210), the
    // dialog moves to (270, 160).
    Move(dragSource_->ClientToScreen(event.GetPosition()) - dragOffset_);
}

void KeyCodeDialog::OnBackgroundUp(wxMouseEvent& event) {
    if (dragSource_ != nullptr && dragSource_->HasCapture()) dragSource_->ReleaseMouse();
    dragSource_ = nullptr;
    // Skip lets the toolkit finish its own handling of the release.
    event.Skip();
}
