// The settings sheet.
#include "ui/ConfigSheet.h"

#include <wx/bookctrl.h>
#include <wx/sizer.h>

ConfigSheet::ConfigSheet(wxWindow* parent) {
    Create(parent, wxID_ANY, "Cobaltrix Properties");
    CreateButtons(wxOK | wxCANCEL);
    LayoutDialog();
}
