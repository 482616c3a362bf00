// The main window and the About box as a user meets them: layout in dialog
// units, initialisation, the log view, the links, Ctrl+click, dragging,
// closing, and the refusals while a run is active.
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "GuiTestSupport.h"
#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "app/Settings.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "ui/AboutDialog.h"
#include "ui/HyperlinkStatic.h"
#include "ui/LogTextCtrlView.h"
#include "ui/MainDialog.h"

namespace {

// Each test starts with an empty log panel, cleared busy and abort flags, no recorded opens, and a
// new main window.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        LogPanel::Reset();
        busyFlag = 0;
        abortRequested = 0;
        ForgetOpenedTargets();
        // A top-level window, released in TearDown with Destroy rather than delete.
        dialog = new MainDialog();
    }
    void TearDown() override {
        // A busy window refuses to close, as the busy test shows, so the flag is cleared before
        // Destroy.
        busyFlag = 0;
        // A drag may end with the mouse still captured; capture is released so it does not outlive
        // the window.
        if (dialog->HasCapture()) dialog->ReleaseMouse();
        dialog->Destroy();
        // wxWidgets deletes top-level windows during idle time, so pumping lets the deletion
        // happen before the next test.
        PumpEvents(50);
    }
    // A fixed position, up to three seconds to appear, then 200 ms more for painting.
    void ShowDialog() {
        dialog->Move(40, 30);
        dialog->Show();
        PumpUntil([&] { return dialog->IsShownOnScreen(); }, 3000);
        PumpEvents(200);
    }
    wxString Label(int id) { return dialog->FindWindow(id)->GetLabel(); }
    // The static_cast relies on IDC_LOG being a wxTextCtrl, which the layout test checks.
    wxString LogText() { return static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_LOG))->GetValue(); }
    // A spot of the window's own client area that no control covers.
    wxPoint FreeSpot(wxWindow* window) {
        return window->ClientToScreen(window->ConvertDialogToPixels(wxPoint(30, 150)));
    }

    MainDialog* dialog = nullptr;
};

TEST_F(MainWindowTest, EveryControlSitsWhereItsDialogUnitsSay) {
    const struct {
        int id;
        int x, y, w, h;
        const char* label;
        bool shown;
    } controls[] = {
        {IDC_PROCESS, 8, 16, 50, 14, "&Process!", true},
        {IDC_CONFIG, 8, 41, 50, 15, "&Config", true},
        {IDC_EXIT, 8, 66, 50, 14, "&Exit", true},
        {IDC_LOG, 68, 6, 277, 174, "", true},
        {IDC_ABOUT_BUTTON, 18, 106, 30, 30, nullptr, false},
        {IDC_CREDIT, 144, 219, 201, 8, nullptr, true},
        {IDC_PROGRESS, 67, 197, 278, 6, nullptr, true},
        {IDC_COUNTER, 15, 196, 47, 10, "0 / 0", true},
        {IDC_CURRENT_FILE, 68, 184, 276, 8, "", true},
    };
    // The client area is 355 by 238 dialog units, converted with the dialog's own font.
    EXPECT_EQ(dialog->GetClientSize(), dialog->ConvertDialogToPixels(wxSize(355, 238)));
    EXPECT_EQ(dialog->GetFont().GetPointSize(), 9);
    for (const auto& c : controls) {
        SCOPED_TRACE(c.id);
        wxWindow* control = dialog->FindWindow(c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetPosition(), dialog->ConvertDialogToPixels(wxPoint(c.x, c.y)));
        const wxSize size = dialog->ConvertDialogToPixels(wxSize(c.w, c.h));
        EXPECT_EQ(control->GetSize().x, size.x);
        // The progress bar's height is left out of the check; its width and position still must
        // match.
        if (c.id != IDC_PROGRESS) {
            EXPECT_EQ(control->GetSize().y, size.y);
        }
        // A nullptr label skips the label check, while "" demands an empty label.
        if (c.label != nullptr) {
            EXPECT_EQ(control->GetLabel(), wxString::FromUTF8(c.label));
        }
        EXPECT_EQ(control->IsShown(), c.shown);
    }
    EXPECT_NE(dynamic_cast<wxBitmapButton*>(dialog->FindWindow(IDC_ABOUT_BUTTON)), nullptr);
    EXPECT_NE(dynamic_cast<wxGauge*>(dialog->FindWindow(IDC_PROGRESS)), nullptr);
    auto* log = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(IDC_LOG));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->IsMultiLine());
    EXPECT_FALSE(log->IsEditable());
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->FindWindow(IDC_PROCESS));
    EXPECT_TRUE(dialog->GetWindowStyleFlag() & wxMINIMIZE_BOX);
    EXPECT_FALSE(dialog->GetWindowStyleFlag() & wxRESIZE_BORDER);
    EXPECT_TRUE(Label(IDC_CREDIT).Contains("[Cobaltrix]"));
    EXPECT_TRUE(Label(IDC_CREDIT).Contains("2005-2006"));
}

TEST_F(MainWindowTest, StartsWithTextsGreetingAndLinkedCreditLine) {
    // The flag is read when the window is shown, so it must be set before ShowDialog.
    configRecord.alwaysOnTop = 0;
    ShowDialog();
    EXPECT_EQ(dialog->GetTitle(), "Cobaltrix Makes A Game Incompatible & Crash ;)");
    EXPECT_EQ(Label(IDC_PROCESS), wxString::FromUTF8("处理jar"));
    EXPECT_EQ(Label(IDC_CONFIG), wxString::FromUTF8("设置"));
    EXPECT_EQ(Label(IDC_EXIT), wxString::FromUTF8("退出"));
    EXPECT_EQ(LogText(),
              wxString::FromUTF8(
                  "Hello...\n\nWelcome to use Cobaltrix v0.60a \n"
                  "您可以马上开始转换，但建议使用前先点击\"设置\"针对您的手机修改相关的配置\n"
                  "注意：不会覆盖源文件，转换后的文件名以\"_new\"为后缀。暂时不提供还原功能！\n"));
    EXPECT_TRUE(HyperlinkStatic::IsLink(dialog->FindWindow(IDC_CREDIT)));
    EXPECT_EQ(dialog->FindWindow(IDC_CREDIT)->GetForegroundColour(), wxColour(0x6E, 0x32, 0xBE));
    EXPECT_FALSE(dialog->GetWindowStyleFlag() & wxSTAY_ON_TOP);
    SaveScreenshot("main_idle");
}

TEST_F(MainWindowTest, Midp1ModeAndAlwaysOnTopShowAtStartAndTitleFollowsSaving) {
    // Both flags take effect at show time and are cleared right after, so later tests start plain
    // while this window keeps what it took.
    configRecord.midp1Mode = 1;
    configRecord.alwaysOnTop = 1;
    ShowDialog();
    configRecord.midp1Mode = 0;
    configRecord.alwaysOnTop = 0;
    EXPECT_EQ(dialog->GetTitle(), "Cobaltrix Makes A Game Incompatible & Crash ;) - MIDP 1.0 Mode");
    EXPECT_TRUE(dialog->GetWindowStyleFlag() & wxSTAY_ON_TOP);
    // The dialog installs this callback; calling it with "" puts the title back to baseTitle.
    ASSERT_TRUE(settingsTitleChanged);
    settingsTitleChanged("");
    EXPECT_EQ(dialog->GetTitle(), dialog->baseTitle);
}

TEST_F(MainWindowTest, LogGoesToTheSavedPointAndOverflowReachesTheInfoLogWithSingleLineEnds) {
    ShowDialog();
    auto* log = static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_LOG));
    LogPanel::Clear();
    LogPanel::Append("first\r\n", true);
    // A selection made between appends: the rest still lands after "first", so "sec" and "ond"
    // join into one line.
    log->SetSelection(0, 2);  // the user selects something in between
    LogPanel::Append("sec", false);
    LogPanel::Append("ond\r\n", true);
    // The control shows each CR LF as a single newline.
    EXPECT_EQ(log->GetValue(), "first\nsecond\n");

    // Far more than the visible limit: the oldest text moves to overflowLog.
    const std::string line(99, 'x');
    // 400 lines of 99 "x" plus CR LF, 101 bytes each, 40,400 in all, far past LOG_TEXT_LIMIT.
    for (int i = 0; i < 400; ++i) LogPanel::Append(line + "\r\n", true);
    EXPECT_FALSE(overflowLog.empty());
    EXPECT_LE(log->GetLastPosition(), LOG_TEXT_LIMIT);

    wxUIActionSimulator sim;
    sim.MouseMove(FreeSpot(dialog));
    PumpEvents(100);
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    const std::string infoLog = WorkFolder + infoLogFileName;
    ASSERT_TRUE(PumpUntil([&] { return !OpenedTargets().empty(); }, 3000));
    EXPECT_EQ(OpenedTargets().back(), infoLog);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(infoLog, bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("first\r\nsecond\r\n", 0), 0u);
    EXPECT_EQ(text.find("\r\r\n"), std::string::npos);
    // 15 bytes for "first\r\nsecond\r\n" plus 400 × 101 = 40,415: every line reached the file
    // exactly once, with single CR LF endings.
    EXPECT_EQ(text.size(), 15 + 400 * 101u);
}

TEST_F(MainWindowTest, LongLogLinesWrapInsideTheLogAndEveryLineKeepsTheMargin) {
    ShowDialog();
    auto* log = static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_LOG));
    LogPanel::Clear();
    // An output path far wider than the log, as the second descriptor's is.
    const std::string path = "/home/user/游戏/" + std::string(60, 'a') + "/" +
                             std::string(40, 'b') + "_new[ArFn]240x320.jad";
    LogPanel::Append("生成第二jad文件:\r\n  " + path + "\r\n", true);
    PumpEvents(200);
    const long start = log->GetValue().Find(wxString::FromUTF8(path));
    ASSERT_NE(start, wxNOT_FOUND);
    // end is the index of the path's last character.
    const long end = start + static_cast<long>(wxString::FromUTF8(path).length()) - 1;
    const int width = log->GetClientSize().x;
    // The path's last character sits on a row further down, inside the log.
    const wxPoint first = log->PositionToCoords(start);
    const wxPoint last = log->PositionToCoords(end);
    EXPECT_GT(last.y, first.y);
    EXPECT_LT(last.x, width);
    // Lines start at the margin, the empty one where the caret waits too.
    for (const long position : {0L, start - 2, log->GetLastPosition()}) {
        SCOPED_TRACE(position);
        EXPECT_GE(log->PositionToCoords(position).x, LOG_LEFT_MARGIN);
        EXPECT_LT(log->PositionToCoords(position).x, LOG_LEFT_MARGIN + 4);
    }
    SaveScreenshot("main_log_long_line");
}

TEST_F(MainWindowTest, SavedSettingsAreReportedWhereTheyWent) {
    ShowDialog();
    LogPanel::Clear();
    // With saveToFile at 0 the settings go to the user value store, whose location the log
    // reports.
    configRecord.saveToFile = 0;
    SaveSettings();
    const std::string location = UserValueLocation(settingsKeyName, settingsValueName);
    EXPECT_TRUE(PathExists(location));
    EXPECT_TRUE(LogText().Contains(wxString::FromUTF8("配置已保存到\n" + location + "\n")))
        << LogText();
    SaveScreenshot("main_settings_saved");
    DeleteUserKey(settingsKeyName);  // later windows start from the defaults again
}

TEST(LogTextCtrlViewTest, InsertionStopsAtTheTextLimitLikeAnEditControl) {
    wxFrame frame(nullptr, wxID_ANY, "log");
    auto* control = new wxTextCtrl(&frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE | wxTE_READONLY);
    // A limit of 10 counts characters as the control holds them, each line end as one.
    LogTextCtrlView view(control, 10);
    // The CR LF becomes one newline, so the control holds 7 characters and the caret ends at 7.
    view.ReplaceSelection("abc\r\ndef");
    EXPECT_EQ(control->GetValue(), "abc\ndef");
    long start = 0, end = 0;
    view.GetSelection(start, end);
    EXPECT_EQ(start, 7);
    // Only 10 - 7 = 3 characters fit, so "ghi" is kept and "jkl" dropped; GetText gives back the
    // CR LF form.
    view.ReplaceSelection("ghijkl");
    EXPECT_EQ(control->GetValue(), "abc\ndefghi");
    EXPECT_EQ(view.GetText(), "abc\r\ndefghi");
}

TEST_F(MainWindowTest, PlainClickOnAFreeSpotDragsTheWindow) {
    ShowDialog();
    const wxPoint before = dialog->GetPosition();
    const wxPoint start = FreeSpot(dialog);
    wxUIActionSimulator sim;
    sim.MouseMove(start);
    PumpEvents(100);
    sim.MouseDown();
    PumpEvents(100);
    // The window must follow the pointer by exactly (40, 25), and the plain click must open
    // nothing.
    sim.MouseMove(start + wxPoint(40, 25));
    PumpEvents(200);
    sim.MouseUp();
    PumpEvents(200);
    EXPECT_EQ(dialog->GetPosition(), before + wxPoint(40, 25));
    EXPECT_TRUE(OpenedTargets().empty());
}

TEST_F(MainWindowTest, CreditLineUnderlinesUnderThePointerAndOpensTheHomePage) {
    ShowDialog();
    wxWindow* credit = dialog->FindWindow(IDC_CREDIT);
    const wxRect rect = credit->GetScreenRect();
    wxUIActionSimulator sim;
    // A point inside the credit line's rectangle, 20 pixels from its right end, at mid height.
    sim.MouseMove(rect.GetRight() - 20, rect.y + rect.height / 2);
    EXPECT_TRUE(PumpUntil([&] { return HyperlinkStatic::IsUnderlined(credit); }, 2000));
    EXPECT_TRUE(credit->GetFont().GetUnderlined());
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !OpenedTargets().empty(); }, 3000));
    // Exactly one open, of homePageUrl.
    EXPECT_EQ(OpenedTargets(), std::vector<std::string>{homePageUrl});
    sim.MouseMove(FreeSpot(dialog));
    EXPECT_TRUE(PumpUntil([&] { return !HyperlinkStatic::IsUnderlined(credit); }, 2000));
    EXPECT_FALSE(credit->GetFont().GetUnderlined());
}

TEST_F(MainWindowTest, AboutButtonAndMenuItemOpenTheAboutBox) {
    ShowDialog();
    MessageBoxRecorder recorder;
    // Both events go straight to the handlers instead of through clicks; the recorder answers each
    // about box as it appears.
    wxCommandEvent button(wxEVT_BUTTON, IDC_ABOUT_BUTTON);
    dialog->FindWindow(IDC_ABOUT_BUTTON)->GetEventHandler()->ProcessEvent(button);
    wxCommandEvent item(wxEVT_MENU, IDM_ABOUTBOX);
    dialog->GetEventHandler()->ProcessEvent(item);
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[0].caption, "About Cobaltrix");
    EXPECT_EQ(recorder.Boxes()[1].caption, "About Cobaltrix");
}

TEST(AboutBoxTest, ShowsVersionAndTwoLinksThatOpenHomePageAndMail) {
    // This test has no fixture, so the record of opened targets is cleared here.
    ForgetOpenedTargets();
    auto* about = new AboutDialog(nullptr);
    about->Move(60, 60);
    about->Show();
    PumpUntil([&] { return about->IsShownOnScreen(); }, 3000);
    EXPECT_EQ(about->GetTitle(), "About Cobaltrix");
    // The client area is 279 by 163 dialog units.
    EXPECT_EQ(about->GetClientSize(), about->ConvertDialogToPixels(wxSize(279, 163)));
    EXPECT_EQ(about->FindWindow(IDC_VERSION)->GetLabel(), "Cobaltrix v0.60a");
    EXPECT_EQ(about->FindWindow(IDC_HOMEPAGE)->GetLabel(), "Home Page: " + homePageUrl);
    EXPECT_EQ(about->FindWindow(IDC_MAIL)->GetLabel(), "mailto:cobaltrix@vellmoors.org");
    EXPECT_EQ(AboutDialog::MailLinkTarget(), "mailto:cobaltrix@vellmoors.org?subject=[Cobaltrix]");
    for (int id : {IDC_HOMEPAGE, IDC_MAIL}) {
        EXPECT_TRUE(HyperlinkStatic::IsLink(about->FindWindow(id)));
        EXPECT_EQ(about->FindWindow(id)->GetForegroundColour(), wxColour(0x6E, 0x32, 0xBE));
    }
    SaveScreenshot("about_box");

    wxUIActionSimulator sim;
    for (int id : {IDC_HOMEPAGE, IDC_MAIL}) {
        const wxRect rect = about->FindWindow(id)->GetScreenRect();
        // Texts are left- or centre-aligned: aim at the middle of the text.
        const int x = id == IDC_MAIL ? rect.x + rect.width / 2 : rect.x + 30;
        sim.MouseMove(x, rect.y + rect.height / 2);
        PumpUntil([&] { return HyperlinkStatic::IsUnderlined(about->FindWindow(id)); }, 2000);
        sim.MouseClick();
        // The wait uses the running total: one open after the home page, two after the mail link.
        PumpUntil([&] { return OpenedTargets().size() == (id == IDC_MAIL ? 2u : 1u); }, 3000);
    }
    EXPECT_EQ(OpenedTargets(),
              (std::vector<std::string>{homePageUrl,
                                        "mailto:cobaltrix@vellmoors.org?subject=[Cobaltrix]"}));
    // Closed while a link is underlined: fonts and the pointer watch go with it.
    EXPECT_TRUE(HyperlinkStatic::IsUnderlined(about->FindWindow(IDC_MAIL)));
    // Destroying while a link is underlined checks that teardown copes; the pump lets the delayed
    // deletion run.
    about->Destroy();
    PumpEvents(300);
}

TEST_F(MainWindowTest, ExitClosesWhenIdleAndRemovesTheWorkFolder) {
    ShowDialog();
    // The work folder must exist, so its removal on Exit can be observed.
    ASSERT_TRUE(CreateWorkFolder());
    wxUIActionSimulator sim;
    const wxRect exit = dialog->FindWindow(IDC_EXIT)->GetScreenRect();
    sim.MouseMove(exit.GetPosition() + wxPoint(exit.width / 2, exit.height / 2));
    PumpEvents(100);
    sim.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return !dialog->IsShown(); }, 3000));
    EXPECT_FALSE(PathExists(WorkFolder));
}

TEST_F(MainWindowTest, WhileBusyCloseAndDropAreRefusedAndProcessAsksForAnAbort) {
    ShowDialog();
    MessageBoxRecorder recorder;
    // With the busy flag set, closing, dropping and Process are all refused.
    busyFlag = 1;
    dialog->Close();
    // The event owns the names and deletes them.
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, new wxString[1]{"/nowhere/a.jar"});
    dialog->GetEventHandler()->ProcessEvent(drop);
    wxCommandEvent process(wxEVT_BUTTON, IDC_PROCESS);
    // Process while busy sets abortRequested to 1; the three actions yield two boxes, the first
    // the busy reply to Close, the second asking to wait.
    dialog->FindWindow(IDC_PROCESS)->GetEventHandler()->ProcessEvent(process);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(abortRequested, 1);
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[0].message, wxString::FromUTF8("没看到我很忙吗...;)"));
    EXPECT_EQ(recorder.Boxes()[0].caption, appName);
    EXPECT_EQ(recorder.Boxes()[1].message,
              wxString::FromUTF8("请先耐心等待转换完成后再进行此操作..."));
    // The dropped file was not counted.
    EXPECT_EQ(dialog->fileCount, 0);
}

}  // namespace
