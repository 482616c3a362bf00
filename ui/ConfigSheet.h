// The settings sheet "Cobaltrix Properties": seven pages in a notebook, OK
// and Cancel only. Pages are built with the sheet and die with it.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/propdlg.h>

class ConfigPage;
class wxBookCtrlEvent;

class ConfigSheet : public wxPropertySheetDialog {
public:
    explicit ConfigSheet(wxWindow* parent);

    std::size_t GetPageCount() const { return pages_.size(); }
    ConfigPage* GetPage(std::size_t index) const { return pages_[index]; }
    // Shows page `index`, as clicking its tab does (leaving the current
    // page takes its values first and may be refused).
    bool SelectPage(std::size_t index);
    // The OK button: takes and commits the pages, then ends with OK. Stays
    // open when a value is refused.
    void Confirm();

    // The pages exchange their own data; the sheet never does it for them.
    bool TransferDataToWindow() override { return true; }
    bool TransferDataFromWindow() override { return true; }
    bool Validate() override { return true; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnOk(wxCommandEvent& event);
    void InitialiseSelectedPage();
    // Takes the values of page `index` when it is left; false when one is
    // refused.
    bool LeavePage(int index);

    std::vector<ConfigPage*> pages_;
};
