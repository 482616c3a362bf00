// The key-code dialog's six preset buttons: Default, Load Preset and Save
// Preset for each column.
#include <memory>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "app/ProcessState.h"
#include "ui/KeyCodeDialog.h"
#include "ui/UiTextLookup.h"

namespace {

// Implements the preset buttons of both key-code columns. Each handler pulls the edits into
// fields_ through TakeValues first, then fills a column from the built-in defaults or a file.
// Loading goes through ApplyPreset, which gives ApplyPresetToDialog callbacks for errors, yes/no
// prompts and refreshing the edits. Load and Save store the chosen path in presetFilePath, so the
// next file dialog starts from it.
const char* const PRESET_FILTER = "KeyCodes Preset File (*.xml)|*.xml";

// The file dialogs start in the folder of presetFilePath, offering its name.
wxFileDialog* MakePresetFileDialog(wxWindow* parent, const char* titleKey, long style) {
    wxString folder, name, extension;
    wxFileName::SplitPath(wxString::FromUTF8(presetFilePath), &folder, &name, &extension);
    // Reassembles the file part, for example "*" and "xml" into "*.xml". A path with no extension
    // gives the bare name.
    const wxString fileName = extension.empty() ? name : name + "." + extension;
    // The caller owns the returned dialog. Both callers hold it in a unique_ptr.
    return new wxFileDialog(parent, LookUpText("KeyConfig", titleKey), folder, fileName,
                            PRESET_FILTER, style);
}

void ShowPresetError(wxWindow* parent) {
    // The message is always the single word "Error". The caption is the app's display name, or a
    // fixed name when no app object exists.
    wxMessageBox("Error", wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Cobaltrix"),
                 wxOK | wxICON_ERROR, parent);
}

}  // namespace

void KeyCodeDialog::ApplyPreset(int kind, const std::string& text, bool ask) {
    PresetDialogHooks hooks;
    // The hook's message text is not used; every preset error shows the same box.
    hooks.showError = [this](const std::string&) { ShowPresetError(this); };
    hooks.askYesNo = [this](const std::string& prompt) {
        return wxMessageBox(wxString::FromUTF8(prompt),
                            wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Cobaltrix"),
                            wxYES_NO | wxICON_INFORMATION, this) == wxYES;
    };
    // Lets ApplyPresetToDialog refresh the edits after it changes fields_.
    hooks.refreshControls = [this]() { TransferDataToWindow(); };
    ApplyPresetToDialog(kind, text, ask, fields_, hooks);
}

void KeyCodeDialog::OnDefault(int kind) {
    if (!TakeValues()) return;
    const bool device = kind == PRESET_DEVICE_TABLE;
    // The chosen column is reset to the built-in default table and shown at once, so it holds
    // these values even when no default file exists.
    if (device)
        fields_.deviceColumn = PresetColumnFromTable(defaultDeviceKeyCodes);
    else
        fields_.mapToColumn = PresetColumnFromTable(defaultMapToKeyCodes);
    TransferDataToWindow();
    std::string text;
    // A readable default file from the program folder is then applied on top of the built-in
    // defaults, without asking.
    if (ReadPresetText(appFolder + (device ? "KeyDefault.xml" : "KeyDefault_Mapto.xml"), text))
        ApplyPreset(kind, text, false);
}

void KeyCodeDialog::OnLoadPreset(int kind) {
    if (!TakeValues()) return;
    std::unique_ptr<wxFileDialog> dialog(
        MakePresetFileDialog(this, "LoadPresetTitle", wxFD_OPEN | wxFD_FILE_MUST_EXIST));
    // Cancel changes nothing, and presetFilePath is kept.
    if (dialog->ShowModal() != wxID_OK) return;
    LoadPresetFile(kind, dialog->GetPath().utf8_string());
}

void KeyCodeDialog::LoadPresetFile(int kind, const std::string& path) {
    // The path is remembered even when reading fails, so the next file dialog starts at it.
    presetFilePath = path;
    std::string text;
    if (!ReadPresetText(presetFilePath, text)) {
        ShowPresetError(this);
        return;
    }
    // `true` lets ApplyPresetToDialog ask through the yes/no hook before applying.
    ApplyPreset(kind, text, true);
}

void KeyCodeDialog::OnSavePreset(int kind) {
    if (!TakeValues()) return;
    std::unique_ptr<wxFileDialog> dialog(
        MakePresetFileDialog(this, "SavePresetTitle", wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    if (dialog->ShowModal() != wxID_OK) return;
    wxString path = dialog->GetPath();
    // The toolkit does not always add the default extension.
    if (!path.empty() && wxFileName(path).GetExt().empty()) path += ".xml";
    SavePresetFile(kind, path.utf8_string());
}

void KeyCodeDialog::SavePresetFile(int kind, const std::string& path) {
    presetFilePath = path;
    // The file's title names the device: "Phone X.xml" is made for Phone X.
    const std::string title = wxFileName(wxString::FromUTF8(path)).GetName().utf8_string();
    // The column is written as it stands in fields_, which TakeValues has just updated from the
    // edits.
    const PresetColumn& values =
        kind == PRESET_DEVICE_TABLE ? fields_.deviceColumn : fields_.mapToColumn;
    if (!WritePresetFile(presetFilePath, title, values)) ShowPresetError(this);
}
