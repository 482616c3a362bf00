// Stands in for the user in front of modal dialogs: every dialog a test's
// code shows modally is recorded and answered by the next scripted reply
// (or OK when none is left), without being shown.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

class DialogScript : public wxModalDialogHook {
public:
    struct Shown {
        std::string className;
        std::string message;  // message boxes only
        std::string caption;
        long style = 0;
    };
    using Reply = std::function<int(wxDialog*)>;

    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }

    void Then(Reply reply) { replies_.push_back(std::move(reply)); }
    void ThenAnswer(int id) {
        Then([id](wxDialog*) { return id; });
    }

    const std::vector<Shown>& shown() const { return shown_; }
    std::size_t MessageCount() const {
        std::size_t count = 0;
        for (const Shown& s : shown_) count += s.className == "wxMessageDialog";
        return count;
    }

protected:
    int Enter(wxDialog* dialog) override {
        Shown shown;
        shown.className = wxString(dialog->GetClassInfo()->GetClassName()).utf8_string();
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            shown.className = "wxMessageDialog";
            shown.message = box->GetMessage().utf8_string();
            shown.caption = box->GetCaption().utf8_string();
            shown.style = box->GetMessageDialogStyle();
        }
        shown_.push_back(shown);
        if (replies_.empty()) return wxID_OK;
        Reply reply = std::move(replies_.front());
        replies_.pop_front();
        return reply(dialog);
    }

private:
    std::deque<Reply> replies_;
    std::vector<Shown> shown_;
};
