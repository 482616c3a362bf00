// The "Misc2" page.
#include "ui/PPageMisc2.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/ConfigRecord.h"
#include "ui/ConfigValidators.h"

// Builds one group of six checkboxes from the table below. Each entry pairs a control id with its
// label, its style and the field it is bound to.
PPageMisc2::PPageMisc2(wxWindow* book) : ConfigPage(book, "Misc2") {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, L"其它");
    const struct {
        int id;
        const wchar_t* label;
        bool threeState;
        int* field;
    } boxes[] = {
        {ID_CHECK_SUMMARY_ONLY, L"仅显示摘要", true, &summaryOnly_},
        {ID_CHECK_SUBFOLDER, L"输出到子文件夹: ./Cobaltrix_out", true, &outputToSubfolder_},
        {ID_CHECK_RENAME_CHINESE, L"jar中文文件名自动改名", false, &renameChineseNames_},
        {ID_CHECK_NOTIFY, L"转换结束后提示", false, &notifyWhenDone_},
        {ID_CHECK_ALWAYS_ON_TOP, L"窗口一直置于前方", false, &alwaysOnTop_},
        {ID_CHECK_SAVE_TO_FILE, L"将设置保存到文件而不是注册表", false, &saveToFile_},
    };
    // Each box is created inside the group's static box and bound to its field through a
    // check-state validator.
    for (const auto& entry : boxes) {
        auto* box = new wxCheckBox(
            group->GetStaticBox(), entry.id, entry.label, wxDefaultPosition, wxDefaultSize,
            entry.threeState ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : wxCHK_2STATE);
        group->Add(box, 0, wxALL, 4);
        Exchange(box, CheckStateValidator(entry.field));
    }
    page->Add(group, 0, wxEXPAND | wxALL, 6);
    SetSizer(page);
}

// A plain copy of six record values; StoreFields writes the same six back.
void PPageMisc2::LoadFields(const ConfigRecord& record) {
    summaryOnly_ = record.summaryOnly;
    outputToSubfolder_ = record.outputToSubfolder;
    renameChineseNames_ = record.renameChineseNames;
    notifyWhenDone_ = record.notifyWhenDone;
    alwaysOnTop_ = record.alwaysOnTop;
    saveToFile_ = record.saveToFile;
}

void PPageMisc2::StoreFields(ConfigRecord& record) const {
    record.summaryOnly = summaryOnly_;
    record.outputToSubfolder = outputToSubfolder_;
    record.renameChineseNames = renameChineseNames_;
    record.notifyWhenDone = notifyWhenDone_;
    record.alwaysOnTop = alwaysOnTop_;
    record.saveToFile = saveToFile_;
}

// Tips are matched to controls by id, so this order does not need to follow the layout order.
void PPageMisc2::RegisterToolTips() {
    SetToolTipFromKey(ID_CHECK_SUMMARY_ONLY, "IDTT_CHECKNODETAIL");
    SetToolTipFromKey(ID_CHECK_SUBFOLDER, "IDTT_CHECKSUBDIROUT");
    SetToolTipFromKey(ID_CHECK_ALWAYS_ON_TOP, "IDTT_CHECKALWAYSONTOP");
    SetToolTipFromKey(ID_CHECK_NOTIFY, "IDTT_CHECKNOTIFY");
    SetToolTipFromKey(ID_CHECK_SAVE_TO_FILE, "IDTT_CHECKNOREG");
    SetToolTipFromKey(ID_CHECK_RENAME_CHINESE, "IDTT_CHECKAUTOREN");
}
