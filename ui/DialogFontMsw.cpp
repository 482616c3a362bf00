// The dialogs' font on Windows: Tahoma, the face the dialogs were laid out
// in. The system links it to a Chinese face for the characters it lacks.
#include "ui/DialogUnits.h"

wxFont DialogFont() {
    return wxFont(wxFontInfo(9).FaceName("Tahoma"));
}
