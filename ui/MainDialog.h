// The program's only top-level window: Process, Config and Exit on the left,
// the log on the right, progress, counter and current archive beneath. It
// starts batch runs from the file dialog, dropped files and the command line.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

#include "convert/BatchRun.h"

class wxBitmapButton;
class wxButton;
class wxDropFilesEvent;
class wxGauge;
class wxStaticText;
class wxTextCtrl;
class LogTextCtrlView;

// Control and command ids of the main window. Process and Exit are the
// toolkit's OK and Cancel buttons, so Enter and Esc reach them.
enum MainDialogId : int {
    IDC_PROCESS = wxID_OK,
    IDC_EXIT = wxID_CANCEL,
    IDC_LOG = 1000,
    IDC_CONFIG = 1001,
    IDC_ABOUT_BUTTON = 1002,
    IDC_PROGRESS = 1023,
    IDC_COUNTER = 1024,
    IDC_CURRENT_FILE = 1025,
    IDC_CREDIT = 1029,
    IDM_ABOUTBOX = 16,
    ID_START_TIMER = 1,
};

inline constexpr int LOG_TEXT_LIMIT = 30000;
inline constexpr int LOG_LEFT_MARGIN = 10;
inline constexpr const char* infoLogFileName = "CobaltrixInfoLog.txt";

class MainDialog : public wxDialog, private BatchRunObserver {
public:
    // Loads the settings, then builds the window (not shown yet).
    MainDialog();
    ~MainDialog() override;

    // The archive paths the program was started with (argv without the
    // program); the start timer takes them.
    static void SetStartArguments(std::vector<std::string> arguments);

    // Handlers, public so the window can be driven by its tests.
    void OnInitDialog(wxInitDialogEvent& event);
    void OnProcessButton(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnStartTimer(wxTimerEvent& event);
    void OnCloseMain();
    void OnClientClick(wxMouseEvent& event);
    void OnAboutCommand(wxCommandEvent& event);
    void StartBatchRun();

    // Writes overflowLog and the visible log to WorkFolder +
    // "CobaltrixInfoLog.txt"; the file's path, empty when it failed.
    std::string WriteInfoLog();

    std::vector<std::string> fileList;  // the archives of the last run
    int fileCount = 0;
    wxString baseTitle;

private:
    void CreateControls();
    void SetTitleSuffix(const std::string& suffix);
    // Stores `path` at fileCount and counts it when `onlyJars` is false or
    // it ends in ".jar". False once the list is full (after the message).
    bool TakePath(const std::string& path, bool onlyJars);

    void OnCloseEvent(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnConfigCommand(wxCommandEvent& event);
    void OnDragMotion(wxMouseEvent& event);
    void OnDragEnd(wxMouseEvent& event);
    void OnDragLost(wxMouseCaptureLostEvent& event);

    // BatchRunObserver
    void ShowCurrentFile(const std::string& text) override;
    void ShowProgress(int done, int total) override;
    bool ConfirmAbort() override;

    wxButton* processButton_ = nullptr;
    wxButton* configButton_ = nullptr;
    wxBitmapButton* aboutButton_ = nullptr;
    wxTextCtrl* log_ = nullptr;
    wxGauge* progress_ = nullptr;
    wxStaticText* counter_ = nullptr;
    wxStaticText* currentFile_ = nullptr;
    std::unique_ptr<LogTextCtrlView> logView_;
    wxTimer startTimer_;
    int archivesDone_ = 0;  // of the current run, as last shown
    wxPoint dragOffset_;  // the pointer's offset from the window while dragging
};

// The caption of the program's message boxes.
inline constexpr const char* appName = "Cobaltrix";

// Lets waits for child processes keep the window alive (one event per wait
// slice, Esc asking for an abort) and draws attention at the end of a run
// until the window comes to the front.
void InstallGuiCallbacks();
