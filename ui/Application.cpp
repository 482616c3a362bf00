// The desktop program: a dialog-based application whose main dialog runs
// modally; the program ends when the dialog closes.
#include <wx/wx.h>

#include "app/ProcessState.h"

class Application : public wxApp {
public:
    bool OnInit() override {
        wxMessageBox(wxString::FromUTF8(versionText.c_str()));
        return false;
    }
};

wxIMPLEMENT_APP(Application);
