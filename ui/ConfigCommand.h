// The main window's Config command: the settings sheet, then saving and the
// window's topmost state.
#pragma once

class wxWindow;

// Shows the settings sheet modally over `mainWindow`. On OK the live record
// is saved; either way the window's topmost state is set again from
// alwaysOnTop, without moving or resizing it.
void RunConfigCommand(wxWindow* mainWindow);
