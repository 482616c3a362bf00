// Language-resource lookups and tooltip wrapping for the settings windows.
#include "ui/UiTextLookup.h"

#include <wx/window.h>

#include "xml/UiTexts.h"

wxString LookUpText(const char* section, const char* key) {
    return wxString::FromUTF8(UiTexts::Text(section, key));
}

namespace {

// Characters between which a line may break without a blank: the CJK
// blocks and the full-width forms.
bool IsWideCharacter(wxUniChar c) {
    const auto value = c.GetValue();
    return (value >= 0x2E80 && value <= 0x9FFF) || (value >= 0xF900 && value <= 0xFAFF) ||
           (value >= 0xFF00 && value <= 0xFFEF);
}

}  // namespace

wxString WrapText(const wxString& text, const wxWindow* window, int maxWidth) {
    wxString out;
    wxString line;
    std::size_t lastBreak = 0;  // length of `line` at the last break opportunity
    auto flushLine = [&](std::size_t cut) {
        wxString head = line.Left(cut);
        head.Trim(true);
        out += head;
        out += '\n';
        line = line.Mid(cut);
        line.Trim(false);
        lastBreak = 0;
    };
    for (wxUniChar c : text) {
        if (c == '\n') {
            out += line;
            out += '\n';
            line.clear();
            lastBreak = 0;
            continue;
        }
        if (IsWideCharacter(c) && !line.empty()) lastBreak = line.length();
        line += c;
        if (line.length() > 1 && window->GetTextExtent(line).x > maxWidth)
            flushLine(lastBreak > 0 ? lastBreak : line.length() - 1);
        if (c == ' ' || IsWideCharacter(c)) lastBreak = line.length();
    }
    out += line;
    return out;
}
