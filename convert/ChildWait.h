// Waiting for a child process while the window stays responsive.
#pragma once

#include <functional>

#include "platform/Process.h"

// Handles at most one pending window event; set by the front end. The GUI
// maps Esc to abortRequested here, the command line turns SIGINT into it.
using MessagePump = std::function<void()>;
void SetMessagePump(MessagePump pump);

// Asked while a child runs; returning false stops the child.
using ChildWatch = std::function<bool()>;

// Waits for `child` in 100 ms slices, calling the pump between slices, and
// returns once the child has ended or the wait failed. A `watch` is asked
// five times a slice, so that a tool filling the disk is caught early; the
// child is stopped when it says so.
void WaitWithMessagePump(ChildProcess& child, const ChildWatch& watch = {});

// Draws the user's attention to `window` until it comes to the front;
// returns 1 when it did, 0 when this is not available (no window, no GUI).
using FlashFunction = std::function<int(void* window)>;
void SetFlashFunction(FlashFunction flash);
int FlashUntilForeground(void* window);
