// The main window's native extras on Windows: the About item of the system
// menu, the big icon drawn in the minimised window and given as its drag
// icon, and the taskbar flash at the end of a run. A window subclass sees the
// messages before wx does.
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <wx/toplevel.h>

#include "ui/NativeWindow.h"

namespace {

// What the subclass of one window knows; deleted with the window.
struct WindowExtras {
    int commandId = 0;
    std::function<void()> onCommand;
    wxIcon icon;
};

constexpr UINT_PTR SUBCLASS_ID = 0x43424c54;  // one subclass per window
// Where a window keeps its extras (mingw's comctl32 lacks GetWindowSubclass).
constexpr const wchar_t* EXTRAS_PROPERTY = L"CobaltrixWindowExtras";

// System commands of the program keep the low four bits free for the
// system's own use, so a command matches on the others.
bool IsProgramCommand(const WindowExtras& extras, WPARAM command) {
    return extras.onCommand && extras.commandId != 0 &&
           (command & 0xFFF0) == static_cast<WPARAM>(extras.commandId & 0xFFF0);
}

void PaintMinimised(HWND hwnd, HICON icon) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    SendMessageW(hwnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = GetSystemMetrics(SM_CXICON);
    const int height = GetSystemMetrics(SM_CYICON);
    DrawIcon(dc, (client.right - client.left - width + 1) / 2,
             (client.bottom - client.top - height + 1) / 2, icon);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK ExtrasProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                            DWORD_PTR data) {
    auto* extras = reinterpret_cast<WindowExtras*>(data);
    switch (message) {
        case WM_SYSCOMMAND:
            if (IsProgramCommand(*extras, wParam)) {
                extras->onCommand();
                return 0;
            }
            break;
        case WM_PAINT:
            if (IsIconic(hwnd) && extras->icon.IsOk()) {
                PaintMinimised(hwnd, static_cast<HICON>(extras->icon.GetHICON()));
                return 0;
            }
            break;
        case WM_QUERYDRAGICON:
            if (extras->icon.IsOk()) return reinterpret_cast<LRESULT>(extras->icon.GetHICON());
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, ExtrasProc, id);
            RemovePropW(hwnd, EXTRAS_PROPERTY);
            delete extras;
            return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The window's extras, subclassing it on first use.
WindowExtras* ExtrasOf(wxTopLevelWindow* window) {
    const HWND hwnd = static_cast<HWND>(window->GetHWND());
    if (HANDLE known = GetPropW(hwnd, EXTRAS_PROPERTY)) return static_cast<WindowExtras*>(known);
    auto* extras = new WindowExtras;
    if (!SetWindowSubclass(hwnd, ExtrasProc, SUBCLASS_ID, reinterpret_cast<DWORD_PTR>(extras))) {
        delete extras;
        return nullptr;
    }
    SetPropW(hwnd, EXTRAS_PROPERTY, extras);
    return extras;
}

}  // namespace

void AddSystemMenuItem(wxTopLevelWindow* window, int commandId, const wxString& text,
                       std::function<void()> onCommand) {
    HMENU menu = GetSystemMenu(static_cast<HWND>(window->GetHWND()), FALSE);
    if (menu == nullptr) return;
    WindowExtras* extras = ExtrasOf(window);
    if (extras == nullptr) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(commandId), text.wc_str());
    extras->commandId = commandId;
    extras->onCommand = std::move(onCommand);
}

void UseIconWhenMinimised(wxTopLevelWindow* window, const wxIcon& icon) {
    if (WindowExtras* extras = ExtrasOf(window)) extras->icon = icon;
}

int RequestAttentionUntilForeground(wxTopLevelWindow* window) {
    // The taskbar button flashes, at the default rate and without a count,
    // until the window comes to the front.
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = static_cast<HWND>(window->GetHWND());
    flash.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
    flash.uCount = 0;
    flash.dwTimeout = 0;
    FlashWindowEx(&flash);
    return 1;
}
