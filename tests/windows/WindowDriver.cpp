// Drives the desktop program's windows from outside, as a user would, for the
// window tests under wine. Windows are named by the start of their title.
//   window-driver wait TITLE [SECONDS]      prints the window's "X Y W H"
//   window-driver gone TITLE [SECONDS]      until no such window is shown
//   window-driver click TITLE ID            clicks the button with that id
//   window-driver text TITLE ID             prints the text of the control with that id
//   window-driver page TITLE INDEX          selects a page of the tab control
//   window-driver syscommand TITLE COMMAND  as chosen from the system menu
//   window-driver sysmenu TITLE             opens the system menu
//   window-driver menu [SECONDS]            until a pop-up menu is open
//   window-driver keys KEY...               types keys: up, down, return, escape
//   window-driver close TITLE               as the close box does
//   window-driver list [TITLE]              the titles of all shown windows, or
//                                           id, class and text of the window's controls
// Exit status 0 on success, 1 when the window or control is not there, 2 for
// a usage error.
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring Widen(const char* text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
    wide.resize(wide.size() - 1);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(narrow.size() - 1);
    return narrow;
}

std::wstring TitleOf(HWND window) {
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    return title;
}

std::vector<HWND> ShownWindows() {
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM found) -> BOOL {
            if (IsWindowVisible(window))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND FindShown(const std::wstring& titleStart) {
    for (HWND window : ShownWindows())
        if (TitleOf(window).rfind(titleStart, 0) == 0) return window;
    return nullptr;
}

// Waits up to `seconds` for a shown window whose title starts so.
HWND WaitFor(const std::wstring& titleStart, double seconds) {
    for (int tenth = 0;; ++tenth) {
        if (HWND window = FindShown(titleStart)) return window;
        if (tenth >= seconds * 10) return nullptr;
        Sleep(100);
    }
}

struct Search {
    int id;
    const wchar_t* className;
    HWND found;
};

// The first descendant with that control id, or of that window class.
HWND FindDescendant(HWND window, int id, const wchar_t* className) {
    Search search{id, className, nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if ((s->className != nullptr && lstrcmpiW(name, s->className) == 0) ||
                (s->className == nullptr && GetDlgCtrlID(child) == s->id)) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

WORD KeyCode(const std::string& name) {
    if (name == "up") return VK_UP;
    if (name == "down") return VK_DOWN;
    if (name == "return") return VK_RETURN;
    if (name == "escape") return VK_ESCAPE;
    return 0;
}

int Fail(const char* what, const char* title) {
    std::fprintf(stderr, "window-driver: %s: %s\n", what, title);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "list" && argc == 2) {
        for (HWND window : ShownWindows()) std::printf("%s\n", Narrow(TitleOf(window)).c_str());
        return 0;
    }
    if (command == "menu") {
        // Waits for an open pop-up menu (the system's menu window class).
        const double limit = argc > 2 ? std::atof(argv[2]) : 10;
        for (int tenth = 0;; ++tenth) {
            for (HWND window : ShownWindows()) {
                wchar_t name[16] = {};
                GetClassNameW(window, name, 16);
                if (lstrcmpW(name, L"#32768") == 0) return 0;
            }
            if (tenth >= limit * 10) return Fail("no open menu", "");
            Sleep(100);
        }
    }
    if (command == "keys") {
        for (int i = 2; i < argc; ++i) {
            const WORD key = KeyCode(argv[i]);
            if (key == 0) return 2;
            INPUT input[2] = {};
            input[0].type = input[1].type = INPUT_KEYBOARD;
            input[0].ki.wVk = input[1].ki.wVk = key;
            input[1].ki.dwFlags = KEYEVENTF_KEYUP;
            SendInput(2, input, sizeof(INPUT));
            Sleep(200);
        }
        return 0;
    }
    if (argc < 3) return 2;
    const std::wstring title = Widen(argv[2]);
    const double seconds = argc > 3 ? std::atof(argv[3]) : 0;

    if (command == "wait") {
        HWND window = WaitFor(title, argc > 3 ? seconds : 30);
        if (window == nullptr) return Fail("no window", argv[2]);
        RECT r;
        GetWindowRect(window, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (command == "gone") {
        for (int tenth = 0; FindShown(title) != nullptr; ++tenth) {
            if (tenth >= (argc > 3 ? seconds : 30) * 10) return Fail("still shown", argv[2]);
            Sleep(100);
        }
        return 0;
    }

    HWND window = FindShown(title);
    if (window == nullptr) return Fail("no window", argv[2]);
    if (command == "list") {
        EnumChildWindows(
            window,
            [](HWND child, LPARAM) -> BOOL {
                wchar_t name[64] = {};
                GetClassNameW(child, name, 64);
                std::printf("%d %s \"%s\"\n", GetDlgCtrlID(child), Narrow(name).c_str(),
                            Narrow(TitleOf(child)).c_str());
                return TRUE;
            },
            0);
        return 0;
    }
    if (command == "close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    if (command == "sysmenu") {
        // As Alt+Space does: the window's own keyboard menu loop opens it.
        SetForegroundWindow(window);
        PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ');
        return 0;
    }
    if (argc < 4) return 2;
    const int number = std::atoi(argv[3]);
    if (command == "syscommand") {
        PostMessageW(window, WM_SYSCOMMAND, static_cast<WPARAM>(number), 0);
        return 0;
    }
    if (command == "text") {
        HWND control = FindDescendant(window, number, nullptr);
        if (control == nullptr) return Fail("no control with that id in", argv[2]);
        // Asked of the control itself: its text lives in its own process.
        const LRESULT length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(
            SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
        const std::string utf8 = Narrow(text);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        return 0;
    }
    if (command == "click") {
        HWND button = FindDescendant(window, number, nullptr);
        if (button == nullptr) return Fail("no control with that id in", argv[2]);
        // Posted: the click may open a modal window, which would hold a sent
        // message until it closes.
        PostMessageW(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (command == "page") {
        // wx gives the system's tab control a class name of its own.
        HWND tabs = FindDescendant(window, 0, WC_TABCONTROLW);
        if (tabs == nullptr) tabs = FindDescendant(window, 0, L"_wx_SysTabCtl32");
        if (tabs == nullptr) return Fail("no tab control in", argv[2]);
        // Moving the focus of a tab control without button style selects the
        // tab and notifies the owner, as a click on it does.
        SendMessageW(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(number), 0);
        if (SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != number)
            return Fail("page not selected", argv[3]);
        return 0;
    }
    return 2;
}
