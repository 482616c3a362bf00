// The window tests' program: the toolkit is started once for all tests,
// with TEMP, the settings store and PATH's "xdg-open" pointing into a
// private folder.
#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/ProcessState.h"
#include "ui/MainDialog.h"

namespace {

// Set once in main to a fresh mkdtemp folder ending in "/"; every helper's path is built under it.
std::string testRoot;

std::string OpenedListPath() {
    return testRoot + "opened.txt";
}

class TestApp : public wxApp {
public:
    bool OnInit() override {
        SetAppName(appName);
        SetAppDisplayName(appName);
        InstallGuiCallbacks();
        return true;
    }
};

}  // namespace

// main below is the program's own, so wxWidgets is told not to supply one.
wxIMPLEMENT_APP_NO_MAIN(TestApp);

const std::string& TestRoot() {
    return testRoot;
}

void PumpEvents(int ms) {
    // A condition that is never true turns PumpUntil into a fixed wait of ms milliseconds.
    PumpUntil([] { return false; }, ms);
}

// Yields before each check so that queued events are handled first; Yield(true) returns at once
// instead of nesting when a yield is already under way. After the deadline it yields and checks
// once more, so a condition met at the last moment still counts, and with ms of 0 only that final
// check runs.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    wxTheApp->Yield(true);
    return done();
}

std::string SaveScreenshot(const std::string& name, bool settle) {
    const char* folder = std::getenv("COBALTRIX_SCREENSHOTS");
    const std::string dir = folder != nullptr ? folder : testRoot;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name + ".png";
    // settle pumps 300 ms first; callers acting from inside a run pass false.
    if (settle) PumpEvents(300);
    // ImageMagick reads the X server's own pixels, as a user would see them.
    const std::string command = "import -window root '" + path + "'";
    // The path is single-quoted for the shell. A failure is recorded without stopping the test.
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no screenshot: " << command;
    return path;
}

std::vector<std::string> OpenedTargets() {
    std::vector<std::string> targets;
    std::ifstream in(OpenedListPath());
    for (std::string line; std::getline(in, line);) targets.push_back(line);
    return targets;
}

void ForgetOpenedTargets() {
    std::filesystem::remove(OpenedListPath());
}

MessageBoxRecorder::MessageBoxRecorder(bool showOthers) : showOthers_(showOthers) {
    Register();
}

MessageBoxRecorder::~MessageBoxRecorder() {
    Unregister();
}

int MessageBoxRecorder::Enter(wxDialog* dialog) {
    // onDialog sees the dialog before it is recorded or answered, so it can prepare it, as the
    // file-chooser test does.
    if (onDialog) onDialog(dialog);
    Box box;
    box.className = dialog->GetClassInfo()->GetClassName();
    box.caption = dialog->GetTitle();
    // Message boxes take the next queued answer, or OK when none is left.
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
        box.message = message->GetMessage();
        box.style = message->GetMessageDialogStyle();
        boxes_.push_back(box);
        if (answers_.empty()) return wxID_OK;
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    boxes_.push_back(box);
    // wxID_NONE lets wxWidgets show the dialog normally, while wxID_CANCEL closes it unseen.
    return showOthers_ ? wxID_NONE : wxID_CANCEL;
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);

    std::string pattern = (std::filesystem::temp_directory_path() / "cobaltrix-ui-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in the buffer itself and creates the folder.
    testRoot = std::string(mkdtemp(pattern.data())) + "/";
    std::filesystem::create_directories(testRoot + "temp");
    std::filesystem::create_directories(testRoot + "registry");
    std::filesystem::create_directories(testRoot + "bin");
    setenv("TEMP", (testRoot + "temp").c_str(), 1);
    setenv("COBALTRIX_REGISTRY_ROOT", (testRoot + "registry").c_str(), 1);
    // The desktop's "open" is replaced by a script that notes its target.
    const std::string opener = testRoot + "bin/xdg-open";
    // Each call appends its first argument to opened.txt, which OpenedTargets reads back.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << OpenedListPath() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Prepended so this xdg-open is found before any other on PATH.
    setenv("PATH", (testRoot + "bin:" + std::getenv("PATH")).c_str(), 1);
    // Called only after TEMP and the settings root are set.
    InitProcessFolders();

    // A failed toolkit check is a test failure, not a dialog nobody closes.
    wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
        ADD_FAILURE() << "toolkit check failed at " << file << ":" << line << " in " << func << ": "
                      << cond << " " << msg;
    });
    int result = 1;
    // wxEntryStart sets up the toolkit without entering the loop and fails when there is no
    // display.
    if (wxEntryStart(argc, argv) && wxTheApp->CallOnInit()) {
        // Inside the main loop, as the program's dialog runs.
        wxTheApp->CallAfter([&result] {
            result = RUN_ALL_TESTS();
            wxTheApp->ExitMainLoop();
        });
        wxTheApp->OnRun();
        wxTheApp->OnExit();
        wxEntryCleanup();
    } else {
        std::fprintf(stderr, "no display: run the window tests under xvfb-run\n");
    }
    std::error_code ec;
    // The error_code keeps a failed cleanup from throwing and losing the test result.
    std::filesystem::remove_all(testRoot, ec);
    return result;
}
