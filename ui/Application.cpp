// The desktop program: a dialog-based application whose main dialog runs
// modally; the program ends when the dialog closes.
#include <wx/app.h>

#include <string>
#include <vector>

#include "platform/Console.h"
#include "ui/MainDialog.h"

class Application : public wxApp {
public:
    bool OnInit() override {
        SetAppName(appName);
        SetAppDisplayName(appName);
        InstallGuiCallbacks();
        // The main dialog runs modally from inside the main loop (parts of
        // the toolkit, the attention request among them, need one to
        // exist); when it ends, so does the loop and with it the program.
        CallAfter([this] {
            {
                MainDialog dialog;
                SetTopWindow(&dialog);
                dialog.ShowModal();
                SetTopWindow(nullptr);
            }
            ExitMainLoop();
        });
        return true;
    }
};

wxIMPLEMENT_APP_NO_MAIN(Application);

int main(int argc, char** argv) {
    // The archive paths exactly as the shell passed them, whatever the locale
    // or code page.
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    if (!arguments.empty()) arguments.erase(arguments.begin());
    MainDialog::SetStartArguments(std::move(arguments));
    return wxEntry(argc, argv);
}
