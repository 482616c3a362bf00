// The "Filter" page.
#include "ui/PPageFilter.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/ConfigRecord.h"
#include "app/SettingLimits.h"
#include "ui/ConfigValidators.h"

// Both groups' controls are created as children of their static box rather than of the page. Each
// one is then tied by Exchange to the member its validator reads and writes, so the page's code
// never reads its controls directly.
PPageFilter::PPageFilter(wxWindow* book) : ConfigPage(book, "Filter") {
    auto* page = new wxBoxSizer(wxVERTICAL);

    auto* size = new wxStaticBoxSizer(wxVERTICAL, this, L"jar大小警告");
    wxStaticBox* sizeBox = size->GetStaticBox();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(sizeBox, wxID_ANY, L"jar文件最大长度(字节数)"), 0,
             wxALIGN_CENTRE_VERTICAL | wxRIGHT, 8);
    // The edit's width is 110 device-independent pixels, converted through the box. Its height
    // stays the default.
    auto* edit = new wxTextCtrl(sizeBox, ID_EDIT_MAX_SIZE, wxString(), wxDefaultPosition,
                                wxSize(sizeBox->FromDIP(110), -1), wxTE_CENTRE);
    row->Add(edit, 0, wxALIGN_CENTRE_VERTICAL);
    size->Add(row, 0, wxEXPAND | wxALL, 3);
    auto* abandon = new wxCheckBox(sizeBox, ID_CHECK_ABANDON_OVERSIZE, L"超过此大小时放弃处理");
    size->Add(abandon, 0, wxALL, 3);
    page->Add(size, 0, wxEXPAND | wxALL, 6);

    auto* games = new wxStaticBoxSizer(wxVERTICAL, this, L"过滤处理后的游戏");
    wxStaticBox* gamesBox = games->GetStaticBox();
    auto* nonAdaptive = new wxCheckBox(gamesBox, ID_CHECK_SKIP_NON_ADAPTIVE, L"全屏偏执狂模式");
    auto* extended = new wxCheckBox(gamesBox, ID_CHECK_SKIP_EXTENDED_NOKIA,
                                    L"我的机器跑不动扩充的增强版Nokia API兼容包");
    games->Add(nonAdaptive, 0, wxALL, 3);
    games->Add(extended, 0, wxALL, 3);
    page->Add(games, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(page);

    // The size edit is checked against MAX_JAR_SIZE_RANGE. The three check boxes hold their state
    // as ints, the same members that LoadFields and StoreFields copy.
    Exchange(edit, NumberValidator(&maxJarSize_, false, true, MAX_JAR_SIZE_RANGE));
    Exchange(abandon, CheckStateValidator(&abandonOversize_));
    Exchange(nonAdaptive, CheckStateValidator(&skipNonAdaptive_));
    Exchange(extended, CheckStateValidator(&skipExtendedNokia_));
}

// Copies the four settings into the members unchanged. StoreFields below is its exact reverse,
// field for field.
void PPageFilter::LoadFields(const ConfigRecord& record) {
    maxJarSize_ = record.maxJarSize;
    abandonOversize_ = record.abandonOversizeJar;
    skipNonAdaptive_ = record.skipNonAdaptiveGames;
    skipExtendedNokia_ = record.skipExtendedNokiaApiGames;
}

void PPageFilter::StoreFields(ConfigRecord& record) const {
    record.maxJarSize = maxJarSize_;
    record.abandonOversizeJar = abandonOversize_;
    record.skipNonAdaptiveGames = skipNonAdaptive_;
    record.skipExtendedNokiaApiGames = skipExtendedNokia_;
}

// Each control gets its own tooltip, looked up by the given key.
void PPageFilter::RegisterToolTips() {
    SetToolTipFromKey(ID_EDIT_MAX_SIZE, "IDTT_EDITMAXLENGTH");
    SetToolTipFromKey(ID_CHECK_ABANDON_OVERSIZE, "IDTT_CHECKEXCEED");
    SetToolTipFromKey(ID_CHECK_SKIP_NON_ADAPTIVE, "IDTT_CHECKNAR");
    SetToolTipFromKey(ID_CHECK_SKIP_EXTENDED_NOKIA, "IDTT_CHECKNNX");
}
