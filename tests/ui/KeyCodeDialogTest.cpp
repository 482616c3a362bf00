// The key-code dialog and its preset buttons, shown on the virtual display
// and driven through their edits and handlers.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "DialogScript.h"
#include "TempFolder.h"
#include "WindowTestHelpers.h"
#include "app/ConfigRecord.h"
#include "app/ProcessState.h"
#include "ui/DeviceLibraryDialog.h"
#include "ui/KeyCodeDialog.h"
#include "ui/WorkKeyTables.h"
#include "xml/UiTexts.h"

namespace {

// Written-order positions used below.
constexpr int LSOFT = 0, RSOFT = 1, UP = 2, NUM1 = 7, NUM0 = 16, STAR = 17, POUND = 18;

// Each test gets its own temporary folder as appFolder and both work key tables reset to the
// built-in defaults, so values typed or stored by one test never reach the next.
class KeyCodeDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // appFolder is global; keeping its old value lets TearDown put it back for tests in other
        // fixtures.
        savedAppFolder_ = appFolder;
        appFolder = folder_.Path();
        // OK, the library picks and the preset loaders all write into these global tables, so
        // every test must start them from the defaults.
        workDeviceKeyCodes = defaultDeviceKeyCodes;
        workMapToKeyCodes = defaultMapToKeyCodes;
    }
    void TearDown() override {
        // The dialog goes before appFolder is restored, so it never outlives the folder it was
        // opened in.
        dialog_.reset();
        appFolder = savedAppFolder_;
    }

    // Each call builds a fresh parentless dialog and returns a reference that holds only until the
    // next Open or TearDown; tests that call Open twice must not use the first reference
    // afterwards.
    KeyCodeDialog& Open() {
        dialog_.reset();  // a new dialog would take a shown one as its parent
        dialog_ = std::make_unique<KeyCodeDialog>(nullptr);
        dialog_->Show();
        LetDisplayCatchUp();
        return *dialog_;
    }
    // Left and Right map a written-order position to that key's edit through the dialog's id
    // tables, so key must be a valid index into leftEditIds and rightEditIds.
    wxTextCtrl* Left(int key) {
        return FindControl<wxTextCtrl>(dialog_.get(), KeyCodeDialog::leftEditIds[key]);
    }
    wxTextCtrl* Right(int key) {
        return FindControl<wxTextCtrl>(dialog_.get(), KeyCodeDialog::rightEditIds[key]);
    }
    wxButton* Button(int id) { return FindControl<wxButton>(dialog_.get(), id); }

    TempFolder folder_;
    std::string savedAppFolder_;
    std::unique_ptr<KeyCodeDialog> dialog_;
    // script_ answers the modal dialogs the code under test opens, one queued reply each in order,
    // and keeps the list of boxes shown, which MessageCount and shown report.
    DialogScript script_;
};

// The right column shows the seeded map-to values except at positions NUM1 to POUND, which show
// fixed codes in disabled edits whatever the table held.
TEST_F(KeyCodeDialogTest, ShowsBothTablesWithFixedRightNumberKeysAndLanguageTexts) {
    // Seeds chosen to differ from what the dialog should show: NUM1 and STAR get values the fixed
    // codes must override, LSOFT a changeable value that must pass through.
    workMapToKeyCodes[KEY_NUM1] = 100;
    workMapToKeyCodes[KEY_STAR] = 7;
    workMapToKeyCodes[KEY_LSOFT] = -66;
    KeyCodeDialog& dialog = Open();
    EXPECT_EQ(dialog.GetTitle(), "KeyCode Config");
    // Opening points presetFilePath at the application folder with a "*.xml" pattern, where the
    // preset file dialogs start.
    EXPECT_EQ(presetFilePath, folder_.Path() + "*.xml");
    EXPECT_EQ(Left(LSOFT)->GetValue(), "-21");
    EXPECT_EQ(Left(RSOFT)->GetValue(), "-22");
    EXPECT_EQ(Left(UP)->GetValue(), "-1");
    EXPECT_EQ(Right(LSOFT)->GetValue(), "-66");
    // Indexed by key - NUM1: the loop runs over positions 7 to 18, twelve keys, so STAR at 17
    // reads fixed[10], "42", and POUND reads fixed[11], "35".
    const char* fixed[] = {"49", "50", "51", "52", "53", "54", "55", "56", "57", "48", "42", "35"};
    for (int key = NUM1; key <= POUND; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Right(key)->GetValue(), fixed[key - NUM1]);
        EXPECT_FALSE(Right(key)->IsEnabled());
        EXPECT_TRUE(Left(key)->IsEnabled());
    }
    EXPECT_TRUE(Right(LSOFT)->IsEnabled());

    EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), wxString::FromUTF8("确认"));
    EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel(), wxString::FromUTF8("取消"));
    EXPECT_EQ(dialog.FindWindow(KeyCodeDialog::ID_BUTTON_LOAD_RIGHT)->GetLabel(),
              wxString::FromUTF8("从文件读取"));
    EXPECT_EQ(dialog.FindWindow(KeyCodeDialog::ID_GROUP_LEFT)->GetLabel(),
              wxString::FromUTF8("请在此输入您的手机上对应键的键码..."));
    EXPECT_TRUE(dialog.FindWindow(KeyCodeDialog::ID_LINK_DOWNLOAD)->IsShown());
    EXPECT_EQ(dialog.FindWindow(KeyCodeDialog::ID_LINK_DOWNLOAD)->GetLabel(),
              wxString::FromUTF8("下载/上传键码文件"))
        << "the link keeps its text and now opens the device library";
    SaveScreenshot(&dialog, "keycode_dialog");

    // OK stores the fixed codes whatever the map-to table held.
    dialog.OnOk();
    EXPECT_EQ(workMapToKeyCodes[KEY_NUM1], 49);
    EXPECT_EQ(workMapToKeyCodes[KEY_STAR], 42);
    // LSOFT is editable on the right, so its seeded -66 goes through the edit and back unchanged.
    EXPECT_EQ(workMapToKeyCodes[KEY_LSOFT], -66);
}

// What a user does in the library dialog: a brand, a family, a column.
DialogScript::Reply PickFamily(const char* brand, const char* family, int column) {
    // The reply runs while the library dialog is modal; any other dialog class gets wxID_ABORT, so
    // an unexpected dialog fails the test instead of being driven. The captured pointers point at
    // string literals, which outlive the reply.
    return [=](wxDialog* shown) {
        auto* library = dynamic_cast<DeviceLibraryDialog*>(shown);
        if (library == nullptr) return wxID_ABORT;
        auto* brands = FindControl<wxChoice>(library, DeviceLibraryDialog::ID_CHOICE_BRAND);
        // FindString gives wxNOT_FOUND for an unknown name, and that index is passed on unchecked,
        // so the names must match the installed library exactly.
        library->SelectBrand(brands->FindString(wxString::FromUTF8(brand)));
        auto* families = FindControl<wxListBox>(library, DeviceLibraryDialog::ID_LIST_FAMILY);
        library->SelectFamily(families->FindString(family));
        // The radio picks the table the family fills: DEVICE_COLUMN the left edits, MAPTO_COLUMN
        // the right ones.
        FindControl<wxRadioBox>(library, DeviceLibraryDialog::ID_RADIO_COLUMN)->SetSelection(column);
        return wxID_OK;
    };
}

TEST_F(KeyCodeDialogTest, TheLibraryLinkFillsEitherColumnWithAFamily) {
    // Written-order position 19, the first one after POUND.
    constexpr int CUSTOM1 = 19;
    KeyCodeDialog& dialog = Open();
    // A click on the link opens the library.
    script_.Then(PickFamily("Siemens", "Siemens", DeviceLibraryDialog::DEVICE_COLUMN));
    wxWindow* link = dialog.FindWindow(KeyCodeDialog::ID_LINK_DOWNLOAD);
    // A synthetic left-button release at (1, 1) inside the link, handled by the link itself,
    // stands in for a real click; the reply queued above answers the library it opens.
    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(link);
    click.SetPosition(wxPoint(1, 1));
    link->ProcessWindowEvent(click);
    EXPECT_EQ(Left(LSOFT)->GetValue(), "-1");
    EXPECT_EQ(Left(RSOFT)->GetValue(), "-4");
    EXPECT_EQ(Left(UP)->GetValue(), "-59");
    EXPECT_EQ(Left(CUSTOM1)->GetValue(), "0") << "no sourced Clear key: no key";
    EXPECT_EQ(Right(LSOFT)->GetValue(), "-6") << "the other column stays";

    // The V600's Clear key has no sourced code: the right column keeps its own.
    Type(Right(CUSTOM1), "-77");
    script_.Then(PickFamily("Motorola", "Motorola_V600", DeviceLibraryDialog::MAPTO_COLUMN));
    dialog.OnDeviceLibrary();
    EXPECT_EQ(Right(LSOFT)->GetValue(), "21");
    EXPECT_EQ(Right(UP)->GetValue(), "1");
    EXPECT_EQ(Right(CUSTOM1)->GetValue(), "-77");
    // Number keys on the right keep their fixed codes even when a family is loaded into that
    // column.
    EXPECT_EQ(Right(NUM1)->GetValue(), "49");

    // This time the queued answer cancels the library, and the values loaded before must remain.
    script_.ThenAnswer(wxID_CANCEL);
    dialog.OnDeviceLibrary();
    EXPECT_EQ(Right(LSOFT)->GetValue(), "21") << "Cancel changes nothing";
}

TEST_F(KeyCodeDialogTest, GameKeysAutoIsTakenOnlyWithOk) {
    workGameKeysAuto = false;
    KeyCodeDialog& dialog = Open();
    auto* automatic = FindControl<wxCheckBox>(&dialog, KeyCodeDialog::ID_CHECK_GAME_KEYS_AUTO);
    EXPECT_FALSE(automatic->GetValue());
    EXPECT_EQ(automatic->GetLabel(), wxString::FromUTF8("自动识别每个游戏原来的键码(无法识别时用右栏)"));
    // Ticking the box changes only the control; the global flag is written only by OnOk.
    automatic->SetValue(true);
    EXPECT_FALSE(workGameKeysAuto) << "closed without OK: nothing taken";
    // Reopening destroys the first dialog without OK, which is the case the expectation above
    // checks.
    KeyCodeDialog& again = Open();
    FindControl<wxCheckBox>(&again, KeyCodeDialog::ID_CHECK_GAME_KEYS_AUTO)->SetValue(true);
    again.OnOk();
    EXPECT_TRUE(workGameKeysAuto);
    // A dialog opened after OK starts from the stored flag and shows it ticked.
    EXPECT_TRUE(FindControl<wxCheckBox>(&Open(), KeyCodeDialog::ID_CHECK_GAME_KEYS_AUTO)->GetValue());
    // The flag is global and SetUp does not reset it, so the test clears it for the tests that
    // follow.
    workGameKeysAuto = false;
}

// The library dialog is built directly over the installed library, without the key-code dialog.
TEST_F(KeyCodeDialogTest, TheLibraryDialogShowsBrandsFamiliesAndThePhones) {
    DeviceLibraryDialog library(nullptr, InstalledDeviceLibrary(), true);
    auto* brands = FindControl<wxChoice>(&library, DeviceLibraryDialog::ID_CHOICE_BRAND);
    ASSERT_NE(brands->FindString("Motorola"), wxNOT_FOUND);
    library.SelectBrand(brands->FindString("Motorola"));
    // The chosen brand must list at least two families in the installed library.
    EXPECT_GE(FindControl<wxListBox>(&library, DeviceLibraryDialog::ID_LIST_FAMILY)->GetCount(), 2u);
    // Choosing family 0 fills SelectedFamily and the details text read next.
    library.SelectFamily(0);
    ASSERT_NE(library.SelectedFamily(), nullptr);
    EXPECT_EQ(library.SelectedFamily()->brand, "Motorola");
    const wxString details =
        FindControl<wxStaticText>(&library, DeviceLibraryDialog::ID_TEXT_DETAILS)->GetLabel();
    // The details text must name the 176x220 screen size; on failure the whole text is printed.
    EXPECT_NE(details.find("176x220"), wxString::npos) << details;
    library.Show();
    LetDisplayCatchUp();
    SaveScreenshot(&library, "device_library");
}

TEST_F(KeyCodeDialogTest, OkRefusesDuplicateNonZeroDeviceCodes) {
    const struct {
        const char* lsoft;
        const char* star;
        const char* rightLsoft;
        const char* rightRsoft;
        bool accepted;
    } cases[] = {
        {"42", "42", "-6", "-7", false},  // LSOFT equals STAR
        {"42", "0", "-6", "-7", true},
        {"0", "0", "-6", "-7", true},     // zeros may repeat
        {"-21", "42", "-6", "-6", true},  // equal codes on the right are fine
    };
    // Each case resets both tables and reopens the dialog, so a refused entry from one case cannot
    // shape the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lsoft) + " " + c.star);
        workDeviceKeyCodes = defaultDeviceKeyCodes;
        workMapToKeyCodes = defaultMapToKeyCodes;
        KeyCodeDialog& dialog = Open();
        Type(Left(LSOFT), c.lsoft);
        Type(Left(STAR), c.star);
        // UP is kept off the tested values: "-1" where LSOFT holds a nonzero code, "0" in the
        // all-zero case, so three zeros are checked there.
        Type(Left(UP), c.lsoft[0] == '0' ? "0" : "-1");
        Type(Right(LSOFT), c.rightLsoft);
        Type(Right(RSOFT), c.rightRsoft);
        // Counting before OK lets the difference tell whether OK showed a message.
        const std::size_t before = script_.MessageCount();
        dialog.OnOk();
        // A refused OK leaves the dialog shown; an accepted one hides it.
        EXPECT_EQ(dialog.IsShown(), !c.accepted);
        // The tables hold what was entered, refused or not.
        EXPECT_EQ(workDeviceKeyCodes[KEY_LSOFT], std::atoi(c.lsoft));
        EXPECT_EQ(workDeviceKeyCodes[KEY_STAR], std::atoi(c.star));
        EXPECT_EQ(workMapToKeyCodes[KEY_LSOFT], std::atoi(c.rightLsoft));  // slot 1
        if (c.accepted) {
            EXPECT_EQ(script_.MessageCount(), before);
        } else {
            ASSERT_EQ(script_.MessageCount(), before + 1);
            // The refusal is a box captioned "Error" carrying the INVALIDVALUE text from the
            // KeyConfig section.
            EXPECT_EQ(script_.shown().back().caption, "Error");
            EXPECT_EQ(script_.shown().back().message, UiTexts::Text("KeyConfig", "INVALIDVALUE"));
        }
    }
}

TEST_F(KeyCodeDialogTest, NonIntegerInputIsRefusedAndNothingStored) {
    KeyCodeDialog& dialog = Open();
    // An empty edit, a fraction and 99999999999, which is above the 32-bit maximum of 2147483647,
    // must each be refused.
    for (const char* text : {"abc", "", "1.5", "99999999999"}) {
        SCOPED_TRACE(text);
        Type(Right(UP), text);
        const std::size_t before = script_.MessageCount();
        dialog.OnOk();
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(script_.MessageCount(), before + 1);
        // A refusal puts the focus on the edit that failed.
        EXPECT_EQ(wxWindow::FindFocus(), Right(UP));
        // After each refusal the whole map-to table still equals the defaults, so nothing was
        // stored partly.
        EXPECT_EQ(workMapToKeyCodes, defaultMapToKeyCodes);
    }
    // Surrounding spaces are accepted: " -1 " parses and OK closes the dialog.
    Type(Right(UP), " -1 ");
    dialog.OnOk();
    EXPECT_FALSE(dialog.IsShown());
}

TEST_F(KeyCodeDialogTest, DraggingTheBackgroundMovesTheDialog) {
    KeyCodeDialog& dialog = Open();
    // A known start position keeps the dragged dialog on the screen.
    dialog.Move(100, 100);
    LetDisplayCatchUp();
    const wxPoint before = dialog.GetPosition();
    // A point of the dialog's own background, below the keypads' buttons.
    const wxPoint start =
        dialog.ClientToScreen(wxPoint(dialog.GetClientSize().x / 2, dialog.GetClientSize().y - 4));
    wxUIActionSimulator mouse;
    mouse.MouseMove(start);
    LetDisplayCatchUp();
    mouse.MouseDown();
    LetDisplayCatchUp();
    // Five steps of (8, 6) add up to (40, 30), the shift expected below; pumping after each step
    // lets every move reach the dialog.
    for (int step = 1; step <= 5; ++step) {
        mouse.MouseMove(start + wxPoint(8 * step, 6 * step));
        LetDisplayCatchUp(5);
    }
    mouse.MouseUp();
    LetDisplayCatchUp();
    EXPECT_EQ(dialog.GetPosition(), before + wxPoint(40, 30));
}

TEST_F(KeyCodeDialogTest, HelpShowsTheKeyConfigHelpText) {
    KeyCodeDialog& dialog = Open();
    dialog.OnHelp();
    ASSERT_EQ(script_.MessageCount(), 1u);
    EXPECT_EQ(script_.shown().back().caption, "Help");
    EXPECT_EQ(script_.shown().back().message, UiTexts::Text("KeyConfig", "IDS_KEYCFG_HELP"));
}

TEST_F(KeyCodeDialogTest, SavedPresetLoadsBackTheSameValues) {
    KeyCodeDialog& dialog = Open();
    // 25 codes, indexed up to PRESET_KEY_COUNT, so both loops need PRESET_KEY_COUNT to be at most
    // 25.
    const char* codes[] = {"-3", "-4", "-10", "-11", "-12", "-13", "-14", "1",  "2",
                           "3",  "4",  "5",   "6",   "7",   "8",   "9",   "10", "11",
                           "12", "0",  "0",   "-50", "-51", "0",   "77"};
    for (int key = 0; key < PRESET_KEY_COUNT; ++key) Type(Left(key), codes[key]);
    // The space in the name matters: the load prompt later shows the name without ".xml", indented
    // by four spaces.
    const std::string path = folder_ / "Phone X.xml";
    // What Save Preset does: the edits into the fields, then the file chosen.
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    // Saving also sets presetFilePath to the saved file.
    dialog.SavePresetFile(PRESET_DEVICE_TABLE, path);
    EXPECT_EQ(presetFilePath, path);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // A copy of the device column as saved, compared with the fields after the reload.
    const PresetColumn saved = dialog.GetFields().deviceColumn;

    // Everything back to the defaults, then the preset loaded.
    Press(Button(KeyCodeDialog::ID_BUTTON_DEFAULT_LEFT));
    // The left default resets LSOFT to -21, so the reload below has visible work to do.
    EXPECT_EQ(Left(LSOFT)->GetValue(), "-21");
    std::string prompt;
    // The reply keeps the prompt text and answers Yes; the static_cast relies on the next modal
    // dialog being a wxMessageDialog.
    script_.Then([&prompt](wxDialog* box) {
        prompt = static_cast<wxMessageDialog*>(box)->GetMessage().utf8_string();
        return wxID_YES;
    });
    dialog.LoadPresetFile(PRESET_DEVICE_TABLE, path);
    EXPECT_NE(prompt.find("    Phone X"), std::string::npos);
    EXPECT_NE(prompt.find(UiTexts::Text("KeyConfig", "Confirm1")), std::string::npos);
    EXPECT_EQ(dialog.GetFields().deviceColumn, saved);
    for (int key = 0; key < PRESET_KEY_COUNT; ++key) EXPECT_EQ(Left(key)->GetValue(), codes[key]);

    // The same file into the right column takes only its changeable keys.
    script_.ThenAnswer(wxID_YES);
    // Into the right column LSOFT takes the file's -3, while NUM1 and NUM0 keep 49 and 48 although
    // the file holds "1" and "10" at positions 7 and 16.
    dialog.LoadPresetFile(PRESET_MAPTO_TABLE, path);
    EXPECT_EQ(Right(LSOFT)->GetValue(), "-3");
    EXPECT_EQ(Right(NUM1)->GetValue(), "49");
    EXPECT_EQ(Right(NUM0)->GetValue(), "48");

    // Declining the prompt leaves the column as it was.
    Press(Button(KeyCodeDialog::ID_BUTTON_DEFAULT_LEFT));
    // Answering No leaves the left column at the defaults set by the press above.
    script_.ThenAnswer(wxID_NO);
    dialog.LoadPresetFile(PRESET_DEVICE_TABLE, path);
    EXPECT_EQ(Left(LSOFT)->GetValue(), "-21");
}

TEST_F(KeyCodeDialogTest, PresetFileErrorsShowError) {
    KeyCodeDialog& dialog = Open();
    const std::string wrongRoot = folder_ / "wrong.xml";
    FILE* file = std::fopen(wrongRoot.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // A well-formed file whose root element differs from the one a preset uses.
    std::fputs("<Other><KeyCodes><Const KeyName='UP' Value='5'/></KeyCodes></Other>", file);
    std::fclose(file);

    const struct {
        std::string path;
        bool save;
    } cases[] = {
        {wrongRoot, false},
        {folder_ / "missing.xml", false},
        {folder_ / "no/such/folder/x.xml", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t before = script_.MessageCount();
        if (c.save)
            dialog.SavePresetFile(PRESET_DEVICE_TABLE, c.path);
        else
            dialog.LoadPresetFile(PRESET_DEVICE_TABLE, c.path);
        ASSERT_EQ(script_.MessageCount(), before + 1);
        // Each failure shows one box with the message "Error" and the error icon, and left UP
        // keeps its default -1, so no failure changed the edits.
        EXPECT_EQ(script_.shown().back().message, "Error");
        EXPECT_TRUE(script_.shown().back().style & wxICON_ERROR);
        EXPECT_EQ(Left(UP)->GetValue(), "-1");
    }
}

TEST_F(KeyCodeDialogTest, PresetButtonsOfferXmlFilesAndTakeTheEditsFirst) {
    KeyCodeDialog& dialog = Open();
    std::vector<long> styles;
    std::vector<std::string> titles;
    // The reply checks the wildcard, records style and title, and cancels; any other dialog class
    // gets wxID_ABORT.
    auto cancel = [&](wxDialog* shown) {
        auto* files = dynamic_cast<wxFileDialog*>(shown);
        if (files == nullptr) return wxID_ABORT;
        EXPECT_EQ(files->GetWildcard(), "KeyCodes Preset File (*.xml)|*.xml");
        styles.push_back(files->GetWindowStyle());
        titles.push_back(files->GetMessage().utf8_string());
        return wxID_CANCEL;
    };
    // Two replies are queued, one for each press below, and used in order.
    script_.Then(cancel);
    script_.Then(cancel);
    Press(Button(KeyCodeDialog::ID_BUTTON_LOAD_RIGHT));
    Press(Button(KeyCodeDialog::ID_BUTTON_SAVE_LEFT));
    ASSERT_EQ(styles.size(), 2u);
    // The load dialog demands an existing file; the save dialog asks before overwriting.
    EXPECT_TRUE(styles[0] & wxFD_FILE_MUST_EXIST);
    EXPECT_TRUE(styles[1] & wxFD_OVERWRITE_PROMPT);
    // Each says what it is for, in the language of the window.
    EXPECT_EQ(titles, (std::vector<std::string>{UiTexts::Text("KeyConfig", "LoadPresetTitle"),
                                                UiTexts::Text("KeyConfig", "SavePresetTitle")}));
    EXPECT_EQ(titles[0], "读取键码配置文件");
    EXPECT_EQ(presetFilePath, folder_.Path() + "*.xml");  // cancelled: unchanged

    // An edit that holds no integer stops every preset button first.
    Type(Left(UP), "x");
    // All shown dialogs are counted, not only messages, so a file dialog opened anyway would show
    // up as a third entry.
    const std::size_t before = script_.shown().size();
    Press(Button(KeyCodeDialog::ID_BUTTON_SAVE_LEFT));
    Press(Button(KeyCodeDialog::ID_BUTTON_DEFAULT_LEFT));
    // Each press yields exactly one message box and no file dialog.
    ASSERT_EQ(script_.shown().size(), before + 2);
    EXPECT_EQ(script_.shown()[before].className, "wxMessageDialog");
    EXPECT_EQ(script_.shown()[before + 1].className, "wxMessageDialog");
    // The invalid edit keeps "x"; the refused default press did not reset it.
    EXPECT_EQ(Left(UP)->GetValue(), "x");
    EXPECT_EQ(Left(LSOFT)->GetValue(), "-21");
    (void)dialog;
}

TEST_F(KeyCodeDialogTest, DefaultButtonsUseBuiltInValuesThenTheDefaultPresetFiles) {
    Open();
    // Zeros in every enabled edit make each default that a button writes visible.
    for (int key = 0; key < PRESET_KEY_COUNT; ++key) {
        Type(Left(key), "0");
        if (Right(key)->IsEnabled()) Type(Right(key), "0");
    }
    // The right default writes the built-in codes, LSOFT back to -6, and leaves the left column's
    // zeros.
    Press(Button(KeyCodeDialog::ID_BUTTON_DEFAULT_RIGHT));
    EXPECT_EQ(Right(LSOFT)->GetValue(), "-6");
    EXPECT_EQ(Left(LSOFT)->GetValue(), "0");  // the other column keeps its values

    // KeyDefault.xml in the application folder: the left default starts from the built-in codes,
    // then takes the keys the file names, here UP as -99, despite the TargetDevice attribute and
    // the CR LF inside.
    FILE* file = std::fopen((folder_ / "KeyDefault.xml").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(
        "<CobaltrixConfig><KeyCodes TargetDevice='Ignored'>\r\n"
        "<Const KeyName='UP' Value='-99'/></KeyCodes></CobaltrixConfig>",
        file);
    std::fclose(file);
    Press(Button(KeyCodeDialog::ID_BUTTON_DEFAULT_LEFT));
    EXPECT_EQ(Left(LSOFT)->GetValue(), "-21");
    EXPECT_EQ(Left(UP)->GetValue(), "-99");
    // The default file is applied without the confirmation prompt that LoadPresetFile shows.
    EXPECT_EQ(script_.MessageCount(), 0u);  // no prompt for the default file
}

}  // namespace
