// The main window's native extras on GTK. The window manager draws the
// system menu and the minimised window itself and takes no items from the
// program, so only the attention request remains.
#include <wx/toplevel.h>

#include "ui/NativeWindow.h"

void AddSystemMenuItem(wxTopLevelWindow*, int, const wxString&, std::function<void()>) {}

void UseIconWhenMinimised(wxTopLevelWindow*, const wxIcon&) {}

int RequestAttentionUntilForeground(wxTopLevelWindow* window) {
    // Only the "error" kind keeps the urgency hint until the window comes to
    // the front; the "info" kind gives up after a few seconds.
    window->RequestUserAttention(wxUSER_ATTENTION_ERROR);
    return 1;
}
