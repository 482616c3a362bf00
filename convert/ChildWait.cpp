/*
 * Holds the front end's pump and flash hooks in file-scope functions; the wait runs the pump
 * between child-wait slices, and a hook that is unset is skipped.
 */
#include "convert/ChildWait.h"

#include <utility>

namespace {
MessagePump messagePump;
FlashFunction flashFunction;
}  // namespace

void SetMessagePump(MessagePump pump) { messagePump = std::move(pump); }

void WaitWithMessagePump(ChildProcess& child, const ChildWatch& watch) {
    constexpr int kSliceMs = 100;
    // With a watch, 100 / 5 = 20 ms steps ask it five times per slice; without one, a single 100
    // ms wait fills each slice.
    const int step = watch ? kSliceMs / 5 : kSliceMs;
    for (;;) {
        for (int waited = 0; waited < kSliceMs; waited += step) {
            if (WaitForChild(child, step) != WaitStatus::TimedOut) return;
            if (watch && !watch()) {
                StopChild(child);
                return;
            }
        }
        if (messagePump) messagePump();
    }
}

void SetFlashFunction(FlashFunction flash) { flashFunction = std::move(flash); }

int FlashUntilForeground(void* window) {
    if (window == nullptr || !flashFunction) return 0;
    return flashFunction(window);
}
