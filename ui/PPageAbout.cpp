// The "About" page.
#include "ui/PPageAbout.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "app/ProcessState.h"
#include "platform/Shell.h"

namespace {

// The address as the page's text spells it; the page turns it into a
// mailto address.
const wchar_t* const MAIL_WRITTEN = L"To cobaltrix AT vellmoors D org";

wxString ToMailAddress(wxString text) {
    text.Replace("To ", "mailto:");
    text.Replace(" AT ", "@");
    text.Replace(" D ", ".");
    return text;
}

}  // namespace

PPageAbout::PPageAbout(wxWindow* book) : ConfigPage(book, "About") {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(new wxStaticBitmap(this, wxID_ANY,
                                 wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)),
              0, wxALL, 8);
    auto* lines = new wxBoxSizer(wxVERTICAL);
    lines->Add(new wxStaticText(this, ID_TEXT_TITLE, "Cobaltrix"), 0, wxBOTTOM, 4);
    lines->Add(new wxStaticText(this, wxID_ANY, L"Copyright © 2005-2006"), 0, wxBOTTOM, 4);
    lines->Add(new wxStaticText(this, ID_TEXT_HOME_PAGE, "Home Page"), 0);
    head->Add(lines, 1, wxTOP | wxBOTTOM, 8);
    page->Add(head, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    page->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    const struct {
        int id;
        const wchar_t* text;
    } texts[] = {
        {ID_TEXT_WELCOME, L"欢迎使用Cobaltrix!"},
        {ID_TEXT_DESCRIPTION,
         L"Cobaltrix可以让手机Java游戏全屏运行，并修正键码等兼容性问题，"
         L"使大多数Nokia Series 40游戏可以在其他手机上运行。"},
        {ID_TEXT_NOTE,
         L"全部功能需要支持MIDP 2.0的手机；在MIDP 1.0手机上部分功能不可用。"
         L"如有问题，欢迎来信。"},
        {ID_TEXT_MAIL, MAIL_WRITTEN},
    };
    for (const auto& text : texts) {
        auto* label = new wxStaticText(this, text.id, text.text, wxDefaultPosition, wxDefaultSize,
                                       wxALIGN_CENTRE_HORIZONTAL);
        page->Add(label, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    }
    SetSizer(page);
}

wxString PPageAbout::MailLinkText() {
    return ToMailAddress(MAIL_WRITTEN);
}

wxString PPageAbout::MailLinkTarget() {
    return ToMailAddress(wxString(MAIL_WRITTEN) + "?subject=[Cobaltrix]");
}

void PPageAbout::InitialiseControls() {
    FindWindow(ID_TEXT_TITLE)->SetLabel(wxString::FromUTF8(versionText));
    FindWindow(ID_TEXT_HOME_PAGE)->SetLabel("Home Page: " + wxString::FromUTF8(homePageUrl));
    FindWindow(ID_TEXT_MAIL)->SetLabel(ToMailAddress(FindWindow(ID_TEXT_MAIL)->GetLabel()));
    // The description wraps to the page's width.
    const int width = GetClientSize().x - FromDIP(20);
    for (int id : {ID_TEXT_DESCRIPTION, ID_TEXT_NOTE})
        if (width > 0) static_cast<wxStaticText*>(FindWindow(id))->Wrap(width);
    Layout();
}

void PPageAbout::OnHomePageClicked() {
    OpenWithDefaultProgram(homePageUrl);
}

void PPageAbout::OnMailClicked() {
    OpenWithDefaultProgram(std::string(MailLinkTarget().utf8_str()));
}
