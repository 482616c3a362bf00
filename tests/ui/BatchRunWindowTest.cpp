// Batch runs started from the main window with real archives (copies of the
// demo game): the command line, the question for several archives, drops,
// the file dialog, the busy state, Exit and abort during a run, and the
// summary the window ends with.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "GuiTestSupport.h"
#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/PackerChoice.h"
#include "app/ProcessState.h"
#include "convert/Archivers.h"
#include "convert/BatchRun.h"
#include "convert/ChildWait.h"
#include "ui/MainDialog.h"
#include "xml/UiTexts.h"

namespace fs = std::filesystem;

namespace {

// Opening of the question asked before several command-line archives are converted; the test
// checks only that the message starts with it.
const char* const CMD_PROMPT_START = "是否开始转换?";

// Each test builds its own MainDialog over copies of the demo archive in a fresh folder and drives
// it as a user would. It then reads the result from the window's labels, the log and the files
// written, while a MessageBoxRecorder created by the test answers the boxes.
class BatchRunWindowTest : public testing::Test {
protected:
    // busyFlag and abortRequested are shared with the program and outlive a test, so they are
    // cleared before any window exists.
    void SetUp() override {
        LogPanel::Reset();
        busyFlag = 0;
        abortRequested = 0;
        static int counter = 0;
        // The static counter gives each test its own folder (games1/, games2/, ...), so Outputs
        // never counts another test's files.
        games = TestRoot() + "games" + std::to_string(++counter) + "/";
        fs::create_directories(games);
        // Clears any command-line list so that building the window does not start a run by itself.
        MainDialog::SetStartArguments({});
    }
    void TearDown() override {
        // Stopping the timer first keeps a pending WhenBusy action from running against a
        // destroyed dialog.
        timer_.Stop();
        // Restores the callbacks TestApp::OnInit installs, undoing a SetMessagePump made by a
        // test. configRecord is global too, so the packer UseSlowPacker chose is put back.
        InstallGuiCallbacks();
        configRecord.archiverKind = ARCHIVER_KZIP;
        SelectPacker(false);
        MainDialog::SetStartArguments({});
        if (dialog != nullptr) dialog->Destroy();
        // Destroy on a top-level window only schedules its deletion, so events are pumped to let
        // that happen before the next test.
        PumpEvents(50);
    }

    // A copy of the demo game under `name` in this test's folder.
    std::string Game(const std::string& name) {
        const char* demo = std::getenv("COBALTRIX_DEMO_JAR");
        EXPECT_NE(demo, nullptr);
        fs::copy_file(demo != nullptr ? demo : "", games + name);
        return games + name;
    }
    // Converted archives anywhere under this test's folder.
    int Outputs() {
        int count = 0;
        // Matches the lower-cased name, so outputs of names such as b.JAR also count, and
        // subfolders are searched.
        for (const auto& entry : fs::recursive_directory_iterator(games))
            if (wxString::FromUTF8(entry.path().filename().string()).Lower().Contains("_new.jar"))
                ++count;
        return count;
    }
    // WinRAR's place taken by a packer that needs a second per archive, so
    // that the window is pumped while a conversion is under way.
    void UseSlowPacker() {
        const std::string script = TestRoot() + "slow-packer";
        // The script ignores the WinRAR options. With the argument order noted in its comment (a,
        // -afzip, -r, -ibck, -m5, -o+, OUT, *), the output path is the seventh, hence "$7". The
        // sleep 1 keeps each conversion running for at least a second.
        std::ofstream(script) << "#!/bin/sh\n# a -afzip -r -ibck -m5 -o+ OUT *\nsleep 1\n"
                                 "exec zip -q -r \"$7\" .\n";
        fs::permissions(script, fs::perms::owner_all);
        SetConfigText(configRecord.winrarPath, script.c_str(), script.size());
        configRecord.archiverKind = ARCHIVER_WINRAR;
        SelectPacker(false);
    }
    // Builds the window (which loads the settings), lets `adjust` change
    // them, then shows it.
    void ShowDialog(const std::function<void()>& adjust = {}) {
        // The constructor loads the saved settings, which would overwrite changes made earlier.
        // notifyWhenDone and adjust are therefore applied after it and before Show, so a
        // command-line run already sees them.
        dialog = new MainDialog();
        configRecord.notifyWhenDone = 1;
        if (adjust) adjust();
        dialog->Move(40, 30);
        dialog->Show();
        PumpUntil([&] { return dialog->IsShownOnScreen(); }, 3000);
    }
    bool WaitForCounter(const char* text, int ms = 60000) {
        // Needs both the counter text and busyFlag == 0, so the wait ends only when the run is no
        // longer busy, not merely when the counter shows the text.
        return PumpUntil([&] { return Label(IDC_COUNTER) == text && busyFlag == 0; }, ms);
    }
    wxString Label(int id) { return dialog->FindWindow(id)->GetLabel(); }
    // The current-file text shows `path` whole, or "..." and as much of its
    // end as the text's width takes.
    void ExpectCurrentFileShows(const std::string& path) {
        wxWindow* text = dialog->FindWindow(IDC_CURRENT_FILE);
        const wxString shown = Label(IDC_CURRENT_FILE);
        const wxString whole = wxString::FromUTF8(path);
        EXPECT_LE(text->GetTextExtent(shown).x, text->GetClientSize().x) << shown;
        if (shown == whole) return;
        ASSERT_TRUE(shown.StartsWith("...")) << shown;
        const wxString end = shown.Mid(3);
        EXPECT_TRUE(whole.EndsWith(end)) << shown;
        // No shorter than the width allows: one more character would not fit.
        const wxString longer = "..." + whole.Right(end.length() + 1);
        EXPECT_GT(text->GetTextExtent(longer).x, text->GetClientSize().x) << shown;
    }
    void Drop(const std::vector<std::string>& paths) {
        // wxDropFilesEvent takes over the array and deletes it itself, so it is allocated with
        // new[] and not freed here.
        auto* names = new wxString[paths.size()];
        for (std::size_t i = 0; i < paths.size(); ++i) names[i] = wxString::FromUTF8(paths[i]);
        wxDropFilesEvent drop(wxEVT_DROP_FILES, static_cast<int>(paths.size()), names);
        // ProcessEvent handles the drop synchronously. The tests rely on a run it starts finishing
        // before this returns, and read the counter right afterwards.
        dialog->GetEventHandler()->ProcessEvent(drop);
    }
    std::string LogText() {
        // Converted to UTF-8 so the Chinese summary lines can be searched for with std::string.
        return std::string(
            static_cast<wxTextCtrl*>(dialog->FindWindow(IDC_LOG))->GetValue().utf8_str());
    }
    void ClickOn(int id) {
        // A real pointer move and click at the control's centre, so the control must be on screen
        // and uncovered.
        wxUIActionSimulator sim;
        const wxRect rect = dialog->FindWindow(id)->GetScreenRect();
        sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
        sim.MouseClick();
    }
    // Runs `action` once, from inside the run's event pump, as soon as a
    // run has started (however long the window takes to come up).
    void WhenBusy(std::function<void()> action) {
        // Ticks every 50 ms and ignores ticks while no run is busy. The first busy tick stops the
        // timer before acting, so the action runs once, and only while the run pumps events. A
        // second call would bind a second handler to the same timer.
        timer_.Bind(wxEVT_TIMER, [this, action](wxTimerEvent&) {
            if (busyFlag == 0) return;
            timer_.Stop();
            action();
        });
        timer_.Start(50);
    }
    std::string games;
    MainDialog* dialog = nullptr;
    wxTimer timer_;
};

// A single command-line archive starts with no question. The window ends with a full progress bar,
// the process button back on its idle label, Config enabled again and the work folder removed.
TEST_F(BatchRunWindowTest, OneArchiveOnTheCommandLineConvertsAtOnce) {
    const std::string game = Game("魔法王国.jar");
    MainDialog::SetStartArguments({game});
    MessageBoxRecorder recorder;
    ShowDialog();
    ASSERT_TRUE(WaitForCounter("1 / 1"));
    EXPECT_TRUE(recorder.Boxes().empty());
    EXPECT_EQ(Outputs(), 1);
    auto* progress = static_cast<wxGauge*>(dialog->FindWindow(IDC_PROGRESS));
    EXPECT_EQ(progress->GetValue(), progress->GetRange());
    ExpectCurrentFileShows(game);
    EXPECT_EQ(Label(IDC_PROCESS), wxString::FromUTF8("处理jar"));
    EXPECT_TRUE(dialog->FindWindow(IDC_CONFIG)->IsEnabled());
    const std::string log = LogText();
    // rfind from position 0 is a starts-with test: the log must begin with this line.
    EXPECT_EQ(log.rfind("Let's go...\n", 0), 0u);
    EXPECT_NE(log.find("一共处理了 1 个文件，成功 1 个"), std::string::npos);
    EXPECT_FALSE(fs::exists(WorkFolder));
    SaveScreenshot("main_after_run");
}

TEST_F(BatchRunWindowTest, SeveralArchivesOnTheCommandLineAskFirst) {
    // notes.txt is no archive and is never created; it is left out of the count, which becomes 2 /
    // 2.
    MainDialog::SetStartArguments({Game("a.jar"), games + "notes.txt", Game("b.JAR")});
    {
        MessageBoxRecorder recorder;
        recorder.Answer(wxID_NO);
        ShowDialog();
        PumpEvents(500);
        ASSERT_EQ(recorder.Boxes().size(), 1u);
        const auto& box = recorder.Boxes()[0];
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_TRUE(box.message.StartsWith(wxString::FromUTF8(CMD_PROMPT_START)));
        EXPECT_TRUE(box.message.Contains(wxString::FromUTF8("\"中止\"")));
        // Masks out other style bits and requires Yes/No buttons, No as the default and the
        // warning icon, all together.
        EXPECT_EQ(box.style & (wxYES_NO | wxNO_DEFAULT | wxICON_WARNING),
                  wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
        EXPECT_EQ(Outputs(), 0);
        EXPECT_EQ(Label(IDC_COUNTER), "0 / 0");
        dialog->Destroy();
    }
    MessageBoxRecorder recorder;
    recorder.Answer(wxID_YES);
    ShowDialog();
    ASSERT_TRUE(WaitForCounter("2 / 2"));
    EXPECT_EQ(dialog->fileCount, 2);
    EXPECT_EQ(Outputs(), 2);
    EXPECT_NE(LogText().find("一共处理了 2 个文件，成功 2 个"), std::string::npos);
}

TEST_F(BatchRunWindowTest, ExitDuringARunSaysIAmBusyAndTheRunGoesOn) {
    // Here the run starts from the drop below, after the window is up, so WhenBusy can be armed
    // after ShowDialog.
    ShowDialog([&] { UseSlowPacker(); });
    MessageBoxRecorder recorder;
    wxString processLabel;
    bool configEnabled = true;
    WhenBusy([&] {
        processLabel = Label(IDC_PROCESS);
        configEnabled = dialog->FindWindow(IDC_CONFIG)->IsEnabled();
        SaveScreenshot("main_during_run", false);
        ClickOn(IDC_EXIT);
    });
    // Dropped: two archives and a file that is none; only the archives count.
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 3,
                          new wxString[3]{wxString::FromUTF8(Game("one.jar")),
                                          wxString::FromUTF8(games + "readme.txt"),
                                          wxString::FromUTF8(Game("two.jar"))});
    // The whole run happens inside this call, including the Exit click made from the timer.
    dialog->GetEventHandler()->ProcessEvent(drop);
    EXPECT_EQ(dialog->fileCount, 2);
    // Captured while busy: the process button shows the abort label and Config is disabled.
    EXPECT_EQ(processLabel, wxString::FromUTF8("中止"));
    EXPECT_FALSE(configEnabled);
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].message, wxString::FromUTF8("没看到我很忙吗...;)"));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(Label(IDC_COUNTER), "2 / 2");
    EXPECT_EQ(Outputs(), 2);
    EXPECT_NE(LogText().find("一共处理了 2 个文件，成功 2 个"), std::string::npos);
}

TEST_F(BatchRunWindowTest, AbortBetweenArchivesAsksAndYesListsTheRestAsFailed) {
    const std::vector<std::string> list = {Game("one.jar"), Game("two.jar")};
    MainDialog::SetStartArguments(list);
    MessageBoxRecorder recorder;
    // Answers are handed out in order: the first to the start question, the second to the abort
    // question.
    recorder.Answer(wxID_YES);  // start converting?
    recorder.Answer(wxID_YES);  // stop converting?
    // Armed before ShowDialog because the command-line run can begin as soon as the window is
    // shown.
    WhenBusy([&] { ClickOn(IDC_PROCESS); });
    ShowDialog([&] { UseSlowPacker(); });
    // A Yes stops the run after the archive being converted. That leaves one output, a counter of
    // 1 / 2 and the other archive listed as failed, and abortRequested is 0 again once the run is
    // over.
    ASSERT_TRUE(WaitForCounter("1 / 2"));
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[1].caption, "Abort?");
    EXPECT_EQ(recorder.Boxes()[1].message, wxString::FromUTF8("您确定要停止转换吗?"));
    EXPECT_EQ(abortRequested, 0);
    EXPECT_EQ(Outputs(), 1);
    const std::string log = LogText();
    EXPECT_NE(log.find("以下文件处理失败或没进行处理:\n" + list[1] + "\n"), std::string::npos);
    EXPECT_NE(log.find("一共处理了 2 个文件，成功 1 个"), std::string::npos);
}

TEST_F(BatchRunWindowTest, EscDuringARunAsksAndNoGoesOn) {
    // The second path is longer than the current-file text shows.
    const std::vector<std::string> list = {Game("one.jar"), Game(std::string(80, 'x') + ".jar")};
    MainDialog::SetStartArguments(list);
    MessageBoxRecorder recorder;
    recorder.Answer(wxID_YES);  // start converting?
    recorder.Answer(wxID_NO);   // stop converting?
    WhenBusy([&] {
        wxUIActionSimulator sim;
        sim.MouseMove(dialog->GetScreenRect().GetTopLeft() + wxPoint(60, 300));
        sim.Char(WXK_ESCAPE);
    });
    ShowDialog([&] { UseSlowPacker(); });
    ASSERT_TRUE(WaitForCounter("2 / 2"));
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[1].caption, "Abort?");
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(Outputs(), 2);
    ExpectCurrentFileShows(list[1]);
    // The cut falls inside the 84-character name, so an x from the name follows the "...".
    EXPECT_TRUE(Label(IDC_CURRENT_FILE).StartsWith("...x"));
}

TEST_F(BatchRunWindowTest, ChinesePathIsShortenedByItsWidthAndARunWithoutArchivesShowsNone) {
    // Over 80 Chinese characters are far wider than the text: its end stays.
    std::string folder;
    // 12 repeats of 6 characters make a 72-character folder; with the 11-character file name that
    // is 83 Chinese characters.
    for (int i = 0; i < 12; ++i) folder += "手机游戏转换";
    fs::create_directories(games + folder);
    const std::string game = Game(folder + "/三国群英传之霸王的大陆.jar");
    ShowDialog();
    MessageBoxRecorder recorder;
    // The run completes inside Drop, hence ASSERT_EQ with no wait.
    Drop({game});
    ASSERT_EQ(Label(IDC_COUNTER), "1 / 1");
    ExpectCurrentFileShows(game);
    EXPECT_TRUE(
        Label(IDC_CURRENT_FILE).EndsWith(wxString::FromUTF8("/三国群英传之霸王的大陆.jar")));
    SaveScreenshot("main_current_file_chinese_path");

    // A drop with no archive resets the counter to 0 / 0 and empties the current-file text.
    Drop({games + "readme.txt"});
    EXPECT_EQ(Label(IDC_COUNTER), "0 / 0");
    EXPECT_EQ(Label(IDC_CURRENT_FILE), "");
}

TEST_F(BatchRunWindowTest, AClickOnAbortCountsBeforeTheNextArchiveStarts) {
    // The click happens during the first archive, and the pump is kept from
    // handling any of it: only the window's check between archives can.
    MainDialog::SetStartArguments({Game("one.jar"), Game("two.jar"), Game("three.jar")});
    MessageBoxRecorder recorder;
    recorder.Answer(wxID_YES);  // start converting?
    recorder.Answer(wxID_YES);  // stop converting?
    bool clicked = false;
    // Replaces the pump the run calls while converting. clicked limits it to a single click, made
    // on the first call while busy.
    SetMessagePump([&] {
        if (clicked || busyFlag == 0) return;
        clicked = true;
        ClickOn(IDC_PROCESS);
    });
    ShowDialog([&] { UseSlowPacker(); });
    // Waits for the run to end rather than for a counter value. The second Yes must stop it at 1 /
    // 3.
    ASSERT_TRUE(PumpUntil([&] { return clicked && busyFlag == 0; }, 60000));
    EXPECT_EQ(Label(IDC_COUNTER), "1 / 3");
    ASSERT_EQ(recorder.Boxes().size(), 2u);
    EXPECT_EQ(recorder.Boxes()[1].caption, "Abort?");
    EXPECT_EQ(Outputs(), 1);
}

TEST_F(BatchRunWindowTest, AttentionAtTheEndStaysUntilTheWindowComesForward) {
    ShowDialog();
    // Another window is in front when the run ends.
    std::unique_ptr<wxFrame, void (*)(wxFrame*)> other(
        new wxFrame(nullptr, wxID_ANY, "other", wxPoint(500, 400), wxSize(200, 120)),
        [](wxFrame* frame) { frame->Destroy(); });
    other->Show();
    other->Raise();
    ASSERT_TRUE(PumpUntil([&] { return other->IsActive(); }, 3000));
    Drop({Game("a.jar")});
    ASSERT_EQ(Label(IDC_COUNTER), "1 / 1");
#ifdef __WXGTK__
    // -1: the urgency hint is set with no timeout that would take it back.
    EXPECT_EQ(dialog->m_urgency_hint, -1);
#endif
    dialog->Raise();
    EXPECT_TRUE(PumpUntil([&] { return dialog->IsActive(); }, 3000));
#ifdef __WXGTK__
    EXPECT_EQ(dialog->m_urgency_hint, -2);  // taken back by coming forward
#endif
}

TEST_F(BatchRunWindowTest, DropWithoutArchivesStillRunsAndTooManyFilesCutsTheList) {
    ShowDialog();
    MessageBoxRecorder recorder;
    wxDropFilesEvent textOnly(wxEVT_DROP_FILES, 1, new wxString[1]{"/nowhere/readme.txt"});
    dialog->GetEventHandler()->ProcessEvent(textOnly);
    EXPECT_EQ(Label(IDC_COUNTER), "0 / 0");
    EXPECT_NE(LogText().find("一共处理了 0 个文件，成功 0 个"), std::string::npos);

    // Three more names than the list takes. The assertions expect 1024 kept, so of 1027 dropped
    // the last kept is /nowhere/1023.jar.
    const int dropped = MAX_FILE_LIST + 3;
    auto* names = new wxString[dropped];
    for (int i = 0; i < dropped; ++i) names[i] = wxString::Format("/nowhere/%d.jar", i);
    wxDropFilesEvent many(wxEVT_DROP_FILES, dropped, names);
    dialog->GetEventHandler()->ProcessEvent(many);
    // At least one box appears, and the first must be the too-many-files warning.
    ASSERT_GE(recorder.Boxes().size(), 1u);
    EXPECT_TRUE(recorder.Boxes()[0].message.StartsWith(wxString::FromUTF8("文件过多!\n")));
    EXPECT_EQ(dialog->fileCount, static_cast<int>(MAX_FILE_LIST));
    EXPECT_EQ(dialog->fileList[MAX_FILE_LIST - 1], "/nowhere/1023.jar");
    EXPECT_EQ(Label(IDC_COUNTER), "1024 / 1024");
}

TEST_F(BatchRunWindowTest, TheFileDialogDeliversTheChosenArchive) {
    const std::string game = Game("chosen.jar");
    ShowDialog();
    // With true, dialogs other than message boxes are shown for real, so the file chooser can take
    // a path.
    MessageBoxRecorder recorder(true);
    wxFileDialog* shown = nullptr;
    wxString wildcard, title;
    bool multiple = false;
    recorder.onDialog = [&](wxDialog* d) {
        shown = dynamic_cast<wxFileDialog*>(d);
        if (shown == nullptr) return;
        wildcard = shown->GetWildcard();
        title = shown->GetMessage();  // the title of the chooser
        multiple = shown->HasFlag(wxFD_MULTIPLE);
        shown->SetPath(wxString::FromUTF8(game));
        // Accepted once the chooser has taken the file in.
        timer_.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxArrayString paths;
            shown->GetPaths(paths);
            if (paths.empty()) return;
            timer_.Stop();
            shown->EndModal(wxID_OK);
        });
        timer_.Start(200);
    };
    // With no archives yet, the process button opens the file chooser.
    ClickOn(IDC_PROCESS);
    ASSERT_TRUE(WaitForCounter("1 / 1", 20000));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(wildcard, wxString::FromUTF8("JAR文件 (*.jar)|*.jar"));
    EXPECT_EQ(title, wxString::FromUTF8(UiTexts::Text("Main", "OpenJarTitle")));
    EXPECT_FALSE(title.empty());
    EXPECT_TRUE(multiple);
    EXPECT_EQ(dialog->fileList.at(0), game);
    EXPECT_EQ(Outputs(), 1);
}

}  // namespace
