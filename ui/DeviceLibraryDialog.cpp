/*
 * Shows the library's brands in a drop-down and, for the chosen brand, its families in a list,
 * with the selected family's phones printed below. SelectBrand rebuilds `shown_` and the list,
 * then calls SelectFamily, which refreshes the details and enables OK only while a family is
 * selected. `library_` is held by reference and `shown_` points into it, so the library must
 * outlive the dialog. ChooseDeviceFamily runs the dialog modally and returns one of those
 * pointers.
 */
#include "ui/DeviceLibraryDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ui/DialogUnits.h"
#include "ui/UiTextLookup.h"

namespace {

// Looks the key up in the "KeyConfig" texts. An empty result falls back to the built-in text.
wxString Text(const char* key, const wchar_t* fallback) {
    const wxString text = LookUpText("KeyConfig", key);
    return text.empty() ? wxString(fallback) : text;
}

}  // namespace

DeviceLibraryDialog::DeviceLibraryDialog(wxWindow* parent, const DeviceLibrary& library,
                                         bool askColumn)
    : wxDialog(parent, wxID_ANY, Text("LibraryTitle", L"机型库")), library_(library) {
    SetFont(DialogFont());
    // Keeps brands in order of first appearance, without duplicates: families of brands A, B, A
    // give the brands A, B.
    for (const DeviceFamily& family : library_)
        if (std::find(brands_.begin(), brands_.end(), family.brand) == brands_.end())
            brands_.push_back(family.brand);

    auto* top = new wxBoxSizer(wxVERTICAL);
    // Two columns of label and control. Row 1 holds the family list, so extra height goes to the
    // list.
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(1);
    wxArrayString brandNames;
    for (const std::string& brand : brands_) brandNames.Add(wxString::FromUTF8(brand));
    brandChoice_ =
        new wxChoice(this, ID_CHOICE_BRAND, wxDefaultPosition, wxDefaultSize, brandNames);
    familyList_ =
        new wxListBox(this, ID_LIST_FAMILY, wxDefaultPosition, wxSize(FromDIP(220), FromDIP(110)));
    grid->Add(new wxStaticText(this, wxID_ANY, Text("LibraryBrand", L"品牌:")), 0,
              wxALIGN_CENTRE_VERTICAL);
    grid->Add(brandChoice_, 1, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, Text("LibraryFamily", L"机型:")), 0);
    grid->Add(familyList_, 1, wxEXPAND);
    top->Add(grid, 1, wxEXPAND | wxALL, 10);

    details_ = new wxStaticText(this, ID_TEXT_DETAILS, wxString(), wxDefaultPosition,
                                wxSize(FromDIP(300), -1));
    top->Add(details_, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    // Without `askColumn`, `column_` stays null and SelectedColumn answers DEVICE_COLUMN.
    if (askColumn) {
        const wxString columns[] = {Text("LibraryToDevice", L"用作左栏：您的手机的键码"),
                                    Text("LibraryToMapTo", L"用作右栏：游戏使用的键码")};
        column_ = new wxRadioBox(this, ID_RADIO_COLUMN, wxString(), wxDefaultPosition,
                                 wxDefaultSize, 2, columns, 1, wxRA_SPECIFY_COLS);
        top->Add(column_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    }
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    // The buttons read like the key-code dialog's.
    FindWindow(wxID_OK)->SetLabel(Text("BtnIDOK", L"OK"));
    FindWindow(wxID_CANCEL)->SetLabel(Text("BtnIDCANCEL", L"Cancel"));
    SetSizerAndFit(top);

    // Each handler takes the event's index, so the dialog's own state follows the user's choice.
    brandChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { SelectBrand(e.GetSelection()); });
    familyList_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { SelectFamily(e.GetSelection()); });
    // A double-click ends the dialog only when it lands on a family. With nothing selected it does
    // nothing.
    familyList_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        if (SelectedFamily() != nullptr) EndModal(wxID_OK);
    });
    // Starts on the first brand, or on no brand when the library lists none.
    SelectBrand(brands_.empty() ? wxNOT_FOUND : 0);
    CentreOnParent();
}

// An out-of-range index, such as wxNOT_FOUND, leaves the list empty, the details blank and OK
// disabled.
void DeviceLibraryDialog::SelectBrand(int index) {
    brandChoice_->SetSelection(index);
    shown_.clear();
    familyList_->Clear();
    if (index >= 0 && index < static_cast<int>(brands_.size())) {
        for (const DeviceFamily& family : library_) {
            if (family.brand != brands_[index]) continue;
            // Stores the family's address inside `library_`. This is valid only while the library
            // is unchanged.
            shown_.push_back(&family);
            familyList_->Append(wxString::FromUTF8(family.name));
        }
    }
    SelectFamily(shown_.empty() ? wxNOT_FOUND : 0);
}

void DeviceLibraryDialog::SelectFamily(int index) {
    familyList_->SetSelection(index);
    const DeviceFamily* family = SelectedFamily();
    wxString details;
    if (family != nullptr) {
        // Joins the phones listed with "||" separators: "X||Y||Z" becomes "X, Y, Z".
        std::string phones = family->targetDevice;
        for (std::size_t at; (at = phones.find("||")) != std::string::npos;)
            phones.replace(at, 2, ", ");
        details = wxString::FromUTF8(phones);  // names the screen size too
    }
    details_->SetLabel(details);
    // The new label is wrapped again to the fixed width. Layout then makes room for its new
    // height.
    details_->Wrap(FromDIP(300));
    // OK follows the selection, so the dialog can end with OK only while a family is chosen.
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(family != nullptr);
    Layout();
}

const DeviceFamily* DeviceLibraryDialog::SelectedFamily() const {
    const int index = familyList_->GetSelection();
    // Maps the list's selection back to `shown_`. No selection (wxNOT_FOUND) gives nullptr.
    return index >= 0 && index < static_cast<int>(shown_.size()) ? shown_[index] : nullptr;
}

DeviceLibraryDialog::Column DeviceLibraryDialog::SelectedColumn() const {
    // Only the second radio item chooses the map-to column.
    return column_ != nullptr && column_->GetSelection() == 1 ? MAPTO_COLUMN : DEVICE_COLUMN;
}

const DeviceFamily* ChooseDeviceFamily(wxWindow* parent, bool askColumn,
                                       DeviceLibraryDialog::Column* column) {
    const DeviceLibrary& library = InstalledDeviceLibrary();
    if (library.empty()) {
        wxMessageBox(Text("LibraryMissing", L"找不到机型库。"), "Error", wxOK | wxICON_ERROR,
                     parent);
        return nullptr;
    }
    DeviceLibraryDialog dialog(parent, library, askColumn);
    // The returned pointer refers to the library, not to the dialog, so it stays usable after the
    // dialog is destroyed. The column is written only when the caller passes somewhere to put it.
    if (dialog.ShowModal() != wxID_OK) return nullptr;
    if (column != nullptr) *column = dialog.SelectedColumn();
    return dialog.SelectedFamily();
}
