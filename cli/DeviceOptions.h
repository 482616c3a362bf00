// What the command line's device-library options do: list the families,
// take one family's key codes and screen size for the device, and one
// family's codes (or each game's own, "auto") as the codes games expect.
#pragma once

#include <string>

// Prints every family, one a line. False, after a message, when no library
// is installed.
bool ListDevices();

// The named family's key codes and screen size into the live settings.
// False with a message in `problem` when the library has no such family.
bool ApplyDeviceByName(const std::string& name, std::string& problem);

// The named family's codes as the map-to table, or "auto": each archive's
// own family, found by the conversion. False with a message in `problem`
// when the library has no such family.
bool ApplyGameKeysByName(const std::string& name, std::string& problem);
