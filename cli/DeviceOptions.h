// The command line's device-library options: --list-devices, --device NAME
// and --game-keys NAME|auto.
#pragma once

#include <string>

struct DeviceOptions {
    bool listDevices = false;
    std::string device;    // family for the device table and screen size
    std::string gameKeys;  // family for the map-to table, or "auto"
};

enum class OptionResult { NotMine, Taken, UsageError };

// Takes argv[i] (and its value, advancing i) when it is one of the options.
OptionResult ParseDeviceOption(int argc, char** argv, int& i, DeviceOptions& options);

// Prints every family, one a line. False when no library is installed.
bool ListDevices();

// Applies the named families to the live settings and the game-keys choice
// for this run. False, after a message, when a name is not in the library.
bool ApplyDeviceOptions(const DeviceOptions& options);

// The lines the usage text shows for these options.
extern const char deviceOptionsUsage[];
