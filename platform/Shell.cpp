#include "platform/Shell.h"

#include "platform/Process.h"

bool OpenWithDefaultProgram(const std::string& target) {
    ChildProcess child;
    if (!StartProcess({"xdg-open", target}, "", "", child)) return false;
    // xdg-open hands the target over and ends quickly; reap it when it has.
    if (WaitForChild(child, 2000) != WaitStatus::Exited) {
        // Left to finish on its own; it is reparented when we exit.
    }
    CloseChild(child);
    return true;
}
