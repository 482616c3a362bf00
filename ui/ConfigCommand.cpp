// The Config command: run the settings sheet, save on OK, then re-apply the
// main window's topmost state (the Misc2 page may have changed it).
#include "ui/ConfigCommand.h"

#include <wx/toplevel.h>

#include "app/ConfigRecord.h"
#include "app/Settings.h"
#include "ui/ConfigSheet.h"

void RunConfigCommand(wxWindow* mainWindow) {
    bool confirmed = false;
    {
        // Pages are built anew at each opening and die with the sheet.
        ConfigSheet sheet(mainWindow);
        confirmed = sheet.ShowModal() == wxID_OK;
    }
    if (confirmed) SaveSettings();

    auto* window = wxDynamicCast(mainWindow, wxTopLevelWindow);
    if (window == nullptr) return;
    long style = window->GetWindowStyleFlag();
    if (configRecord.alwaysOnTop != 0)
        style |= wxSTAY_ON_TOP;
    else
        style &= ~wxSTAY_ON_TOP;
    window->SetWindowStyleFlag(style);
}
