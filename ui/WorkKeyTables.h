// The key tables being edited while the settings sheet is open. The KeyCode
// page fills them from the record and commits them; the key-code dialog
// edits only them.
#pragma once

#include "app/ConfigRecord.h"

extern KeyCodeTable workDeviceKeyCodes;
extern KeyCodeTable workMapToKeyCodes;
// "Game keys: auto" while the sheet is open; committed with the tables.
extern bool workGameKeysAuto;
