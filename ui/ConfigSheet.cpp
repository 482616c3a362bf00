// The settings sheet: page initialisation on first display, the values of
// a page taken when it is left, and the commits of all initialised pages on
// OK, in tab order.
#include "ui/ConfigSheet.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include "ui/ConfigPage.h"
#include "ui/DialogUnits.h"
#include "ui/PPageAbout.h"
#include "ui/PPageFilter.h"
#include "ui/PPageFont.h"
#include "ui/PPageKeyCodes.h"
#include "ui/PPageMisc1.h"
#include "ui/PPageMisc2.h"
#include "ui/PPageScreen.h"

namespace {

// Room a tab takes besides its caption (the toolkit's padding and border).
constexpr int TAB_PADDING_DIP = 34;

}  // namespace

ConfigSheet::ConfigSheet(wxWindow* parent) {
    Create(parent, wxID_ANY, "Cobaltrix Properties");
    SetFont(DialogFont());  // the pages and their controls take it over
    wxBookCtrlBase* book = GetBookCtrl();
    pages_ = {new PPageKeyCodes(book), new PPageScreen(book), new PPageFont(book),
              new PPageFilter(book),   new PPageMisc1(book),  new PPageMisc2(book),
              new PPageAbout(book)};
    int tabsWidth = FromDIP(24);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        book->AddPage(pages_[i], pages_[i]->GetCaption(), i == 0);
        tabsWidth += book->GetTextExtent(pages_[i]->GetCaption()).x + FromDIP(TAB_PADDING_DIP);
    }
    // Wide enough for every tab to show: no tab hides behind scroll arrows.
    book->SetMinSize(wxSize(tabsWidth, -1));
    CreateButtons(wxOK | wxCANCEL);
    LayoutDialog();

    Bind(wxEVT_INIT_DIALOG, &ConfigSheet::OnInitDialog, this);
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, &ConfigSheet::OnPageChanging, this);
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, &ConfigSheet::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &ConfigSheet::OnOk, this, wxID_OK);
}

void ConfigSheet::InitialiseSelectedPage() {
    const int selection = GetBookCtrl()->GetSelection();
    if (selection != wxNOT_FOUND) pages_[selection]->InitialisePage();
}

void ConfigSheet::OnInitDialog(wxInitDialogEvent&) {
    InitialiseSelectedPage();
}

bool ConfigSheet::LeavePage(int index) {
    if (index == wxNOT_FOUND) return true;
    ConfigPage* page = pages_[index];
    return !page->IsInitialised() || !page->HasSettings() || page->TakeValues();
}

void ConfigSheet::OnPageChanging(wxBookCtrlEvent& event) {
    if (event.GetEventObject() == GetBookCtrl() && !LeavePage(event.GetOldSelection())) {
        event.Veto();
        return;
    }
    event.Skip();
}

void ConfigSheet::OnPageChanged(wxBookCtrlEvent& event) {
    if (event.GetEventObject() == GetBookCtrl()) InitialiseSelectedPage();
    event.Skip();
}

bool ConfigSheet::SelectPage(std::size_t index) {
    // The same steps as a click on a tab. (A vetoed SetSelection leaves
    // some toolkits believing the page changed, so the events are not used
    // here.)
    if (!LeavePage(GetBookCtrl()->GetSelection())) return false;
    GetBookCtrl()->ChangeSelection(index);
    InitialiseSelectedPage();
    return true;
}

void ConfigSheet::OnOk(wxCommandEvent&) {
    Confirm();
}

void ConfigSheet::Confirm() {
    // The active page first: a refused value keeps the user on it.
    const int active = GetBookCtrl()->GetSelection();
    if (!LeavePage(active)) return;
    // Every value is taken before anything is committed, so a refusal on
    // another page never leaves the record half updated.
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        ConfigPage* page = pages_[i];
        if (!page->IsInitialised() || !page->HasSettings() || !page->TakesValuesOnCommit() ||
            static_cast<int>(i) == active)
            continue;
        if (!page->TakeValues()) {
            GetBookCtrl()->ChangeSelection(i);
            return;
        }
    }
    for (ConfigPage* page : pages_)
        if (page->IsInitialised() && page->HasSettings()) page->Commit();
    EndDialog(wxID_OK);
}
