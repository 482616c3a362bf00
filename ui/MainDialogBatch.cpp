// The main window's side of a batch run: where the archive list comes from
// (file dialog, dropped files, the command line), the busy state of the
// buttons, progress, counter and current archive, the abort question, and
// the attention request at the end.
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "convert/ChildWait.h"
#include "platform/FileSystem.h"
#include "ui/MainDialog.h"
#include "ui/NativeWindow.h"
#include "xml/UiTexts.h"

namespace {

std::vector<std::string> startArguments;

wxString MainText(const char* key) {
    return wxString::FromUTF8(UiTexts::Text("Main", key));
}

std::string ToPath(const wxString& name) {
    return std::string(name.utf8_str());
}

// Shows what just changed at once, as a synchronous repaint would: only
// drawing and layout are handled here, input waits for the run's pump.
void RedrawNow() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

// Handles everything still waiting, input included. The run's pump takes
// one event per wait slice and a click is several (pointer moves, press,
// release), so without this a click on 中止 could miss the check after
// the archive it was meant for.
void HandleAllPendingEvents() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_ALL);
}

}  // namespace

void MainDialog::SetStartArguments(std::vector<std::string> arguments) {
    startArguments = std::move(arguments);
}

bool MainDialog::TakePath(const std::string& path, bool onlyJars) {
    if (fileList.size() < static_cast<std::size_t>(fileCount) + 1) fileList.resize(fileCount + 1);
    fileList[fileCount] = path;
    if (!onlyJars || HasJarExtension(path)) ++fileCount;
    if (static_cast<std::size_t>(fileCount) < MAX_FILE_LIST) return true;
    wxMessageBox(MainText("TooManyFiles"), appName, wxOK, this);
    return false;
}

void MainDialog::OnProcessButton(wxCommandEvent&) {
    if (busyFlag != 0) {
        abortRequested = 1;
        return;
    }
    wxFileDialog dialog(this, MainText("OpenJarTitle"), wxEmptyString, wxEmptyString,
                        L"JAR文件 (*.jar)|*.jar", wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    fileCount = 0;
    for (const wxString& path : paths)
        if (!TakePath(ToPath(path), false)) break;
    StartBatchRun();
}

void MainDialog::OnDropFiles(wxDropFilesEvent& event) {
    if (busyFlag != 0) {
        wxMessageBox(MainText("PleaseWait"), appName, wxOK, this);
        return;
    }
    fileCount = 0;
    const wxString* files = event.GetFiles();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        if (!TakePath(ToPath(files[i]), true)) break;
    // A drop without any archive still runs, and reports 0 files.
    StartBatchRun();
}

void MainDialog::OnStartTimer(wxTimerEvent& event) {
    startTimer_.Stop();
    fileCount = 0;
    // A shell passes paths as typed; the conversion works in another
    // folder, so relative ones are made full against the starting folder.
    for (const std::string& argument : startArguments)
        if (!TakePath(MakeFullPath(argument), true)) break;
    if (fileCount == 0) return;
    if (fileCount > 1 && wxMessageBox(MainText("CMDPromt"), "Warning",
                                      wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) != wxYES)
        return;
    StartBatchRun();
}

void MainDialog::StartBatchRun() {
    configButton_->Disable();
    processButton_->SetLabel(MainText("BtnAbort"));
    currentFile_->SetLabelText(wxEmptyString);  // a run without archives shows none
    archivesDone_ = 0;
    busyFlag = 1;
    RedrawNow();

    const std::vector<std::string> list(fileList.begin(), fileList.begin() + fileCount);
    RunBatch(list, *this);

    LogPanel::Append("", true);
    configButton_->Enable();
    processButton_->SetLabel(MainText("BtnProcessing"));
    log_->ShowPosition(log_->GetLastPosition());
    busyFlag = 0;
    // The run has removed WorkFolder itself.

    if (configRecord.notifyWhenDone != 0) {
        wxBell();
        if (FlashUntilForeground(static_cast<wxTopLevelWindow*>(this)) == 0) Raise();
    }
}

void MainDialog::ShowCurrentFile(const std::string& text) {
    // The run shortens by characters, and 75 Chinese ones are wider than
    // the text: the archive's full path is shortened by its drawn width.
    const bool isNext =
        archivesDone_ < fileCount && ShortenPathForDisplay(fileList[archivesDone_]) == text;
    const wxString path = wxString::FromUTF8(isNext ? fileList[archivesDone_] : text);
    wxClientDC dc(currentFile_);
    dc.SetFont(currentFile_->GetFont());
    currentFile_->SetLabelText(wxControl::Ellipsize(
        path, dc, wxELLIPSIZE_START, currentFile_->GetClientSize().x, wxELLIPSIZE_FLAGS_NONE));
    RedrawNow();
}

void MainDialog::ShowProgress(int done, int total) {
    archivesDone_ = done;
    progress_->SetRange(total > 0 ? total : 1);
    progress_->SetValue(done);
    counter_->SetLabel(wxString::Format("%i / %i", done, total));
    // The run looks at abortRequested right after this.
    HandleAllPendingEvents();
}

bool MainDialog::ConfirmAbort() {
    return wxMessageBox(MainText("AbortWarning"), "Abort?",
                        wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) == wxYES;
}

void InstallGuiCallbacks() {
    SetMessagePump([] {
        // One pending event per wait slice; Esc during a run reaches the
        // main window's key hook, which turns it into an abort request.
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop != nullptr && loop->Pending()) loop->Dispatch();
    });
    SetFlashFunction([](void* window) {
        return RequestAttentionUntilForeground(static_cast<wxTopLevelWindow*>(window));
    });
}
