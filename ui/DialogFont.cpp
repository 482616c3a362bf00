// The dialogs' font where the desktop's own face may lack Chinese characters.
#include <wx/fontenum.h>

#include "ui/DialogUnits.h"

wxFont DialogFont() {
    // A face that holds the Chinese texts too, so Latin and Chinese share
    // one line height; the system's face otherwise.
    const char* const face = "Noto Sans CJK SC";
    if (wxFontEnumerator::IsValidFacename(face)) return wxFont(wxFontInfo(9).FaceName(face));
    return wxFont(wxFontInfo(9));
}
