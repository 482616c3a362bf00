// The "Font" page.
#include "ui/PPageFont.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/ConfigRecord.h"
#include "app/SettingLimits.h"
#include "ui/ConfigValidators.h"

namespace {

// These controls mean something only while font replacement is on, so UpdateEnabledStates greys
// them out together. The replace check box itself is left out so it can always be switched back
// on.
constexpr int DEPENDENT_IDS[] = {PPageFont::ID_CHECK_MONOSPACE,   PPageFont::ID_CHECK_PROPORTIONAL,
                                 PPageFont::ID_CHECK_BOLD,        PPageFont::ID_CHECK_ITALIC,
                                 PPageFont::ID_CHECK_UNDERLINED,  PPageFont::ID_COMBO_SIZE_SMALL,
                                 PPageFont::ID_COMBO_SIZE_MEDIUM, PPageFont::ID_COMBO_SIZE_LARGE};

}  // namespace

PPageFont::PPageFont(wxWindow* book) : ConfigPage(book, "Font") {
    auto* page = new wxBoxSizer(wxVERTICAL);
    // Every filter check box sits inside its group's static box and takes an equal share of the
    // group's height. It is tied to its int member as soon as it is made.
    auto addCheck = [this](wxStaticBoxSizer* group, int id, const char* label, int* field) {
        auto* box = new wxCheckBox(group->GetStaticBox(), id, label);
        group->Add(box, 1, wxALL, 3);
        Exchange(box, CheckStateValidator(field));
    };

    auto* filters = new wxBoxSizer(wxHORIZONTAL);
    auto* face = new wxStaticBoxSizer(wxVERTICAL, this, "FontFace Filter");
    addCheck(face, ID_CHECK_MONOSPACE, "MONOSPACE", &monospace_);
    addCheck(face, ID_CHECK_PROPORTIONAL, "PROPORTIONAL", &proportional_);
    filters->Add(face, 1, wxEXPAND | wxRIGHT, 6);
    auto* style = new wxStaticBoxSizer(wxVERTICAL, this, "FontStyle Filter");
    addCheck(style, ID_CHECK_BOLD, "BOLD", &bold_);
    addCheck(style, ID_CHECK_ITALIC, "ITALIC", &italic_);
    addCheck(style, ID_CHECK_UNDERLINED, "UNDERLINED", &underlined_);
    filters->Add(style, 1, wxEXPAND);
    page->Add(filters, 0, wxEXPAND | wxALL, 6);

    auto* sizes = new wxStaticBoxSizer(wxVERTICAL, this, "FontSize Override");
    wxStaticBox* sizeBox = sizes->GetStaticBox();
    // The grid has two rows of three. The first three Adds put the size names on the top row as
    // column headings, and the three choices below each offer those same three names. Gaps are 2
    // pixels between rows and 8 between columns.
    auto* grid = new wxFlexGridSizer(2, 3, 2, 8);
    const wxString items[] = {FONT_SIZE_NAMES[0], FONT_SIZE_NAMES[1], FONT_SIZE_NAMES[2]};
    const struct {
        int id;
        int* field;
    } lists[] = {{ID_COMBO_SIZE_SMALL, &sizeSmall_},
                 {ID_COMBO_SIZE_MEDIUM, &sizeMedium_},
                 {ID_COMBO_SIZE_LARGE, &sizeLarge_}};
    for (const wxString& label : items) grid->Add(new wxStaticText(sizeBox, wxID_ANY, label));
    for (const auto& list : lists) {
        auto* choice = new wxChoice(sizeBox, list.id, wxDefaultPosition, wxDefaultSize, 3, items);
        grid->Add(choice, 0, wxEXPAND);
        Exchange(choice, ChoiceIndexValidator(list.field));
    }
    // All three columns grow equally, so the choices share the group's width.
    for (int column = 0; column < 3; ++column) grid->AddGrowableCol(column, 1);
    sizes->Add(grid, 0, wxEXPAND | wxALL, 3);
    page->Add(sizes, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* replace = new wxCheckBox(this, ID_CHECK_FONT_REPLACE, L"进行字体替换");
    Exchange(replace, CheckStateValidator(&fontReplace_));
    page->Add(replace, 0, wxLEFT | wxRIGHT | wxBOTTOM, 9);
    SetSizer(page);

    replace->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnFontReplaceClicked(); });
}

int PPageFont::SizeToIndex(std::int32_t size) { return FontSizeIndex(size); }

// Indices 0 and 1 map straight through. Every other index, 2 but also -1 for a choice with no
// selection, falls to FONT_SIZE_VALUES[2], so the stored size is always one of the three values.
std::int32_t PPageFont::IndexToSize(int index) {
    return FONT_SIZE_VALUES[index == 0 || index == 1 ? index : 2];
}

// Each mask bit becomes a 1 or 0 check state. Each stored size is turned by FontSizeIndex into a
// choice index.
void PPageFont::LoadFields(const ConfigRecord& record) {
    monospace_ = (record.fontFaceMask & FACE_MONOSPACE) != 0;
    proportional_ = (record.fontFaceMask & FACE_PROPORTIONAL) != 0;
    bold_ = (record.fontStyleMask & STYLE_BOLD) != 0;
    italic_ = (record.fontStyleMask & STYLE_ITALIC) != 0;
    underlined_ = (record.fontStyleMask & STYLE_UNDERLINED) != 0;
    sizeSmall_ = SizeToIndex(record.fontSizeSmall);
    sizeMedium_ = SizeToIndex(record.fontSizeMedium);
    sizeLarge_ = SizeToIndex(record.fontSizeLarge);
    fontReplace_ = record.fontReplace;
}

void PPageFont::UpdateEnabledStates() {
    for (int id : DEPENDENT_IDS)
        if (wxWindow* control = FindWindow(id)) control->Enable(fontReplace_ != 0);
}

// UpdateEnabledStates reads fontReplace_, not the check box, so the controls' values are taken
// into the members first.
void PPageFont::OnFontReplaceClicked() {
    TakeValues();
    UpdateEnabledStates();
}

// The masks are rebuilt from scratch as the fixed bits plus one bit for each ticked box. For
// example, only BOLD ticked gives STYLE_FIXED_BITS + STYLE_BOLD. Bits of the loaded mask beyond
// these are not carried over.
void PPageFont::StoreFields(ConfigRecord& record) const {
    record.fontReplace = fontReplace_;
    record.fontFaceMask = FACE_FIXED_BITS + (monospace_ ? FACE_MONOSPACE : 0) +
                          (proportional_ ? FACE_PROPORTIONAL : 0);
    record.fontStyleMask = STYLE_FIXED_BITS + (bold_ ? STYLE_BOLD : 0) +
                           (italic_ ? STYLE_ITALIC : 0) + (underlined_ ? STYLE_UNDERLINED : 0);
    record.fontSizeSmall = IndexToSize(sizeSmall_);
    record.fontSizeMedium = IndexToSize(sizeMedium_);
    record.fontSizeLarge = IndexToSize(sizeLarge_);
}

// Tooltips are shared by kind: both face boxes use one key, the three style boxes another, and the
// three size lists a third.
void PPageFont::RegisterToolTips() {
    SetToolTipFromKey(ID_CHECK_FONT_REPLACE, "IDTT_CHECKGETFONT");
    SetToolTipFromKey(ID_CHECK_MONOSPACE, "IDTT_CHECKGETFONTFACE");
    SetToolTipFromKey(ID_CHECK_PROPORTIONAL, "IDTT_CHECKGETFONTFACE");
    SetToolTipFromKey(ID_CHECK_BOLD, "IDTT_CHECKGETFONTSTYLE");
    SetToolTipFromKey(ID_CHECK_ITALIC, "IDTT_CHECKGETFONTSTYLE");
    SetToolTipFromKey(ID_CHECK_UNDERLINED, "IDTT_CHECKGETFONTSTYLE");
    SetToolTipFromKey(ID_COMBO_SIZE_SMALL, "IDTT_COMBOFONTSIZE");
    SetToolTipFromKey(ID_COMBO_SIZE_MEDIUM, "IDTT_COMBOFONTSIZE");
    SetToolTipFromKey(ID_COMBO_SIZE_LARGE, "IDTT_COMBOFONTSIZE");
}
