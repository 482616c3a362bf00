// What the main window does through the toolkit's own system rather than
// through wx: the system menu's About item, the minimised window's drawing
// and drag icon, and the attention request at the end of a run. One body per
// toolkit; the build picks the file.
#pragma once

#include <functional>

#include <wx/icon.h>
#include <wx/string.h>

class wxTopLevelWindow;

// Appends a separator and the item `commandId` with `text` to the window's
// system menu; its command (ids commandId..commandId + 15) runs `onCommand`.
// Where the window manager's menu takes no items, it does nothing.
void AddSystemMenuItem(wxTopLevelWindow* window, int commandId, const wxString& text,
                       std::function<void()> onCommand);

// Draws `icon` centred in the client area while the window is minimised, and
// gives it as the icon shown when the minimised window is dragged. Nothing
// to do where minimised windows show no client area.
void UseIconWhenMinimised(wxTopLevelWindow* window, const wxIcon& icon);

// Asks for the user's attention until the window comes to the front: the
// taskbar button flashes, or the window manager's urgency hint is set.
// Returns 1 when asked, 0 when the system has no such request.
int RequestAttentionUntilForeground(wxTopLevelWindow* window);
