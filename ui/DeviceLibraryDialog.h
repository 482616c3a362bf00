// Choosing a phone family from the device library: the brand, then the
// family, with the phones and the screen size it stands for. The key-code
// dialog also asks which column the family's codes go to.
#pragma once

#include <wx/dialog.h>

#include "app/DeviceLibrary.h"

class wxChoice;
class wxListBox;
class wxRadioBox;
class wxStaticText;

class DeviceLibraryDialog : public wxDialog {
public:
    enum {
        ID_CHOICE_BRAND = 1100,
        ID_LIST_FAMILY = 1101,
        ID_TEXT_DETAILS = 1102,
        ID_RADIO_COLUMN = 1103,
    };
    enum Column { DEVICE_COLUMN = 0, MAPTO_COLUMN = 1 };

    // `askColumn`: show the choice between the device and the map-to column.
    DeviceLibraryDialog(wxWindow* parent, const DeviceLibrary& library, bool askColumn);

    // The family selected when the dialog ended with OK; nullptr otherwise.
    const DeviceFamily* SelectedFamily() const;
    Column SelectedColumn() const;

    // The brand and family lists, as their handlers run them.
    void SelectBrand(int index);
    void SelectFamily(int index);

private:
    const DeviceLibrary& library_;
    std::vector<std::string> brands_;
    std::vector<const DeviceFamily*> shown_;  // families of the selected brand
    wxChoice* brandChoice_ = nullptr;
    wxListBox* familyList_ = nullptr;
    wxStaticText* details_ = nullptr;
    wxRadioBox* column_ = nullptr;
};

// Shows the dialog; the chosen family, or nullptr after Cancel. Tells the
// user when no library is installed.
const DeviceFamily* ChooseDeviceFamily(wxWindow* parent, bool askColumn,
                                       DeviceLibraryDialog::Column* column);
