// The settings sheet "Cobaltrix Properties": seven pages in a notebook, OK
// and Cancel only.
#pragma once

#include <wx/propdlg.h>

class ConfigSheet : public wxPropertySheetDialog {
public:
    explicit ConfigSheet(wxWindow* parent);
};
