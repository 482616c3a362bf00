// The main window: its layout, initialisation, closing, the info log on
// Ctrl+click, dragging by a free spot, the About commands and Config.
#include "ui/MainDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "app/Settings.h"
#include "convert/PinyinTable.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "ui/AboutDialog.h"
#include "ui/AppIcons.h"
#include "ui/ConfigCommand.h"
#include "ui/DialogUnits.h"
#include "ui/HyperlinkStatic.h"
#include "ui/LogMargin.h"
#include "ui/LogTextCtrlView.h"
#include "ui/NativeWindow.h"
#include "xml/UiTexts.h"

namespace {

// Builds the fixed-size main window and runs its life cycle: the constructor creates the controls
// and binds events, and OnInitDialog loads texts, sets up the log view and starts a one-shot
// timer. Closing is refused while busyFlag is set. The log view is registered with LogPanel at
// init and unregistered in the destructor if it is still the current view. A left press on a free
// spot drags the window, with mouse capture held between the press and the release, and a
// Ctrl+click also writes and opens the info log.
const wchar_t* const RESOURCE_CAPTION = L"Cobaltrix Makes A Game Incompatible & Crash ;)";
const wchar_t* const CREDIT_LINE = L"[Cobaltrix] by Vellmoors, 2005-2006";

// Looks up a text of the Main section as UTF-8. Callers treat an empty result as no text and keep
// their own label.
wxString MainText(const char* key) {
    return wxString::FromUTF8(UiTexts::Text("Main", key));
}

}  // namespace

MainDialog::MainDialog() : startTimer_(this, ID_START_TIMER) {
    // Settings are read before Create, so the controls and OnInitDialog see them.
    LoadSettings();
    // No resize border and no maximise box: the layout has one size.
    Create(nullptr, wxID_ANY, RESOURCE_CAPTION, wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX);
    SetFont(DialogFont());
    CreateControls();
    // The window accepts files dropped on it; OnDropFiles receives them.
    DragAcceptFiles(true);

    Bind(wxEVT_INIT_DIALOG, &MainDialog::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &MainDialog::OnProcessButton, this, IDC_PROCESS);
    Bind(wxEVT_BUTTON, &MainDialog::OnConfigCommand, this, IDC_CONFIG);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseMain(); }, IDC_EXIT);
    Bind(wxEVT_BUTTON, &MainDialog::OnAboutCommand, this, IDC_ABOUT_BUTTON);
    Bind(wxEVT_MENU, &MainDialog::OnAboutCommand, this, IDM_ABOUTBOX);
    // Bound as a free function, so it needs no window pointer. HyperlinkStatic turns a click on
    // the credit text into this button event.
    Bind(wxEVT_BUTTON, OnHomePageCommand, IDC_CREDIT);
    Bind(wxEVT_CLOSE_WINDOW, &MainDialog::OnCloseEvent, this);
    // The char hook sees keys before the focused control does, which lets Esc be taken during a
    // run.
    Bind(wxEVT_CHAR_HOOK, &MainDialog::OnCharHook, this);
    Bind(wxEVT_DROP_FILES, &MainDialog::OnDropFiles, this);
    Bind(wxEVT_TIMER, &MainDialog::OnStartTimer, this, ID_START_TIMER);
    // These four handlers give the window's free area its caption-like dragging.
    Bind(wxEVT_LEFT_DOWN, &MainDialog::OnClientClick, this);
    Bind(wxEVT_MOTION, &MainDialog::OnDragMotion, this);
    Bind(wxEVT_LEFT_UP, &MainDialog::OnDragEnd, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &MainDialog::OnDragLost, this);
    Bind(wxEVT_CONTEXT_MENU, &MainDialog::OnContextMenu, this);
}

MainDialog::~MainDialog() {
    // Cleared so that a later title change in settings cannot call into this destroyed window.
    settingsTitleChanged = nullptr;
    // Unregisters the view only if LogPanel still points at this window's view, leaving any other
    // view in place.
    if (LogPanel::View() == logView_.get()) LogPanel::SetView(nullptr);
}

void MainDialog::CreateControls() {
    // The layout is laid out in dialog units; 355 by 238 units are converted with the current
    // font.
    SetClientSize(ConvertDialogToPixels(wxSize(355, 238)));
    SetIcons(AppIconBundle());
    // Converts a rectangle in dialog units to pixels for placing each control.
    auto place = [this](int x, int y, int w, int h) { return DialogUnitRect(this, x, y, w, h); };

    wxRect r = place(8, 16, 50, 14);
    processButton_ = new wxButton(this, IDC_PROCESS, "&Process!", r.GetPosition(), r.GetSize());
    processButton_->SetDefault();
    r = place(8, 41, 50, 15);
    configButton_ = new wxButton(this, IDC_CONFIG, "&Config", r.GetPosition(), r.GetSize());
    r = place(8, 66, 50, 14);
    new wxButton(this, IDC_EXIT, "&Exit", r.GetPosition(), r.GetSize());

    r = place(68, 6, 277, 174);
    // Long lines (output paths) wrap, at blanks where they can and inside
    // a path where they must: a sideways scroll bar would stay hidden until
    // the pointer found it.
    log_ = new wxTextCtrl(this, IDC_LOG, wxEmptyString, r.GetPosition(), r.GetSize(),
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_BESTWRAP | wxVSCROLL);

    r = place(18, 106, 30, 30);
    aboutButton_ = new wxBitmapButton(this, IDC_ABOUT_BUTTON, LoadAppIcon(IDR_MAINFRAME),
                                      r.GetPosition(), r.GetSize(), wxBORDER_NONE);
    // The about button is created hidden. Its bitmap is set again in OnInitDialog.
    aboutButton_->Hide();

    r = place(5, 213, 345, 1);
    // The line takes only the width from the rectangle and is always 2 pixels high.
    new wxStaticLine(this, wxID_ANY, r.GetPosition(), wxSize(r.width, 2), wxLI_HORIZONTAL);
    r = place(144, 219, 201, 8);
    new wxStaticText(this, IDC_CREDIT, CREDIT_LINE, r.GetPosition(), r.GetSize(),
                     wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    r = place(67, 197, 278, 6);
    // A range of 1 until a run sets the real count.
    progress_ = new wxGauge(this, IDC_PROGRESS, 1, r.GetPosition(), r.GetSize(),
                            wxGA_HORIZONTAL | wxGA_SMOOTH);
    r = place(15, 196, 47, 10);
    counter_ = new wxStaticText(this, IDC_COUNTER, "0 / 0", r.GetPosition(), r.GetSize(),
                                wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    r = place(68, 184, 276, 8);
    currentFile_ = new wxStaticText(this, IDC_CURRENT_FILE, wxEmptyString, r.GetPosition(),
                                    r.GetSize(), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
}

void MainDialog::OnInitDialog(wxInitDialogEvent& event) {
    // Skip lets the toolkit run its own initialisation, such as transferring validator data, after
    // this handler.
    event.Skip();  // the toolkit's own initialisation
    baseTitle = RESOURCE_CAPTION;
    // The MIDP1 suffix shows in the title only while the mode is on. The callback below keeps the
    // title current when settings change.
    SetTitleSuffix(configRecord.midp1Mode != 0 ? midp1TitleSuffix : "");
    settingsTitleChanged = [this](const std::string& suffix) { SetTitleSuffix(suffix); };

    // A failed load is reported with a fixed text. The lookups below then come back empty and the
    // English labels stay.
    if (!UiTexts::Load()) wxMessageBox(languageLoadErrorText, appName, wxOK | wxICON_ERROR, this);
    LoadPinyinTable();

    // The About item joins the system menu where the system lets it (not on
    // GTK); the context menu of the window's free area has it everywhere.
    const wxString aboutText = MainText("AboutBox");
    if (!aboutText.empty())
        AddSystemMenuItem(this, IDM_ABOUTBOX, aboutText, [this] {
            wxCommandEvent command;
            OnAboutCommand(command);
        });

    UseIconWhenMinimised(this, LoadAppIcon(IDR_MAINFRAME));
    // The bitmap is loaded again here, after the constructor, for the hidden about button.
    aboutButton_->SetBitmap(LoadAppIcon(IDR_MAINFRAME));

    // The margin is set before the view is attached and anything is written, so every line, the
    // first included, keeps its distance from the border.
    SetLogLeftMargin(log_, LOG_LEFT_MARGIN);
    logView_ = std::make_unique<LogTextCtrlView>(log_, LOG_TEXT_LIMIT);
    // From here on, LogPanel writes go to this window's log.
    LogPanel::SetView(logView_.get());

    const struct {
        const char* key;
        wxWindow* button;
    } buttons[] = {{"BtnProcessing", processButton_},
                   {"BtnConfig", configButton_},
                   {"BtnExit", FindWindow(IDC_EXIT)}};
    for (const auto& b : buttons) {
        const wxString text = MainText(b.key);
        if (!text.empty()) b.button->SetLabel(text);
    }

    // Resets the count of characters shown before the welcome text is written.
    logShownChars = 0;
    LogPanel::Append("Hello...\r\n\r\n", false);
    LogPanel::Append("Welcome to use ", false);
    LogPanel::Append(versionText, false);
    LogPanel::Append(" \r\n", false);
    LogPanel::Append("您可以马上开始转换，但建议使用前先点击\"设置\"针对您的手机修改相关的配置\r\n",
                     false);
    LogPanel::Append(
        "注意：不会覆盖源文件，转换后的文件名以\"_new\"为后缀。暂时不提供还原功能！\r\n", true);

    // The credit line becomes a link only after the texts are loaded and the log is set up.
    HyperlinkStatic::Attach(this, IDC_CREDIT);

    // Always-on-top comes from the saved configuration and is added to the existing style flags.
    if (configRecord.alwaysOnTop != 0) SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);

    // Fires once after 1 ms, so OnStartTimer runs only after this handler has returned and the
    // window is up.
    startTimer_.StartOnce(1);
}

void MainDialog::SetTitleSuffix(const std::string& suffix) {
    SetTitle(baseTitle + wxString::FromUTF8(suffix));
}

void MainDialog::OnCloseMain() {
    // While a run is busy, closing only shows a message and the window stays.
    if (busyFlag != 0) {
        wxMessageBox(MainText("IAmBusy"), appName, wxOK, this);
        return;
    }
    RemoveWorkFolderIfUnused();
    // A modal main window ends its modal loop. Otherwise it is hidden rather than destroyed.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void MainDialog::OnCloseEvent(wxCloseEvent& event) {
    // Vetoing tells the toolkit the close was refused. OnCloseMain then shows the busy message, or
    // closes the window when idle.
    if (busyFlag != 0 && event.CanVeto()) event.Veto();
    OnCloseMain();
}

void MainDialog::OnCharHook(wxKeyEvent& event) {
    // During a run Esc asks for an abort instead of closing the window.
    if (busyFlag != 0 && event.GetKeyCode() == WXK_ESCAPE) {
        // The key is not skipped, so the dialog's own Esc handling does not close the window
        // during a run.
        abortRequested = 1;
        return;
    }
    event.Skip();
}

std::string MainDialog::WriteInfoLog() {
    // The work folder is created before the path into it is built.
    CreateWorkFolder();
    const std::string path = WorkFolder + infoLogFileName;
    // The log keeps CR LF line ends; written as bytes they stay single.
    const std::string text = overflowLog + (logView_ ? logView_->GetText() : std::string());
    // An empty path tells the caller the file was not written.
    if (!WriteWholeFile(path, text.data(), text.size())) return {};
    return path;
}

void MainDialog::OnClientClick(wxMouseEvent& event) {
    if (event.ControlDown()) {
        const std::string path = WriteInfoLog();
        if (!path.empty()) OpenWithDefaultProgram(path);
    }
    // Skip passes the press on to the toolkit before the drag starts.
    event.Skip();
    // Any free spot of the window drags it, like its caption.
    dragOffset_ = ClientToScreen(event.GetPosition()) - GetPosition();
    if (!HasCapture()) CaptureMouse();
}

void MainDialog::OnDragMotion(wxMouseEvent& event) {
    event.Skip();
    // Moves only while this window holds the capture and the button is still down.
    if (HasCapture() && event.LeftIsDown()) Move(ClientToScreen(event.GetPosition()) - dragOffset_);
}

void MainDialog::OnDragEnd(wxMouseEvent& event) {
    event.Skip();
    if (HasCapture()) ReleaseMouse();
}

// An empty handler is still needed: wxWidgets expects a window that captures the mouse to handle
// capture loss. Once capture is lost, HasCapture is false, so motion stops dragging.
void MainDialog::OnDragLost(wxMouseCaptureLostEvent&) {}

void MainDialog::OnContextMenu(wxContextMenuEvent& event) {
    const wxString text = MainText("AboutBox");
    // Without an About text, no menu appears.
    if (text.empty()) return;
    wxMenu menu;
    menu.Append(IDM_ABOUTBOX, text);
    // Picking the item sends a menu event with IDM_ABOUTBOX, which the menu binding sends to
    // OnAboutCommand.
    PopupMenu(&menu);
}

void MainDialog::OnAboutCommand(wxCommandEvent&) {
    AboutDialog about(this);
    // The About dialog is modal and lives on the stack, so it is gone once ShowModal returns.
    about.ShowModal();
}

void MainDialog::OnConfigCommand(wxCommandEvent&) {
    RunConfigCommand(this);
}
