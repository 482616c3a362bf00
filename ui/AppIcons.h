// The program's icons, drawn by code: the big icon (128) of the window and
// the About box, and the small icon (147) of the title bar and task bar.
#pragma once

#include <wx/icon.h>
#include <wx/iconbndl.h>

inline constexpr int IDR_MAINFRAME = 128;   // big icon, 32×32
inline constexpr int IDI_SMALL_ICON = 147;  // small icon, 16×16

// The icon of that id; an invalid icon for any other id.
wxIcon LoadAppIcon(int id);
// Both icons, for a top-level window.
wxIconBundle AppIconBundle();
