// The terminal side of the headless front end: whether a stream is a
// terminal, and Ctrl+C turned into a request instead of an end.
#pragma once

// True when standard error is a terminal (progress is shown there).
bool StandardErrorIsTerminal();

// From now on the first Ctrl+C (SIGINT, or SIGTERM) only records a request;
// a second one ends the program as usual.
void CatchInterrupts();
// True once an interrupt was caught.
bool InterruptRequested();
