// Placing controls in dialog units, so that a window laid out for one font
// scales with the font it really gets (horizontal units are a quarter of the
// average character width, vertical units an eighth of the character height).
#pragma once

#include <wx/font.h>
#include <wx/window.h>

// The pixel rectangle of a control at x,y with size w×h dialog units of
// `dialog`'s font. Set the dialog's font before converting.
inline wxRect DialogUnitRect(wxWindow* dialog, int x, int y, int w, int h) {
    const wxPoint origin = dialog->ConvertDialogToPixels(wxPoint(x, y));
    const wxSize size = dialog->ConvertDialogToPixels(wxSize(w, h));
    return wxRect(origin, size);
}

// The dialogs' font, 9 points of a face that shows the Chinese texts too
// (one body per toolkit).
wxFont DialogFont();
