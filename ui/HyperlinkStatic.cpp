// The link behaviour of HyperlinkStatic. A native static text may have no
// window of its own (GTK labels do not), so it sees pointer moves over it but
// never a leave; a short pointer watch takes the underline away once the
// pointer is outside, whichever window it went to.
#include "ui/HyperlinkStatic.h"

#include <wx/clntdata.h>
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

constexpr int POINTER_WATCH_MS = 100;

void RemoveUnderline(wxWindow* control);

// Watches the pointer while the link is underlined.
class PointerWatch : public wxTimer {
public:
    explicit PointerWatch(wxWindow* control) : control_(control) {}
    void Notify() override {
        if (!control_->GetScreenRect().Contains(wxGetMousePosition())) RemoveUnderline(control_);
    }

private:
    wxWindow* control_;
};

// Owned by the control (its client object): deleted with it, fonts and
// watch included.
class LinkState : public wxClientData {
public:
    explicit LinkState(wxWindow* control)
        : originalFont(control->GetFont()),
          underlineFont(control->GetFont().Underlined()),
          watch(control) {}

    wxFont originalFont;
    wxFont underlineFont;
    bool underlined = false;
    PointerWatch watch;
};

LinkState* StateOf(const wxWindow* control) {
    return dynamic_cast<LinkState*>(control->GetClientObject());
}

void SetUnderline(wxWindow* control, bool on) {
    LinkState* state = StateOf(control);
    if (state == nullptr || state->underlined == on) return;
    state->underlined = on;
    control->SetFont(on ? state->underlineFont : state->originalFont);
    control->Refresh();
    if (on)
        state->watch.Start(POINTER_WATCH_MS);
    else
        state->watch.Stop();
}

void RemoveUnderline(wxWindow* control) {
    SetUnderline(control, false);
}

void OnLinkMotion(wxMouseEvent& event) {
    SetUnderline(static_cast<wxWindow*>(event.GetEventObject()), true);
    event.Skip();
}

void OnLinkLeave(wxMouseEvent& event) {
    RemoveUnderline(static_cast<wxWindow*>(event.GetEventObject()));
    event.Skip();
}

void OnLinkClick(wxMouseEvent& event) {
    auto* control = static_cast<wxWindow*>(event.GetEventObject());
    event.Skip();
    if (!wxRect(control->GetClientSize()).Contains(event.GetPosition())) return;
    // Reported like a button of that id: it travels up to the dialog.
    wxCommandEvent command(wxEVT_BUTTON, control->GetId());
    command.SetEventObject(control);
    control->ProcessWindowEvent(command);
}

}  // namespace

int HyperlinkStatic::Attach(wxWindow* dialog, int controlId) {
    if (dialog == nullptr) return 0;
    return Attach(dialog->FindWindow(controlId));
}

int HyperlinkStatic::Attach(wxWindow* control) {
    if (control == nullptr) return 0;
    if (IsLink(control)) return 1;
    control->SetClientObject(new LinkState(control));
    control->SetForegroundColour(wxColour(LINK_RED, LINK_GREEN, LINK_BLUE));
    control->SetCursor(wxCursor(wxCURSOR_ARROW));
    control->Bind(wxEVT_MOTION, OnLinkMotion);
    control->Bind(wxEVT_ENTER_WINDOW, OnLinkMotion);
    control->Bind(wxEVT_LEAVE_WINDOW, OnLinkLeave);
    control->Bind(wxEVT_LEFT_UP, OnLinkClick);
    control->Refresh();
    return 1;
}

bool HyperlinkStatic::IsLink(const wxWindow* control) {
    return control != nullptr && StateOf(control) != nullptr;
}

bool HyperlinkStatic::IsUnderlined(const wxWindow* control) {
    const LinkState* state = control != nullptr ? StateOf(control) : nullptr;
    return state != nullptr && state->underlined;
}
