// The settings sheet's "Misc2" page: log detail, output folder, renaming,
// notification, window placement and where the settings are kept.
#pragma once

#include "ui/ConfigPage.h"

class PPageMisc2 : public ConfigPage {
public:
    enum {
        ID_CHECK_SUMMARY_ONLY = 1022,
        ID_CHECK_SUBFOLDER = 1023,
        ID_CHECK_NOTIFY = 1028,
        ID_CHECK_SAVE_TO_FILE = 1029,
        ID_CHECK_RENAME_CHINESE = 1030,
        ID_CHECK_ALWAYS_ON_TOP = 1032,
    };

    explicit PPageMisc2(wxWindow* book);

protected:
    void LoadFields(const ConfigRecord& record) override;
    void StoreFields(ConfigRecord& record) const override;
    void RegisterToolTips() override;

private:
    int summaryOnly_ = 0;
    int outputToSubfolder_ = 0;
    int renameChineseNames_ = 0;
    int notifyWhenDone_ = 0;
    int alwaysOnTop_ = 0;
    int saveToFile_ = 0;
};
