// The settings sheet's "About" page: the product title, the home-page and
// mail links and the same words as the About box. No settings.
#pragma once

#include "ui/ConfigPage.h"

class wxStaticText;

class PPageAbout : public ConfigPage {
public:
    enum {
        ID_TEXT_HOME_PAGE = 1029,
        ID_TEXT_TITLE = 1030,
        ID_TEXT_DESCRIPTION = 1031,
        ID_TEXT_NOTE = 1032,
        ID_TEXT_WELCOME = 1033,
        ID_TEXT_MAIL = 1035,
    };

    explicit PPageAbout(wxWindow* book);

    bool HasSettings() const override { return false; }

    // The mail link's text as shown, and the address opened on a click.
    static wxString MailLinkText();
    static wxString MailLinkTarget();

    // The mail link's click: the user's mail program with the subject set.
    static void OnMailClicked();

protected:
    void InitialiseControls() override;
};
