// Shared by the window tests: a private temporary folder and settings store
// for the whole test program, a stand-in for the desktop's "open" command,
// an event pump, screenshots, and a record of the message boxes shown.
#pragma once

#include <wx/modalhook.h>
#include <wx/string.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The folder every test of this program works in (TEMP points here).
const std::string& TestRoot();

// Handles window events for `ms` milliseconds.
void PumpEvents(int ms);
// Handles window events until `done` holds or `ms` milliseconds passed.
bool PumpUntil(const std::function<bool()>& done, int ms);

// Saves the whole virtual screen as PNG into the build tree's screenshot
// folder and returns the file's path. `settle` first lets the windows
// paint; inside a batch run that would handle events the run must pump.
std::string SaveScreenshot(const std::string& name, bool settle = true);

// What the stand-in for xdg-open was asked to open, in order.
std::vector<std::string> OpenedTargets();
void ForgetOpenedTargets();

// Records every message box instead of showing it and answers it from a
// queue (wxID_OK once the queue is empty). Other modal dialogs are
// recorded by class and, when `showOthers` is false, answered wxID_CANCEL.
class MessageBoxRecorder : public wxModalDialogHook {
public:
    struct Box {
        wxString className;
        wxString caption;
        wxString message;
        long style = 0;
    };

    explicit MessageBoxRecorder(bool showOthers = false);
    ~MessageBoxRecorder() override;

    void Answer(int id) { answers_.push_back(id); }
    const std::vector<Box>& Boxes() const { return boxes_; }
    // Called for each dialog before it is recorded (e.g. to screenshot it).
    std::function<void(wxDialog*)> onDialog;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override {}

private:
    bool showOthers_;
    std::deque<int> answers_;
    std::vector<Box> boxes_;
};
