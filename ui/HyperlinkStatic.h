// Turns a static text of a dialog into a link: drawn in the link colour,
// underlined while the pointer is over it, and a click reaches the dialog as
// a button command from the control's id, so the dialog's event table decides
// what to open. Everything the link needs belongs to the control and goes
// with it.
#pragma once

class wxWindow;

// The link colour: red 0x6E, green 0x32, blue 0xBE.
inline constexpr unsigned char LINK_RED = 0x6E;
inline constexpr unsigned char LINK_GREEN = 0x32;
inline constexpr unsigned char LINK_BLUE = 0xBE;

class HyperlinkStatic {
public:
    // Converts the control `controlId` of `dialog`; 1 when it did, 0 when
    // there is no such control. Converting a link again changes nothing.
    static int Attach(wxWindow* dialog, int controlId);
    static int Attach(wxWindow* control);

    static bool IsLink(const wxWindow* control);
    static bool IsUnderlined(const wxWindow* control);
};
