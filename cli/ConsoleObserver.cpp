/*
 * Checks for an interrupt on every progress report, even with progress display off, then redraws
 * one standard-error line; ConfirmAbort always accepts the stop.
 */
#include "cli/ConsoleObserver.h"

#include <cstdio>

#include "app/ProcessState.h"
#include "platform/Console.h"

void ConsoleObserver::ShowProgress(int done, int total) {
    if (InterruptRequested()) abortRequested = 1;
    if (!showProgress_) return;
    std::fprintf(stderr, "\r\033[K[%d / %d] %s", done, total, done < total ? current_.c_str() : "");
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

bool ConsoleObserver::ConfirmAbort() {
    std::fprintf(stderr, "\nStopped: the remaining archives are not converted.\n");
    return true;
}
