// Opening a file, a web address or a mail address with the desktop's
// default program.
#pragma once

#include <string>

// Starts xdg-open for `target` and does not wait for it. False when it
// could not be started.
bool OpenWithDefaultProgram(const std::string& target);
