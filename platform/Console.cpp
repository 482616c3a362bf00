/*
 * Turns SIGINT and SIGTERM into a flag the program polls, and answers the other console queries on
 * POSIX.
 */
#include "platform/Console.h"

#include <signal.h>
#include <unistd.h>

namespace {
volatile sig_atomic_t interrupted = 0;

// Restoring the default action lets a second signal of the same kind end the program.
void OnInterrupt(int signal) {
    interrupted = 1;
    // The next one ends the program.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
}
}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void UseUtf8Console() {}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool InterruptRequested() { return interrupted != 0; }
