// The log's margin on GTK. wxGTK's margins reach single-line entries only,
// and an indent carried by the text leaves out the empty last line, so the
// caret would sit at the border there: the text view's own margin holds for
// every line.
#include "ui/LogMargin.h"

#include <gtk/gtk.h>
#include <wx/textctrl.h>

void SetLogLeftMargin(wxTextCtrl* control, int pixels) {
    // The connect widget of a multi-line control is its GtkTextView.
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(control->GetConnectWidget()), pixels);
}
