// Run-time texts of the settings windows: language-resource lookups as wx
// strings, and tooltip texts wrapped to a pixel width.
#pragma once

#include <wx/string.h>

class wxWindow;

// The text of `key` in `section` of the language resource; empty when the
// section or the key is missing.
wxString LookUpText(const char* section, const char* key);

// Breaks `text` into lines no wider than `maxWidth` pixels in `window`'s
// font. Lines break after blanks and on either side of CJK characters;
// existing line breaks stay.
wxString WrapText(const wxString& text, const wxWindow* window, int maxWidth);
