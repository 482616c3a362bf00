#include "platform/Shell.h"

#include "platform/Process.h"

bool OpenWithDefaultProgram(const std::string& target) {
    // A short-lived shell starts xdg-open in the background and ends at
    // once, so the viewer is never our child and never left unreaped.
    ChildProcess child;
    if (!StartProcess({"sh", "-c", "xdg-open \"$1\" &", "sh", target}, "", "", child)) return false;
    const bool started = WaitForChild(child, 5000) == WaitStatus::Exited && child.exitCode == 0;
    CloseChild(child);
    return started;
}
