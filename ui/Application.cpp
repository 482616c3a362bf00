// The desktop program: a dialog-based application whose main dialog runs
// modally; the program ends when the dialog closes.
#include <wx/app.h>

#include <string>
#include <vector>

#include "ui/MainDialog.h"

class Application : public wxApp {
public:
    bool OnInit() override {
        SetAppName(appName);
        SetAppDisplayName(appName);
        InstallGuiCallbacks();
        return true;
    }

    // No main loop: the main dialog's modal run is the whole program.
    int OnRun() override {
        MainDialog dialog;
        SetTopWindow(&dialog);
        dialog.ShowModal();
        SetTopWindow(nullptr);
        return 0;
    }
};

wxIMPLEMENT_APP_NO_MAIN(Application);

int main(int argc, char** argv) {
    // The archive paths exactly as the shell passed them, whatever the locale.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    MainDialog::SetStartArguments(std::move(arguments));
    return wxEntry(argc, argv);
}
