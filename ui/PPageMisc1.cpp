// The "Misc1" page.
#include "ui/PPageMisc1.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/ConfigRecord.h"
#include "ui/ConfigValidators.h"
#include "ui/UiTextLookup.h"

// Builds three groups: manifest and descriptor checkboxes, the MIDP 1.0 checkbox, and a row with
// the packer radios and the WinRAR location button.
PPageMisc1::PPageMisc1(wxWindow* book) : ConfigPage(book, "Misc1") {
    auto* page = new wxBoxSizer(wxVERTICAL);
    // Each checkbox is created inside its group's static box and bound to an int field. A
    // three-state box also lets the user click into the undetermined state.
    auto addCheck = [this](wxStaticBoxSizer* group, int id, const wchar_t* label, bool threeState,
                           int* field) {
        auto* box = new wxCheckBox(
            group->GetStaticBox(), id, label, wxDefaultPosition, wxDefaultSize,
            threeState ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : wxCHK_2STATE);
        group->Add(box, 0, wxALL, 3);
        Exchange(box, CheckStateValidator(field));
    };

    auto* manifest = new wxStaticBoxSizer(wxVERTICAL, this, L"Manifest与Jad选项");
    // Only the two manifest filters are three-state; the jad and MIDP boxes are plain two-state
    // checkboxes.
    addCheck(manifest, ID_CHECK_ATTR_FILTER, L"过滤Manifest中的属性", true, &attrFilter_);
    addCheck(manifest, ID_CHECK_CHAR_FILTER, L"对Manifest中的属性值进行字符过滤", true,
             &charFilter_);
    addCheck(manifest, ID_CHECK_MAIN_JAD, L"生成主jad文件", false, &mainJad_);
    addCheck(manifest, ID_CHECK_SECOND_JAD, L"生成第二jad文件", false, &secondJad_);
    page->Add(manifest, 0, wxEXPAND | wxALL, 6);

    auto* midp = new wxStaticBoxSizer(wxVERTICAL, this, L"保持MIDP 1.0兼容性");
    addCheck(midp, ID_CHECK_MIDP1, L"禁止Cobaltrix使用MIDP 2.0特性", false, &midp1Mode_);
    page->Add(midp, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* packer = new wxStaticBoxSizer(wxHORIZONTAL, this, L"jar压缩引擎");
    AddRadioGroup(packer->GetStaticBox(), packer,
                  {{ID_RADIO_KZIP, L"KZip (自带)"},
                   {ID_RADIO_7ZIP, L"7Zip (自带)"},
                   {ID_RADIO_WINRAR, "WinRAR"}},
                  &archiverIndex_);
    // The stretch spacer pushes the WinRAR button to the right end of the row, after the three
    // radios.
    packer->AddStretchSpacer();
    auto* winrar = new wxButton(packer->GetStaticBox(), ID_BUTTON_WINRAR, L"WinRAR位置");
    packer->Add(winrar, 0, wxALIGN_CENTRE_VERTICAL | wxALL, 3);
    page->Add(packer, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(page);

    winrar->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnWinrarButton(); });
}

// Copies the record into the fields. The WinRAR path needs extra handling because an empty path
// means none has been chosen.
void PPageMisc1::LoadFields(const ConfigRecord& record) {
    attrFilter_ = record.manifestAttrFilter;
    charFilter_ = record.manifestCharFilter;
    mainJad_ = record.writeMainJad;
    secondJad_ = record.writeSecondJad;
    midp1Mode_ = record.midp1Mode;
    archiverIndex_ = record.archiverKind;
    // When no path is stored, the field holds "winrar.exe" only as the default name for the file
    // dialog. pathChosen_ stays false, so StoreFields does not write that name into the record.
    const std::size_t length = ConfigTextLength(record.winrarPath);
    pathChosen_ = length != 0;
    pathField_ =
        pathChosen_ ? wxString::FromUTF8(record.winrarPath, length) : wxString("winrar.exe");
}

void PPageMisc1::StoreFields(ConfigRecord& record) const {
    record.manifestAttrFilter = attrFilter_;
    record.manifestCharFilter = charFilter_;
    record.writeMainJad = mainJad_;
    record.writeSecondJad = secondJad_;
    record.archiverKind = archiverIndex_;
    record.midp1Mode = midp1Mode_;
    // An unset path is left as the record has it, so committing without using the button never
    // invents a path.
    if (pathChosen_) {
        const wxScopedCharBuffer path = pathField_.utf8_str();
        SetConfigText(record.winrarPath, path.data(), path.length());
    }
}

// The tip is the base text followed by either the path or the "unset" text. FindWindow returns
// null when no child has the id, and then only tipText_ is updated.
void PPageMisc1::SetWinrarTip(const wxString& path) {
    tipText_ = LookUpText("ConfigToolTips", "IDTT_BUTTONWINRAR");
    tipText_ += path.empty() ? LookUpText("ConfigToolTips", "IDS_UNSET") : path;
    if (wxWindow* button = FindWindow(ID_BUTTON_WINRAR)) SetToolTipText(button, tipText_);
}

void PPageMisc1::RegisterToolTips() {
    SetToolTipFromKey(ID_CHECK_ATTR_FILTER, "IDTT_CHECKFILTER");
    SetToolTipFromKey(ID_CHECK_CHAR_FILTER, "IDTT_CHECKFILTERCHAR");
    SetToolTipFromKey(ID_CHECK_MAIN_JAD, "IDTT_CHECKG1STJAD");
    SetToolTipFromKey(ID_CHECK_SECOND_JAD, "IDTT_CHECKG2NDJAD");
    SetToolTipFromKey(ID_CHECK_MIDP1, "IDTT_CHECKDISMIDP2");
    SetToolTipFromKey(ID_RADIO_KZIP, "IDTT_JARCKZIP");
    SetToolTipFromKey(ID_RADIO_7ZIP, "IDTT_JARC7ZIP");
    SetToolTipFromKey(ID_RADIO_WINRAR, "IDTT_JARCWINRAR");
    // At initialisation the path field holds winrarPath exactly when a path is set.
    SetWinrarTip(pathChosen_ ? pathField_ : wxString());
}

// Splits the current path so the dialog opens in its folder with its file name filled in. For the
// default "winrar.exe" the folder is empty, the name is "winrar" and the extension is "exe", which
// gives "winrar.exe" again.
void PPageMisc1::OnWinrarButton() {
    wxString folder, name, extension;
    wxFileName::SplitPath(pathField_, &folder, &name, &extension);
    // Without an extension only the name is used, so no trailing dot is added.
    wxString fileName = extension.empty() ? name : name + "." + extension;
    // WinRAR is a Windows program; elsewhere the packer that takes its
    // command line has no ".exe", so every file may be chosen as well.
    wxFileDialog dialog(this, LookUpText("ConfigToolTips", "IDS_WINRAR_TITLE"), folder, fileName,
                        L"WinRAR Executable (*.exe)|*.exe|所有文件 (*)|*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Cancelling the dialog changes neither the path, the tip nor pathChosen_.
    if (dialog.ShowModal() != wxID_OK) return;
    TakeChosenPath(dialog.GetPath());
}

// Rejects the path before changing anything, so a refused path leaves the earlier choice in place.
bool PPageMisc1::TakeChosenPath(const wxString& path) {
    // The record keeps at most 259 bytes; a longer path would be cut into
    // one that names something else.
    if (path.utf8_str().length() >= CONFIG_TEXT_SIZE) {
        wxMessageBox(wxString::Format(L"路径太长（最多 %d 字节）:\n%s",
                                      static_cast<int>(CONFIG_TEXT_SIZE - 1), path),
                     "Error", wxOK | wxICON_ERROR, this);
        return false;
    }
    // Only an accepted path sets pathChosen_, and from then on StoreFields writes pathField_ into
    // the record.
    pathField_ = path;
    SetWinrarTip(path);
    pathChosen_ = true;
    return true;
}
