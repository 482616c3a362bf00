// The log's margin where the control has margins of its own (Windows' edit
// control).
#include "ui/LogMargin.h"

#include <wx/textctrl.h>

void SetLogLeftMargin(wxTextCtrl* control, int pixels) {
    control->SetMargins(pixels, 0);
}
