// The About box: the version, the home-page link and the mail link.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

// Control ids of the About box (the home-page id is shared with the main
// window's credit line).
enum AboutDialogId : int {
    IDC_HOMEPAGE = 1029,
    IDC_VERSION = 1030,
    IDC_DESCRIPTION = 1031,
    IDC_NOTE = 1032,
    IDC_WELCOME = 1033,
    IDC_MAIL = 1035,
};

class AboutDialog : public wxDialog {
public:
    explicit AboutDialog(wxWindow* parent);

    // The words of the box, shared with the sheet's About page.
    static const wchar_t* WelcomeText();
    static const wchar_t* DescriptionText();
    static const wchar_t* NoteText();
    // The address as the box writes it ("To ... AT ... D ...").
    static const wchar_t* WrittenMailAddress();

    // The mail link's label: the written address turned into a mailto address.
    static wxString MailLinkText();
    // What the mail link opens: the same address with the subject filled in.
    static wxString MailLinkTarget();

private:
    void CreateControls();
    void InitControls();
    void OnMailCommand(wxCommandEvent& event);
};

// Opens the home page in the user's browser; a failure is ignored.
void OnHomePageCommand(wxCommandEvent& event);
