// The settings sheet and its pages, shown on the virtual display and driven
// through their controls and handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "DefaultRecord.h"
#include "DialogScript.h"
#include "TempFolder.h"
#include "WindowTestHelpers.h"
#include "app/ConfigRecord.h"
#include "app/GameKeysSetting.h"
#include "app/Settings.h"
#include "platform/SettingsStore.h"
#include "ui/ConfigCommand.h"
#include "ui/ConfigPage.h"
#include "ui/ConfigSheet.h"
#include "ui/DeviceLibraryDialog.h"
#include "ui/KeyCodeDialog.h"
#include "ui/PPageAbout.h"
#include "ui/PPageFilter.h"
#include "ui/PPageFont.h"
#include "ui/PPageKeyCodes.h"
#include "ui/PPageMisc1.h"
#include "ui/PPageMisc2.h"
#include "ui/PPageScreen.h"
#include "ui/WorkKeyTables.h"
#include "xml/UiTexts.h"

namespace {

// Page positions in the sheet's book control, in tab order. Visit, SelectPage and GetPage all take
// these as indices, so they must match the order the sheet adds its pages.
enum PageIndex { KEYCODE, SCREEN, FONT, FILTER, MISC1, MISC2, ABOUT };

// Reads the global record as it stands now, so each check sees what the sheet committed rather
// than a copy taken before the sheet was confirmed.
ConfigRecord LiveRecord() {
    ConfigRecord record;
    GetConfigRecord(record);
    return record;
}

// Compares whole records byte by byte, so a write to any field the test did not expect to change
// makes the check fail. This relies on ConfigRecord being a plain struct that memcmp can compare
// meaningfully.
bool SameBytes(const ConfigRecord& a, const ConfigRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class SettingsSheetTest : public testing::Test {
protected:
    // The environment variable points the settings store at a fresh temporary folder before
    // anything reads it. Resetting the live record to the defaults means each test starts from the
    // same record, whatever the previous test committed.
    void SetUp() override {
        setenv("COBALTRIX_REGISTRY_ROOT", registry_.Path().c_str(), 1);
        SetConfigRecord(DefaultConfigRecord());
    }
    // Destroys any sheet a test left open, so the next test's Open starts with no shown dialog.
    void TearDown() override { sheet_.reset(); }

    // Opens a sheet on the live record, as the Config command does.
    ConfigSheet& Open() {
        sheet_.reset();  // a new dialog would take a shown one as its parent
        sheet_ = std::make_unique<ConfigSheet>(nullptr);
        sheet_->Show();
        // Waits for the new sheet to map and paint, so tests that drive the real mouse find
        // controls at their final screen positions.
        LetDisplayCatchUp();
        return *sheet_;
    }
    // Selects the page the way a tab change would. The tests rely on a page being initialised on
    // its first selection, and on a page being refused while the current page rejects its values.
    // A refusal only records a failed expectation; the page pointer is still returned, cast
    // without a check to the type the caller names.
    template <class Page>
    Page* Visit(PageIndex index) {
        EXPECT_TRUE(sheet_->SelectPage(index));
        return static_cast<Page*>(sheet_->GetPage(index));
    }

    // Temporary folder that SetUp hands to the store. It outlives every sheet the test opens, so
    // the path stays valid throughout.
    TempFolder registry_;
    std::unique_ptr<ConfigSheet> sheet_;
    // Answers the dialogs the code under test opens. Each Then handler receives the dialog and
    // returns its result id, with wxID_ABORT for an unexpected dialog. MessageCount and shown()
    // keep a running record of the message boxes displayed, and that record is not reset between
    // cases.
    DialogScript script_;
};

// Checks the sheet's frame: the title, seven tab captions in PageIndex order, the first page
// selected, and OK and Cancel as the only standard buttons. Each page is then selected in turn; it
// must be initialised by that selection, and a screenshot is saved when the screenshot folder is
// set.
TEST_F(SettingsSheetTest, SheetShowsSevenPagesInOrderWithOkAndCancelOnly) {
    ConfigSheet& sheet = Open();
    EXPECT_EQ(sheet.GetTitle(), "Cobaltrix Properties");
    const char* captions[] = {"KeyCode", "Screen", "Font", "Filter", "Misc1", "Misc2", "About"};
    ASSERT_EQ(sheet.GetBookCtrl()->GetPageCount(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(sheet.GetBookCtrl()->GetPageText(i), captions[i]);
    EXPECT_EQ(sheet.GetBookCtrl()->GetSelection(), 0);
    EXPECT_NE(sheet.FindWindow(wxID_OK), nullptr);
    EXPECT_NE(sheet.FindWindow(wxID_CANCEL), nullptr);
    EXPECT_EQ(sheet.FindWindow(wxID_APPLY), nullptr);
    EXPECT_EQ(sheet.FindWindow(wxID_HELP), nullptr);

    const char* names[] = {"page1_keycode", "page2_screen", "page3_font", "page4_filter",
                           "page5_misc1",   "page6_misc2",  "page7_about"};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(sheet.SelectPage(i));
        EXPECT_TRUE(sheet.GetPage(i)->IsInitialised());
        SaveScreenshot(&sheet, names[i]);
    }
}

// Pages are initialised lazily, and only initialised pages commit. The seeded values sit on other
// pages, which would rewrite them if they committed. For example, the font page stores a large
// size of 5 back as 16, as a later test shows.
TEST_F(SettingsSheetTest, OkAfterOnlyTheFirstPageCommitsOnlyIt) {
    // Values that any other page would rewrite if it committed.
    ConfigRecord before = DefaultConfigRecord();
    before.fontSizeLarge = 5;
    before.fontFaceMask = 0x20;
    before.fullScreenMode = 7;
    before.summaryOnly = 9;
    SetConfigRecord(before);

    ConfigSheet& sheet = Open();
    for (std::size_t i = 1; i < sheet.GetPageCount(); ++i)
        EXPECT_FALSE(sheet.GetPage(i)->IsInitialised());
    // One click clears the conversion box, which is ticked by default, so keyConvEnabled goes from
    // 1 to 0.
    Click(FindControl<wxCheckBox>(sheet.GetPage(KEYCODE), PPageKeyCodes::ID_CHECK_KEY_CONVERSION));
    sheet.Confirm();

    ConfigRecord expected = before;
    expected.keyConvEnabled = 0;
    // Whole-record check: keyConvEnabled must be the only byte that differs from the seeded
    // record.
    EXPECT_TRUE(SameBytes(LiveRecord(), expected));
}

// Both visited pages commit on one OK. The font page writes whole masks from its boxes rather than
// keeping stored bits. With all five boxes cleared, the masks come out as 0x9F and 0xF8, which
// differ from 0xFF by 0x60 and 0x07. With all five ticked, both come out as 0xFF, even from a
// stored 0.
TEST_F(SettingsSheetTest, FontThenScreenBothCommitAndMasksAreRebuilt) {
    const struct {
        bool checked;
        std::int32_t face, style;
    } cases[] = {{false, 0x9F, 0xF8}, {true, 0xFF, 0xFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checked);
        ConfigRecord start = DefaultConfigRecord();
        start.fontReplace = 1;
        // Stored masks of 0xFF show the boxes ticked, so the five clicks below clear them. Masks
        // of 0 show them clear, so the clicks tick them.
        start.fontFaceMask = c.checked ? 0 : 0xFF;
        start.fontStyleMask = c.checked ? 0 : 0xFF;
        SetConfigRecord(start);
        Open();
        auto* font = Visit<PPageFont>(FONT);
        for (int id :
             {PPageFont::ID_CHECK_MONOSPACE, PPageFont::ID_CHECK_PROPORTIONAL,
              PPageFont::ID_CHECK_BOLD, PPageFont::ID_CHECK_ITALIC, PPageFont::ID_CHECK_UNDERLINED})
            Click(FindControl<wxCheckBox>(font, id));
        auto* screen = Visit<PPageScreen>(SCREEN);
        Type(FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_WIDTH), "200");
        Type(FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_HEIGHT), "300");
        sheet_->Confirm();
        const ConfigRecord after = LiveRecord();
        EXPECT_EQ(after.fontFaceMask, c.face);
        EXPECT_EQ(after.fontStyleMask, c.style);
        EXPECT_EQ(after.screenWidth, 200);
        EXPECT_EQ(after.screenHeight, 300);
        EXPECT_EQ(after.fullScreenMode, 1);  // untouched fields keep their values
    }
}

// Bounds are inclusive, so 64 and 1024 pass on either side. Non-numeric, empty and negative widths
// are refused like out-of-range ones. When both values are bad, the height is reported and
// focused, as the 1x2 case shows.
TEST_F(SettingsSheetTest, ScreenSizeMustLieBetween64And1024HeightFirst) {
    const struct {
        const char* width;
        const char* height;
        bool accepted;
        int refusedId;
    } cases[] = {
        {"64", "1024", true, 0},
        {"1024", "64", true, 0},
        {"63", "200", false, PPageScreen::ID_EDIT_WIDTH},
        {"1025", "200", false, PPageScreen::ID_EDIT_WIDTH},
        {"200", "63", false, PPageScreen::ID_EDIT_HEIGHT},
        {"200", "1025", false, PPageScreen::ID_EDIT_HEIGHT},
        {"12a", "200", false, PPageScreen::ID_EDIT_WIDTH},
        {"", "200", false, PPageScreen::ID_EDIT_WIDTH},
        {"-100", "200", false, PPageScreen::ID_EDIT_WIDTH},
        {"1", "2", false, PPageScreen::ID_EDIT_HEIGHT},  // the height is checked first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        SetConfigRecord(DefaultConfigRecord());
        // Taken before Open, so the comparison counts only this case's messages on top of the
        // script's running total.
        const std::size_t messagesBefore = script_.MessageCount();
        Open();
        auto* screen = Visit<PPageScreen>(SCREEN);
        Type(FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_WIDTH), c.width);
        Type(FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_HEIGHT), c.height);
        // Leaving the page is refused the same way as OK.
        EXPECT_EQ(sheet_->SelectPage(FONT), c.accepted);
        // A refused OK leaves the sheet shown, so IsShown is expected to be the opposite of the
        // accepted flag.
        sheet_->Confirm();
        EXPECT_EQ(sheet_->IsShown(), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(script_.MessageCount(), messagesBefore);
            EXPECT_EQ(LiveRecord().screenWidth, std::atoi(c.width));
            EXPECT_EQ(LiveRecord().screenHeight, std::atoi(c.height));
        } else {
            EXPECT_EQ(script_.MessageCount(), messagesBefore + 2);  // on leaving and on OK
            EXPECT_EQ(sheet_->GetBookCtrl()->GetSelection(), SCREEN);
            // The refused edit receives the focus, putting the user on the field the message is
            // about.
            EXPECT_EQ(wxWindow::FindFocus(), screen->FindWindow(c.refusedId));
            EXPECT_TRUE(SameBytes(LiveRecord(), DefaultConfigRecord()));
            // For the width just above the limit, the last message must name the upper bound 1024.
            if (std::string(c.width) == "1025") {
                EXPECT_NE(script_.shown().back().message.find("1024"), std::string::npos);
            }
        }
    }
}

// Same refusal, but through a real mouse click on the tab instead of SelectPage. The scan walks
// the top 60 pixels of the book control in 4-pixel steps until HitTest reports the Font tab. It
// then moves 6 pixels right and 4 down, so the click lands inside the tab rather than on its edge.
TEST_F(SettingsSheetTest, ClickingAnotherTabWithARefusedSizeStaysOnThePage) {
    ConfigSheet& sheet = Open();
    auto* screen = Visit<PPageScreen>(SCREEN);
    Type(FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_WIDTH), "5000");
    // Find the Font tab on screen and click it with the mouse.
    wxBookCtrlBase* book = sheet.GetBookCtrl();
    wxPoint tab(-1, -1);
    // The outer loop's condition stops the scan once tab.x is set; the break only leaves the inner
    // loop.
    for (int y = 2; y < 60 && tab.x < 0; y += 4)
        for (int x = 2; x < book->GetSize().x; x += 4)
            if (book->HitTest(wxPoint(x, y)) == FONT) {
                tab = wxPoint(x + 6, y + 4);
                break;
            }
    ASSERT_GE(tab.x, 0);
    wxUIActionSimulator mouse;
    const wxPoint where = book->ClientToScreen(tab);
    mouse.MouseMove(where.x, where.y);
    LetDisplayCatchUp();
    mouse.MouseClick();
    LetDisplayCatchUp();
    // The refused click leaves Screen selected, Font never initialised, and exactly one message
    // shown.
    EXPECT_EQ(book->GetSelection(), SCREEN);
    EXPECT_FALSE(sheet.GetPage(FONT)->IsInitialised());
    EXPECT_EQ(script_.MessageCount(), 1u);

    // The mouse still rests on the Font tab, so after the width becomes valid the same click goes
    // through.
    Type(FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_WIDTH), "500");
    mouse.MouseClick();
    LetDisplayCatchUp();
    EXPECT_EQ(book->GetSelection(), FONT);
    EXPECT_TRUE(sheet.GetPage(FONT)->IsInitialised());
}

// Real key presses go through the edit's input filter. Letters, the minus sign and x are dropped,
// so "a2-0x9" leaves "209". The Type helper sets the value directly and would bypass this filter.
TEST_F(SettingsSheetTest, SizeEditsTakeOnlyDigitsFromTheKeyboard) {
    ConfigSheet& sheet = Open();
    auto* screen = Visit<PPageScreen>(SCREEN);
    auto* width = FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_WIDTH);
    wxUIActionSimulator keyboard;
    const wxRect rect = width->GetScreenRect();
    keyboard.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    LetDisplayCatchUp();
    // The double click gives the edit focus so the simulated keys reach it. SelectAll then makes
    // them replace the current value.
    keyboard.MouseDblClick();
    LetDisplayCatchUp();
    width->SelectAll();
    keyboard.Text("a2-0x9");
    LetDisplayCatchUp();
    EXPECT_EQ(width->GetValue(), "209");
    (void)sheet;
}

// Normally a preset button fills the edits. With the save toggle on, all four buttons read "Click
// me!", and the next press stores the edits' size in that preset, turns save mode off and restores
// the captions, including the new size.
TEST_F(SettingsSheetTest, SaveModeStoresTheSizeInTheClickedPreset) {
    ConfigSheet& sheet = Open();
    auto* screen = Visit<PPageScreen>(SCREEN);
    auto* toggle = FindControl<wxToggleButton>(screen, PPageScreen::ID_TOGGLE_SAVE_PRESET);
    auto* third = FindControl<wxButton>(screen, PPageScreen::ID_BUTTON_PRESET3);
    auto* width = FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_WIDTH);
    auto* height = FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_HEIGHT);
    const int presetIds[] = {PPageScreen::ID_BUTTON_PRESET1, PPageScreen::ID_BUTTON_PRESET2,
                             PPageScreen::ID_BUTTON_PRESET3, PPageScreen::ID_BUTTON_PRESET4};
    const char* captions[] = {"128x128", "128x160", "176x220", "240x320"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FindControl<wxButton>(screen, presetIds[i])->GetLabel(), captions[i]);

    // Save mode off: the preset fills the edits.
    Press(third);
    // Save mode is off, so pressing the third preset copies its 176x220 into the edits.
    EXPECT_EQ(width->GetValue(), "176");
    EXPECT_EQ(height->GetValue(), "220");

    Click(toggle);
    for (int id : presetIds) EXPECT_EQ(FindControl<wxButton>(screen, id)->GetLabel(), "Click me!");
    SaveScreenshot(&sheet, "page2_screen_save_mode");
    Type(width, "200");
    Type(height, "300");
    Press(third);
    // Saving a preset turns save mode off by itself.
    EXPECT_FALSE(toggle->GetValue());
    EXPECT_EQ(third->GetLabel(), "200x300");
    // Only the pressed preset changes; the first keeps its built-in size.
    EXPECT_EQ(FindControl<wxButton>(screen, presetIds[0])->GetLabel(), "128x128");

    // Unchecking save mode without a click restores the captions.
    Click(toggle);
    // Two clicks turn save mode on and off again without a preset press. The saved caption
    // survives, so restoring captions uses the new value, not the built-in one.
    Click(toggle);
    EXPECT_EQ(third->GetLabel(), "200x300");

    // Presets commit with the sheet: index 2 holds the saved 200x300, and index 3 keeps its
    // default width of 240.
    sheet.Confirm();
    const ConfigRecord after = LiveRecord();
    EXPECT_EQ(after.presetWidths[2], 200);
    EXPECT_EQ(after.presetHeights[2], 300);
    EXPECT_EQ(after.presetWidths[3], 240);
}

// Size choices show items, not the stored numbers: a stored 0 shows as MEDIUM, 8 as SMALL and 5 as
// LARGE. On commit, LARGE is written as 16, while 0 and 8 come back unchanged, so the stored 5 is
// not preserved.
TEST_F(SettingsSheetTest, FontSizesShowAsItemsAndCommitAsJavaSizes) {
    ConfigRecord start = DefaultConfigRecord();
    start.fontSizeSmall = 0;
    start.fontSizeMedium = 8;
    start.fontSizeLarge = 5;
    SetConfigRecord(start);
    Open();
    auto* font = Visit<PPageFont>(FONT);
    EXPECT_EQ(FindControl<wxChoice>(font, PPageFont::ID_COMBO_SIZE_SMALL)->GetStringSelection(),
              "MEDIUM");
    EXPECT_EQ(FindControl<wxChoice>(font, PPageFont::ID_COMBO_SIZE_MEDIUM)->GetStringSelection(),
              "SMALL");
    EXPECT_EQ(FindControl<wxChoice>(font, PPageFont::ID_COMBO_SIZE_LARGE)->GetStringSelection(),
              "LARGE");
    // Font replacement is off by default: the filters are disabled until
    // the box is checked.
    EXPECT_FALSE(FindControl<wxChoice>(font, PPageFont::ID_COMBO_SIZE_LARGE)->IsEnabled());
    // Ticking replacement enables the size choices and style boxes at once, before any commit.
    Click(FindControl<wxCheckBox>(font, PPageFont::ID_CHECK_FONT_REPLACE));
    EXPECT_TRUE(FindControl<wxChoice>(font, PPageFont::ID_COMBO_SIZE_LARGE)->IsEnabled());
    EXPECT_TRUE(FindControl<wxCheckBox>(font, PPageFont::ID_CHECK_BOLD)->IsEnabled());
    sheet_->Confirm();
    EXPECT_EQ(LiveRecord().fontSizeSmall, 0);
    EXPECT_EQ(LiveRecord().fontSizeMedium, 8);
    EXPECT_EQ(LiveRecord().fontSizeLarge, 16);
    EXPECT_EQ(LiveRecord().fontReplace, 1);
}

// Driven by a real mouse click, so the page's handler runs from the toolkit's own event rather
// than from SendCommand. The three OK key radios must turn off at once, while the key codes button
// stays enabled.
TEST_F(SettingsSheetTest, UncheckingKeyConversionDisablesTheOkKeyRadiosAtOnce) {
    ConfigSheet& sheet = Open();
    wxWindow* page = sheet.GetPage(KEYCODE);
    auto* box = FindControl<wxCheckBox>(page, PPageKeyCodes::ID_CHECK_KEY_CONVERSION);
    const int radios[] = {PPageKeyCodes::ID_RADIO_OK_UNCHANGED,
                          PPageKeyCodes::ID_RADIO_OK_LEFT_SOFT, PPageKeyCodes::ID_RADIO_OK_NUM5};
    ASSERT_TRUE(box->GetValue());
    for (int id : radios) EXPECT_TRUE(page->FindWindow(id)->IsEnabled());
    EXPECT_TRUE(FindControl<wxRadioButton>(page, radios[0])->GetValue());

    // A real mouse click on the box.
    wxUIActionSimulator mouse;
    const wxRect rect = box->GetScreenRect();
    // Clicks 8 pixels in from the left and vertically centred, so the click hits the box itself
    // rather than its label.
    mouse.MouseMove(rect.x + 8, rect.y + rect.height / 2);
    LetDisplayCatchUp();
    mouse.MouseClick();
    LetDisplayCatchUp();
    ASSERT_FALSE(box->GetValue());
    for (int id : radios) EXPECT_FALSE(page->FindWindow(id)->IsEnabled());
    EXPECT_TRUE(page->FindWindow(PPageKeyCodes::ID_BUTTON_KEY_CODES)->IsEnabled());
    SaveScreenshot(&sheet, "page1_keycode_conversion_off");

    // A second click at the same spot ticks the box again and must re-enable all three radios.
    mouse.MouseClick();
    LetDisplayCatchUp();
    for (int id : radios) EXPECT_TRUE(page->FindWindow(id)->IsEnabled());
}

// Values the radios cannot show survive a commit. okKeyMode -1 ticks none of the three OK radios,
// and resolutionMode 2 shows the "none" radio. Both come back as -1 and 2.
TEST_F(SettingsSheetTest, SixteenBitModesOutsideTheirRangeShowNoRadioAndStoreMinusOne) {
    ConfigRecord start = DefaultConfigRecord();
    start.okKeyMode = -1;  // 0xFFFF
    start.resolutionMode = 2;
    SetConfigRecord(start);
    ConfigSheet& sheet = Open();
    for (int id : {PPageKeyCodes::ID_RADIO_OK_UNCHANGED, PPageKeyCodes::ID_RADIO_OK_LEFT_SOFT,
                   PPageKeyCodes::ID_RADIO_OK_NUM5})
        EXPECT_FALSE(FindControl<wxRadioButton>(sheet.GetPage(KEYCODE), id)->GetValue());
    auto* screen = Visit<PPageScreen>(SCREEN);
    EXPECT_TRUE(
        FindControl<wxRadioButton>(screen, PPageScreen::ID_RADIO_RESOLUTION_NONE)->GetValue());
    sheet.Confirm();
    EXPECT_EQ(LiveRecord().okKeyMode, -1);
    EXPECT_EQ(LiveRecord().resolutionMode, 2);
}

TEST_F(SettingsSheetTest, TheScreenPageTakesAFamilysScreenSize) {
    SetConfigRecord(DefaultConfigRecord());
    ConfigSheet& sheet = Open();
    auto* screen = Visit<PPageScreen>(SCREEN);
    // The handler accepts only the device library dialog. It checks that this use shows no column
    // radio, picks a brand by its caption, and returns OK. The screen page then copies that
    // brand's size (132x176) into the edits, and it commits like a typed size.
    script_.Then([](wxDialog* dialog) {
        auto* library = dynamic_cast<DeviceLibraryDialog*>(dialog);
        if (library == nullptr) return wxID_ABORT;
        EXPECT_EQ(library->FindWindow(DeviceLibraryDialog::ID_RADIO_COLUMN), nullptr);
        auto* brands = FindControl<wxChoice>(library, DeviceLibraryDialog::ID_CHOICE_BRAND);
        library->SelectBrand(brands->FindString("Siemens"));
        return wxID_OK;
    });
    Press(FindControl<wxButton>(screen, PPageScreen::ID_BUTTON_DEVICE_SIZE));
    EXPECT_EQ(FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_WIDTH)->GetValue(), "132");
    EXPECT_EQ(FindControl<wxTextCtrl>(screen, PPageScreen::ID_EDIT_HEIGHT)->GetValue(), "176");
    sheet.Confirm();
    EXPECT_EQ(LiveRecord().screenWidth, 132);
    EXPECT_EQ(LiveRecord().screenHeight, 176);
}

TEST_F(SettingsSheetTest, GameKeysAutoLeavesTheRecordAndIsCommittedWithTheSheet) {
    // gameKeysAuto is a global held outside the record. It is cleared here and again at the end,
    // so its state does not carry into other tests.
    gameKeysAuto = false;
    SetConfigRecord(DefaultConfigRecord());
    ConfigSheet& sheet = Open();
    script_.Then([](wxDialog* dialog) {
        auto* keys = dynamic_cast<KeyCodeDialog*>(dialog);
        if (keys == nullptr) return wxID_ABORT;
        FindControl<wxCheckBox>(keys, KeyCodeDialog::ID_CHECK_GAME_KEYS_AUTO)->SetValue(true);
        // OnOk runs the dialog's own acceptance step before the scripted result is returned. This
        // is how the checkbox's value reaches the sheet.
        keys->OnOk();
        return wxID_OK;
    });
    Press(FindControl<wxButton>(sheet.GetPage(KEYCODE), PPageKeyCodes::ID_BUTTON_KEY_CODES));
    EXPECT_FALSE(gameKeysAuto) << "not before the sheet is confirmed";
    sheet.Confirm();
    EXPECT_TRUE(gameKeysAuto);
    const ConfigRecord defaults = DefaultConfigRecord(), live = LiveRecord();
    // The flag lives outside ConfigRecord, so the record's bytes must still equal the defaults
    // after the commit.
    EXPECT_EQ(std::memcmp(&live, &defaults, sizeof defaults), 0) << "the record is untouched";
    gameKeysAuto = false;
}

// Accepting the key code dialog writes into the work table workDeviceKeyCodes at once. The record
// receives the value only if the sheet is confirmed; destroying the sheet unconfirmed leaves the
// record at its defaults.
TEST_F(SettingsSheetTest, KeyCodesConfirmedInTheDialogReachTheRecordOnlyWithTheSheet) {
    for (bool confirmSheet : {false, true}) {
        SCOPED_TRACE(confirmSheet);
        SetConfigRecord(DefaultConfigRecord());
        ConfigSheet& sheet = Open();
        script_.Then([](wxDialog* dialog) {
            auto* keys = dynamic_cast<KeyCodeDialog*>(dialog);
            if (keys == nullptr) return wxID_ABORT;
            Type(FindControl<wxTextCtrl>(keys, KeyCodeDialog::leftEditIds[0]), "-99");
            keys->OnOk();
            return wxID_OK;
        });
        Press(FindControl<wxButton>(sheet.GetPage(KEYCODE), PPageKeyCodes::ID_BUTTON_KEY_CODES));
        EXPECT_EQ(workDeviceKeyCodes[KEY_LSOFT], -99);
        if (confirmSheet) {
            sheet.Confirm();
            EXPECT_EQ(LiveRecord().deviceKeyCodes[KEY_LSOFT], -99);
        } else {
            sheet_.reset();  // cancelled
            EXPECT_TRUE(SameBytes(LiveRecord(), DefaultConfigRecord()));
        }
    }
    // The next opening starts from the record again.
    SetConfigRecord(DefaultConfigRecord());
    // Opening reloads the work table from the record, so the -99 left by the loop is replaced by
    // the default code.
    Open();
    EXPECT_EQ(workDeviceKeyCodes[KEY_LSOFT], defaultDeviceKeyCodes[KEY_LSOFT]);
}

// The size edit takes an unsigned 32-bit count. Non-numbers and negatives get one message; values
// above 4294967295 get another, including a 30-digit number that fits no integer type. Each
// refusal blocks leaving and adds one message, so four refusals give a count of 4.
TEST_F(SettingsSheetTest, FilterSizeIsAnUnsignedNumberTakenWhenThePageIsLeft) {
    ConfigSheet& sheet = Open();
    auto* filter = Visit<PPageFilter>(FILTER);
    auto* edit = FindControl<wxTextCtrl>(filter, PPageFilter::ID_EDIT_MAX_SIZE);
    EXPECT_EQ(edit->GetValue(), "0");
    // Refused texts keep the page, with a message that says what to enter.
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"abc", "请输入一个正整数。"},
        {"-1", "请输入一个正整数。"},
        {"4294967296", "请输入 0 到 4294967295 之间的整数。"},
        {"123456789012345678901234567890", "请输入 0 到 4294967295 之间的整数。"},
    };
    for (const auto& c : refused) {
        Type(edit, c.text);
        EXPECT_FALSE(sheet.SelectPage(MISC1)) << c.text;
        ASSERT_FALSE(script_.shown().empty());
        EXPECT_EQ(script_.shown().back().message, c.message) << c.text;
    }
    EXPECT_EQ(script_.MessageCount(), std::size(refused));
    SaveScreenshot(&sheet, "page4_filter_size_refused");
    Type(edit, "3000000000");  // above 2^31: kept as the same 32 bits
    EXPECT_TRUE(sheet.SelectPage(MISC1));
    // Changed after leaving: the commit keeps what was taken on leaving.
    Type(edit, "5");
    sheet.Confirm();
    // 3000000000 exceeds 2^31, so it is read back through a uint32_t cast to compare the stored 32
    // bits.
    EXPECT_EQ(static_cast<std::uint32_t>(LiveRecord().maxJarSize), 3000000000u);
}

TEST_F(SettingsSheetTest, WinrarPathIsCommittedOnlyWhenChosenAndTheSheetConfirmed) {
    // Creates an empty file at the path that will be chosen.
    TempFolder folder;
    const std::string program = folder / "rar";
    {
        FILE* f = fopen(program.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    // The tip shows this unset text while no path is chosen; an empty text would make the later
    // searches meaningless.
    const std::string unset = UiTexts::Text("ConfigToolTips", "IDS_UNSET");
    ASSERT_FALSE(unset.empty());

    // Nothing chosen: an empty path stays empty, even with WinRAR selected.
    ConfigSheet& sheet = Open();
    auto* misc1 = Visit<PPageMisc1>(MISC1);
    wxWindow* button = misc1->FindWindow(PPageMisc1::ID_BUTTON_WINRAR);
    ASSERT_NE(button->GetToolTip(), nullptr);
    EXPECT_NE(button->GetToolTipText().utf8_string().find(unset), std::string::npos);
    // The field shows a default program name even though the record path is empty. A commit
    // without a chosen path must still store an empty path.
    EXPECT_EQ(misc1->GetPathField(), "winrar.exe");
    FindControl<wxRadioButton>(misc1, PPageMisc1::ID_RADIO_WINRAR)->SetValue(true);
    sheet.Confirm();
    EXPECT_EQ(ConfigTextLength(LiveRecord().winrarPath), 0u);
    EXPECT_EQ(LiveRecord().archiverKind, ARCHIVER_WINRAR);

    // Chosen, then the sheet cancelled: unchanged.
    SetConfigRecord(DefaultConfigRecord());
    Open();
    misc1 = Visit<PPageMisc1>(MISC1);
    script_.Then([](wxDialog* shown) {
        auto* files = dynamic_cast<wxFileDialog*>(shown);
        if (files == nullptr) return wxID_ABORT;
        EXPECT_TRUE(files->GetWildcard().StartsWith("WinRAR Executable (*.exe)|*.exe"));
        EXPECT_EQ(files->GetMessage(), wxString::FromUTF8("选择WinRAR程序(用于打包jar文件)"));
        EXPECT_TRUE(files->GetWindowStyle() & wxFD_FILE_MUST_EXIST);
        return wxID_CANCEL;
    });
    misc1->OnWinrarButton();  // cancelled: nothing changes
    EXPECT_FALSE(misc1->IsPathChosen());
    // Takes a path directly, without the file dialog. This marks the path as chosen and puts it in
    // the tip in place of the unset text. It does not select the archiver radio.
    EXPECT_TRUE(misc1->TakeChosenPath(wxString::FromUTF8(program)));
    EXPECT_TRUE(misc1->IsPathChosen());
    button = misc1->FindWindow(PPageMisc1::ID_BUTTON_WINRAR);
    std::string tip = button->GetToolTipText().utf8_string();
    // Tip wrapping may insert line breaks inside the path, so they are removed before searching.
    tip.erase(std::remove(tip.begin(), tip.end(), '\n'), tip.end());
    EXPECT_NE(tip.find(program), std::string::npos);
    EXPECT_EQ(tip.find(unset), std::string::npos);
    EXPECT_FALSE(FindControl<wxRadioButton>(misc1, PPageMisc1::ID_RADIO_WINRAR)->GetValue());
    // Destroying the sheet without Confirm acts as a cancel.
    sheet_.reset();
    EXPECT_TRUE(SameBytes(LiveRecord(), DefaultConfigRecord()));

    // Chosen and confirmed: stored.
    Open();
    misc1 = Visit<PPageMisc1>(MISC1);
    misc1->TakeChosenPath(wxString::FromUTF8(program));
    sheet_->Confirm();
    EXPECT_EQ(std::string(LiveRecord().winrarPath), program);

    // A path too long for the record is refused, not cut.
    Open();
    misc1 = Visit<PPageMisc1>(MISC1);
    // A 301-character path is refused whole, and the field keeps the path stored earlier.
    EXPECT_FALSE(misc1->TakeChosenPath("/" + std::string(300, 'a')));
    EXPECT_EQ(misc1->GetPathField(), wxString::FromUTF8(program));
}

TEST_F(SettingsSheetTest, SubfolderLabelNamesTheFolderTheConversionCreates) {
    // The store folder is empty, so loading yields the default record. Its folder name ends with a
    // separator, which is dropped before it is compared with the label's "./" + name ending.
    LoadSettingsRecord();  // an empty store: the defaults
    std::string folder(LiveRecord().outputFolderName,
                       ConfigTextLength(LiveRecord().outputFolderName));
    ASSERT_FALSE(folder.empty());
    folder.pop_back();  // its separator
    Open();
    auto* misc2 = Visit<PPageMisc2>(MISC2);
    const wxString label =
        FindControl<wxCheckBox>(misc2, PPageMisc2::ID_CHECK_SUBFOLDER)->GetLabel();
    EXPECT_TRUE(label.EndsWith(wxString::FromUTF8("./" + folder))) << label;
    SaveScreenshot(sheet_.get(), "page6_misc2_subfolder_label");
}

// Value 2 shows as the undetermined state and is stored back as 2. Setting the subfolder box to
// undetermined stores 2, and ticking always-on-top stores 1. The character filter is not touched
// and keeps its 1.
TEST_F(SettingsSheetTest, ThreeStateBoxesKeepTheIndeterminateState) {
    ConfigRecord start = DefaultConfigRecord();
    start.summaryOnly = 2;
    start.outputToSubfolder = 0;
    start.manifestAttrFilter = 2;
    start.manifestCharFilter = 1;
    start.alwaysOnTop = 0;
    SetConfigRecord(start);
    Open();
    auto* misc1 = Visit<PPageMisc1>(MISC1);
    EXPECT_EQ(FindControl<wxCheckBox>(misc1, PPageMisc1::ID_CHECK_ATTR_FILTER)->Get3StateValue(),
              wxCHK_UNDETERMINED);
    auto* misc2 = Visit<PPageMisc2>(MISC2);
    EXPECT_EQ(FindControl<wxCheckBox>(misc2, PPageMisc2::ID_CHECK_SUMMARY_ONLY)->Get3StateValue(),
              wxCHK_UNDETERMINED);
    FindControl<wxCheckBox>(misc2, PPageMisc2::ID_CHECK_SUBFOLDER)
        ->Set3StateValue(wxCHK_UNDETERMINED);
    FindControl<wxCheckBox>(misc2, PPageMisc2::ID_CHECK_ALWAYS_ON_TOP)->SetValue(true);
    sheet_->Confirm();
    const ConfigRecord after = LiveRecord();
    EXPECT_EQ(after.summaryOnly, 2);
    EXPECT_EQ(after.outputToSubfolder, 2);
    EXPECT_EQ(after.manifestAttrFilter, 2);
    EXPECT_EQ(after.manifestCharFilter, 1);
    EXPECT_EQ(after.alwaysOnTop, 1);
}

TEST_F(SettingsSheetTest, PagesCarryTheirTooltips) {
    Open();
    const struct {
        PageIndex page;
        int id;
        const char* key;
    } tips[] = {
        {KEYCODE, PPageKeyCodes::ID_CHECK_KEY_CONVERSION, "IDTT_CHECKENKEYCONV"},
        {SCREEN, PPageScreen::ID_TOGGLE_SAVE_PRESET, "IDTT_CHECKSAVERES"},
        {FONT, PPageFont::ID_COMBO_SIZE_LARGE, "IDTT_COMBOFONTSIZE"},
        {FILTER, PPageFilter::ID_CHECK_SKIP_EXTENDED_NOKIA, "IDTT_CHECKNNX"},
        {MISC1, PPageMisc1::ID_RADIO_7ZIP, "IDTT_JARC7ZIP"},
        {MISC2, PPageMisc2::ID_CHECK_SUMMARY_ONLY, "IDTT_CHECKNODETAIL"},
    };
    // Each tip comes from the ConfigToolTips texts and is wrapped by inserting line breaks only.
    // Every wrapped line, measured in the control's font, must fit TOOLTIP_MAX_WIDTH. With the
    // breaks removed from both strings, the shown tip must equal the source text.
    for (const auto& tip : tips) {
        SCOPED_TRACE(tip.key);
        ASSERT_TRUE(sheet_->SelectPage(tip.page));
        wxString shown = sheet_->GetPage(tip.page)->FindWindow(tip.id)->GetToolTipText();
        wxString expected = wxString::FromUTF8(UiTexts::Text("ConfigToolTips", tip.key));
        ASSERT_FALSE(expected.empty());
        // Wrapping only adds line breaks, and no line is wider than a tip.
        wxWindow* control = sheet_->GetPage(tip.page)->FindWindow(tip.id);
        // '\0' as the escape character means no character escapes the split, so every line break
        // divides the tip.
        for (const wxString& line : wxSplit(shown, '\n', '\0'))
            EXPECT_LE(control->GetTextExtent(line).x, TOOLTIP_MAX_WIDTH) << line;
        shown.Replace("\n", "");
        expected.Replace("\n", "");
        EXPECT_EQ(shown, expected);
    }
}

// The mail label must equal MailLinkText, and the link target must end with the subject query.
// Confirming after visiting About must leave the record byte-identical to the defaults.
TEST_F(SettingsSheetTest, AboutPageShowsTitleAndLinks) {
    Open();
    auto* about = Visit<PPageAbout>(ABOUT);
    EXPECT_EQ(about->FindWindow(PPageAbout::ID_TEXT_TITLE)->GetLabel(), "Cobaltrix v0.60a");
    EXPECT_TRUE(
        about->FindWindow(PPageAbout::ID_TEXT_HOME_PAGE)->GetLabel().StartsWith("Home Page: "));
    const wxString mail = about->FindWindow(PPageAbout::ID_TEXT_MAIL)->GetLabel();
    EXPECT_TRUE(mail.StartsWith("mailto:"));
    EXPECT_TRUE(mail.Contains("@"));
    EXPECT_EQ(mail, PPageAbout::MailLinkText());
    EXPECT_TRUE(PPageAbout::MailLinkTarget().EndsWith("?subject=[Cobaltrix]"));
    // Committing the sheet after visiting About changes nothing.
    sheet_->Confirm();
    EXPECT_TRUE(SameBytes(LiveRecord(), DefaultConfigRecord()));
}

// RunConfigCommand shows the sheet over the frame. A cancel saves nothing to the user store, but
// still applies alwaysOnTop to the frame. OK saves the live record and applies the new topmost
// setting.
TEST_F(SettingsSheetTest, ConfigCommandSavesOnOkAndSetsTopmostEitherWay) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    LetDisplayCatchUp();
    // Zero-initialised so the byte comparison later sees defined bytes; readStored returns false
    // while nothing is stored.
    ConfigRecord stored{};
    const auto readStored = [&stored] {
        return ReadUserBinaryValue(settingsKeyName, settingsValueName, &stored, sizeof stored);
    };

    // Cancelled: nothing saved, but the window follows alwaysOnTop (1).
    script_.Then([](wxDialog* dialog) {
        return dynamic_cast<ConfigSheet*>(dialog) ? wxID_CANCEL : wxID_ABORT;
    });
    RunConfigCommand(frame);
    EXPECT_FALSE(readStored());
    EXPECT_TRUE(frame->HasFlag(wxSTAY_ON_TOP));

    // Confirmed after unchecking "always on top": saved, and no longer topmost.
    script_.Then([](wxDialog* dialog) {
        auto* sheet = dynamic_cast<ConfigSheet*>(dialog);
        if (sheet == nullptr) return wxID_ABORT;
        // The handler replaces the modal run, so the init event is sent by hand before any page is
        // touched.
        sheet->InitDialog();
        EXPECT_TRUE(sheet->SelectPage(MISC2));
        Click(FindControl<wxCheckBox>(sheet->GetPage(MISC2), PPageMisc2::ID_CHECK_ALWAYS_ON_TOP));
        sheet->Confirm();
        return wxID_OK;
    });
    RunConfigCommand(frame);
    ASSERT_TRUE(readStored());
    EXPECT_EQ(stored.alwaysOnTop, 0);
    EXPECT_TRUE(SameBytes(stored, LiveRecord()));
    EXPECT_FALSE(frame->HasFlag(wxSTAY_ON_TOP));

    // Really modal: the mouse unchecks key conversion and presses OK.
    script_.Then([](wxDialog* dialog) -> int {
        auto* sheet = dynamic_cast<ConfigSheet*>(dialog);
        if (sheet == nullptr) return wxID_ABORT;
        // Returning wxID_NONE lets the script show the sheet modally. CallAfter queues the clicks
        // to run inside that modal loop, after the sheet is up. Clicking OK ends the loop, so
        // RunConfigCommand returns and saves.
        sheet->CallAfter([sheet] {
            LetDisplayCatchUp();
            wxUIActionSimulator mouse;
            for (wxWindow* target :
                 {sheet->GetPage(KEYCODE)->FindWindow(PPageKeyCodes::ID_CHECK_KEY_CONVERSION),
                  sheet->FindWindow(wxID_OK)}) {
                const wxRect rect = target->GetScreenRect();
                mouse.MouseMove(rect.x + 8, rect.y + rect.height / 2);
                // Shorter waits of 5 rounds suffice between the queued moves and clicks.
                LetDisplayCatchUp(5);
                mouse.MouseClick();
                LetDisplayCatchUp(5);
            }
        });
        return wxID_NONE;  // shown for real
    });
    RunConfigCommand(frame);
    ASSERT_TRUE(readStored());
    EXPECT_EQ(stored.keyConvEnabled, 0);
    EXPECT_EQ(LiveRecord().keyConvEnabled, 0);
    // Destroy lets the toolkit free the frame once pending events have been handled.
    frame->Destroy();
}

TEST_F(SettingsSheetTest, KeyDialogKeepsItsOwnCaptionsWhereTheLanguageHasNoText) {
    // Loads a language with only a Cancel caption in the key dialog's section and empty tooltip
    // sections. OK and Default must keep their built-in captions, and Cancel takes "Back".
    ASSERT_TRUE(UiTexts::LoadFromText(
        "<CobaltrixConfig><Language><Main/><ConfigToolTips/><KeyConfig>"
        "<BtnIDCANCEL Value='Back'/></KeyConfig></Language></CobaltrixConfig>"));
    {
        KeyCodeDialog dialog(nullptr);
        EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), "OK");
        EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel(), "Back");
        EXPECT_EQ(dialog.FindWindow(KeyCodeDialog::ID_BUTTON_DEFAULT_LEFT)->GetLabel(), "Default");
    }
    // Missing tooltip texts give empty tips.
    Open();
    EXPECT_EQ(sheet_->GetPage(KEYCODE)
                  ->FindWindow(PPageKeyCodes::ID_CHECK_KEY_CONVERSION)
                  ->GetToolTipText(),
              "");
    sheet_.reset();
    // Reloads the full texts, so later tests see the normal captions and tips.
    ASSERT_TRUE(UiTexts::Load());
}

}  // namespace
