// The working key tables of the settings sheet.
#include "ui/WorkKeyTables.h"

KeyCodeTable workDeviceKeyCodes{};
KeyCodeTable workMapToKeyCodes{};
bool workGameKeysAuto = false;
