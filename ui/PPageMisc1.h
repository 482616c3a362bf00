// The settings sheet's "Misc1" page: manifest filters, the descriptors to
// write, MIDP 1.0 mode, the packer and WinRAR's location.
#pragma once

#include "ui/ConfigPage.h"

class PPageMisc1 : public ConfigPage {
public:
    enum {
        ID_CHECK_ATTR_FILTER = 1024,
        ID_CHECK_MAIN_JAD = 1031,
        ID_CHECK_SECOND_JAD = 1034,
        ID_CHECK_CHAR_FILTER = 1036,
        ID_CHECK_MIDP1 = 1038,
        ID_BUTTON_WINRAR = 1042,
        ID_RADIO_KZIP = 1072,
        ID_RADIO_7ZIP = 1073,
        ID_RADIO_WINRAR = 1074,
    };

    explicit PPageMisc1(wxWindow* book);

    // The WinRAR button: a file dialog for the program; on OK the path is
    // kept for the commit and shown in the button's tip.
    void OnWinrarButton();
    // What the button does with a path chosen in its file dialog. False
    // (with a message) when the path does not fit the record.
    bool TakeChosenPath(const wxString& path);

    const wxString& GetPathField() const { return pathField_; }
    bool IsPathChosen() const { return pathChosen_; }

protected:
    void LoadFields(const ConfigRecord& record) override;
    void StoreFields(ConfigRecord& record) const override;
    void RegisterToolTips() override;

private:
    void SetWinrarTip(const wxString& path);

    int attrFilter_ = 0;
    int charFilter_ = 0;
    int mainJad_ = 0;
    int secondJad_ = 0;
    int midp1Mode_ = 0;
    int archiverIndex_ = 0;
    wxString pathField_;
    bool pathChosen_ = false;
};
