// The terminal side of the headless front end: whether a stream is a
// terminal, and Ctrl+C turned into a request instead of an end.
#pragma once

#include <string>
#include <vector>

// The program's arguments in UTF-8 (on Windows read again as UTF-16, so that
// names outside the system code page arrive intact).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes a console show the UTF-8 that the program writes (Windows only).
void UseUtf8Console();

// True when standard error is a terminal (progress is shown there).
bool StandardErrorIsTerminal();

// From now on the first Ctrl+C (SIGINT, or SIGTERM) only records a request;
// a second one ends the program as usual.
void CatchInterrupts();
// True once an interrupt was caught.
bool InterruptRequested();
