// The About box, laid out in dialog units like the main window.
#include "ui/AboutDialog.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "app/ProcessState.h"
#include "platform/Shell.h"
#include "ui/AppIcons.h"
#include "ui/DialogUnits.h"
#include "ui/HyperlinkStatic.h"
#include "ui/UiTextLookup.h"

namespace {

// The address as the label spells it, so that it is not harvested as it
// stands; the box turns it into a mailto address.
const wchar_t* const MAIL_WRITTEN = L"To cobaltrix AT vellmoors D org";

wxString ToMailAddress(wxString text) {
    text.Replace("To ", "mailto:");
    text.Replace(" AT ", "@");
    text.Replace(" D ", ".");
    return text;
}

}  // namespace

AboutDialog::AboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About Cobaltrix", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    // The font is set first because the dialog-unit sizes below are converted using this window's
    // font.
    SetFont(DialogFont());
    CreateControls();
    // Runs after CreateControls, since it finds the controls by id and rewrites their labels.
    InitControls();
    // The home-page handler is a free function, so it is bound without an object.
    Bind(wxEVT_BUTTON, OnHomePageCommand, IDC_HOMEPAGE);
    Bind(wxEVT_BUTTON, &AboutDialog::OnMailCommand, this, IDC_MAIL);
    CentreOnParent();
}

void AboutDialog::CreateControls() {
    // 279×163 dialog units, converted to pixels with the font just set.
    SetClientSize(ConvertDialogToPixels(wxSize(279, 163)));
    auto place = [this](int x, int y, int w, int h) { return DialogUnitRect(this, x, y, w, h); };
    auto text = [&](int id, const wxString& label, wxRect r, long style) {
        return new wxStaticText(this, id, label, r.GetPosition(), r.GetSize(),
                                style | wxST_NO_AUTORESIZE);
    };

    wxRect r = place(11, 14, 20, 20);
    new wxStaticBitmap(this, wxID_ANY, LoadAppIcon(IDR_MAINFRAME), r.GetPosition(), r.GetSize());
    text(IDC_VERSION, "Cobaltrix", place(40, 8, 170, 8), wxALIGN_LEFT);
    text(wxID_ANY, L"Copyright © 2005-2006 Vellmoors", place(40, 20, 139, 8), wxALIGN_LEFT);
    text(IDC_HOMEPAGE, "Home Page", place(40, 32, 157, 8), wxALIGN_LEFT);
    r = place(10, 50, 260, 1);
    // Only the position and width come from dialog units; the height is a fixed 2 pixels.
    new wxStaticLine(this, wxID_ANY, r.GetPosition(), wxSize(r.width, 2), wxLI_HORIZONTAL);
    text(IDC_WELCOME, WelcomeText(), place(10, 58, 255, 8), wxALIGN_CENTRE_HORIZONTAL);

    const struct {
        int id;
        const wchar_t* label;
        wxRect rect;
    } paragraphs[] = {
        {IDC_DESCRIPTION, DescriptionText(), place(10, 74, 255, 32)},
        {IDC_NOTE, NoteText(), place(10, 114, 255, 18)},
    };
    // Broken where the sentences allow; wrapped further only if a font is wider.
    for (const auto& p : paragraphs) {
        // Created empty so that WrapText can measure the text with this control's own font against
        // the rectangle's pixel width.
        auto* label = text(p.id, wxEmptyString, p.rect, wxALIGN_CENTRE_HORIZONTAL);
        label->SetLabelText(WrapText(p.label, label, p.rect.width));
    }
    // Shows the written address at first; InitControls turns this label into the mailto form.
    text(IDC_MAIL, MAIL_WRITTEN, place(10, 140, 255, 9), wxALIGN_CENTRE_HORIZONTAL);

    r = place(220, 5, 50, 14);
    auto* ok = new wxButton(this, wxID_OK, "OK", r.GetPosition(), r.GetSize());
    ok->SetDefault();
}

void AboutDialog::InitControls() {
    // The cast relies on IDC_VERSION being the wxStaticText made in CreateControls.
    static_cast<wxStaticText*>(FindWindow(IDC_VERSION))
        ->SetLabelText(wxString::FromUTF8(versionText));
    HyperlinkStatic::Attach(this, IDC_HOMEPAGE);
    FindWindow(IDC_HOMEPAGE)->SetLabel("Home Page: " + wxString::FromUTF8(homePageUrl));
    wxWindow* mail = FindWindow(IDC_MAIL);
    // Reads back the label set in CreateControls, so the box ends up showing the same text that
    // MailLinkText returns.
    mail->SetLabel(ToMailAddress(mail->GetLabel()));
    HyperlinkStatic::Attach(mail);
}

const wchar_t* AboutDialog::WelcomeText() { return L"欢迎使用Cobaltrix!"; }

const wchar_t* AboutDialog::DescriptionText() {
    return L"Cobaltrix可以让手机Java游戏全屏运行，并修正键码等兼容性问题，\n"
           L"使大多数Nokia Series 40游戏可以在其他手机上运行。";
}

const wchar_t* AboutDialog::NoteText() {
    return L"全部功能需要支持MIDP 2.0的手机；在MIDP 1.0手机上部分功能不可用。\n"
           L"如有问题，欢迎来信。";
}

const wchar_t* AboutDialog::WrittenMailAddress() { return MAIL_WRITTEN; }

wxString AboutDialog::MailLinkText() {
    return ToMailAddress(MAIL_WRITTEN);
}

wxString AboutDialog::MailLinkTarget() {
    // The subject is appended before conversion; it holds none of the three markers, so only the
    // address part changes.
    return ToMailAddress(wxString(MAIL_WRITTEN) + "?subject=[Cobaltrix]");
}

void AboutDialog::OnMailCommand(wxCommandEvent&) {
    OpenWithDefaultProgram(std::string(MailLinkTarget().utf8_str()));
}

void OnHomePageCommand(wxCommandEvent&) {
    OpenWithDefaultProgram(homePageUrl);
}
