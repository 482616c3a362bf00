// Small helpers for the window tests: finding controls, clicking them the
// way the toolkit reports a click, letting the display catch up, and
// screenshots of a window into the build tree.
#pragma once

#include <cstdlib>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

template <class T>
T* FindControl(wxWindow* parent, int id) {
    return wxDynamicCast(parent->FindWindow(id), T);
}

// Processes pending events for a while so that windows map and paint.
inline void LetDisplayCatchUp(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

inline void SendCommand(wxWindow* control, wxEventType type) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

inline void Press(wxButton* button) {
    SendCommand(button, wxEVT_BUTTON);
}

inline void Click(wxCheckBox* box) {
    box->SetValue(!box->GetValue());
    SendCommand(box, wxEVT_CHECKBOX);
}

inline void Click(wxToggleButton* toggle) {
    toggle->SetValue(!toggle->GetValue());
    SendCommand(toggle, wxEVT_TOGGLEBUTTON);
}

inline void Type(wxTextCtrl* edit, const char* text) {
    edit->SetValue(wxString::FromUTF8(text));
}

// Saves the screen area of `window` as <COBALTRIX_SCREENSHOTS>/<name>.png.
// Nothing is saved when that variable is not set.
inline bool SaveScreenshot(wxWindow* window, const std::string& name) {
    const char* folder = std::getenv("COBALTRIX_SCREENSHOTS");
    if (folder == nullptr) return false;
    window->Raise();
    window->Refresh();
    window->Update();
    LetDisplayCatchUp(30);
    const wxRect rect = window->GetScreenRect();
    const std::string command = "mkdir -p '" + std::string(folder) +
                                "' && import -window root -crop " + std::to_string(rect.width) +
                                "x" + std::to_string(rect.height) + "+" + std::to_string(rect.x) +
                                "+" + std::to_string(rect.y) + " +repage '" + folder + "/" + name +
                                ".png'";
    return std::system(command.c_str()) == 0;
}
