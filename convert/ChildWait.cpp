#include "convert/ChildWait.h"

#include <utility>

namespace {
MessagePump messagePump;
FlashFunction flashFunction;
}  // namespace

void SetMessagePump(MessagePump pump) { messagePump = std::move(pump); }

void WaitWithMessagePump(ChildProcess& child) {
    while (WaitForChild(child, 100) == WaitStatus::TimedOut) {
        if (messagePump) messagePump();
    }
}

void SetFlashFunction(FlashFunction flash) { flashFunction = std::move(flash); }

int FlashUntilForeground(void* window) {
    if (window == nullptr || !flashFunction) return 0;
    return flashFunction(window);
}
