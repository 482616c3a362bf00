// The "About" page: the About box's title, links and words, laid out for
// the sheet.
#include "ui/PPageAbout.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "app/ProcessState.h"
#include "platform/Shell.h"
#include "ui/AboutDialog.h"
#include "ui/AppIcons.h"
#include "ui/HyperlinkStatic.h"
#include "ui/UiTextLookup.h"

namespace {

// Width the paragraphs wrap to.
constexpr int TEXT_WIDTH_DIP = 420;

}  // namespace

// Builds the page with placeholder labels. The title shows the product name and the home-page line
// a bare caption until InitialiseControls puts in the version text and the address. The mail label
// is first wrapped like the other paragraphs and later replaced by its link text.
PPageAbout::PPageAbout(wxWindow* book) : ConfigPage(book, "About") {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticBitmap(this, wxID_ANY, LoadAppIcon(IDR_MAINFRAME)), 0, wxALL, 8);
    auto* lines = new wxBoxSizer(wxVERTICAL);
    lines->Add(new wxStaticText(this, ID_TEXT_TITLE, "Cobaltrix"), 0, wxBOTTOM, 4);
    lines->Add(new wxStaticText(this, wxID_ANY, L"Copyright © 2005-2006 Vellmoors"), 0, wxBOTTOM,
               4);
    lines->Add(new wxStaticText(this, ID_TEXT_HOME_PAGE, "Home Page"), 0);
    head->Add(lines, 1, wxTOP | wxBOTTOM, 8);
    page->Add(head, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    page->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    // The same words as the About box.
    const struct {
        int id;
        const wchar_t* text;
    } texts[] = {
        {ID_TEXT_WELCOME, AboutDialog::WelcomeText()},
        {ID_TEXT_DESCRIPTION, AboutDialog::DescriptionText()},
        {ID_TEXT_NOTE, AboutDialog::NoteText()},
        {ID_TEXT_MAIL, AboutDialog::WrittenMailAddress()},
    };
    // Each paragraph is centred and wrapped to TEXT_WIDTH_DIP, scaled to the screen by FromDIP.
    // SetLabelText keeps any ampersand in the words literal instead of making it a mnemonic.
    for (const auto& text : texts) {
        auto* label = new wxStaticText(this, text.id, wxString(), wxDefaultPosition, wxDefaultSize,
                                       wxALIGN_CENTRE_HORIZONTAL);
        label->SetLabelText(WrapText(text.text, label, FromDIP(TEXT_WIDTH_DIP)));
        page->Add(label, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    }
    SetSizer(page);

    // Both links are reached as button events on their ids. The mail one goes through a lambda
    // because OnMailClicked takes no event.
    Bind(wxEVT_BUTTON, OnHomePageCommand, ID_TEXT_HOME_PAGE);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { OnMailClicked(); }, ID_TEXT_MAIL);
}

// Both link accessors delegate to AboutDialog, so the page and the About box show and open the
// same address.
wxString PPageAbout::MailLinkText() {
    return AboutDialog::MailLinkText();
}

wxString PPageAbout::MailLinkTarget() {
    return AboutDialog::MailLinkTarget();
}

// Layout runs last because the new title, home-page and mail labels differ in length from the
// placeholders the sizer was first sized for.
void PPageAbout::InitialiseControls() {
    FindWindow(ID_TEXT_TITLE)->SetLabel(wxString::FromUTF8(versionText));
    HyperlinkStatic::Attach(this, ID_TEXT_HOME_PAGE);
    FindWindow(ID_TEXT_HOME_PAGE)->SetLabel("Home Page: " + wxString::FromUTF8(homePageUrl));
    wxWindow* mail = FindWindow(ID_TEXT_MAIL);
    mail->SetLabel(MailLinkText());
    HyperlinkStatic::Attach(mail);
    Layout();
}

void PPageAbout::OnMailClicked() {
    OpenWithDefaultProgram(std::string(MailLinkTarget().utf8_str()));
}
