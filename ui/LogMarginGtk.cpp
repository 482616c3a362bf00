// The log's margin on GTK. wxGTK's margins reach single-line entries only,
// and an indent carried by the text leaves out the empty last line, so the
// caret would sit at the border there: the text view's own margin holds for
// every line. The one GTK call is declared here rather than pulling in the
// toolkit's development headers for it.
#include "ui/LogMargin.h"

#include <wx/textctrl.h>

extern "C" void gtk_text_view_set_left_margin(void* textView, int leftMargin);

void SetLogLeftMargin(wxTextCtrl* control, int pixels) {
    // The connect widget of a multi-line control is its GtkTextView.
    gtk_text_view_set_left_margin(control->GetConnectWidget(), pixels);
}
