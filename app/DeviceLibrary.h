// The library of target phones: one key-code preset per phone family,
// installed with the programs. A family's name is its file's name without
// ".xml"; its preset may also carry the brand and the screen size in a
// <Device Brand=.. ScreenWidth=.. ScreenHeight=..> element, which the plain
// preset readers ignore.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ConfigRecord.h"

struct DeviceFamily {
    std::string name;          // "Nokia_S40": the file's name, what users type
    std::string brand;         // "Nokia"
    std::string targetDevice;  // the preset's TargetDevice text
    KeyCodeTable codes{};      // the codes the family's phones send (0: no key)
    int screenWidth = 0;       // 0 when the file names no size
    int screenHeight = 0;
};

using DeviceLibrary = std::vector<DeviceFamily>;

// Where the programs find the library: "devices/" beside the program, else
// "../share/cobaltrix/devices/" from it (the installed and the build tree
// layout on Linux). Empty when neither exists.
std::string DeviceLibraryFolder();

// One family from a preset's text. False when the text is no usable preset.
bool ParseDeviceFamily(std::string_view name, const std::string& presetText, DeviceFamily& family);

// Every usable "*.xml" of `folder`, ordered by name; unusable files are left out.
DeviceLibrary LoadDeviceLibrary(const std::string& folder);
// The library from DeviceLibraryFolder(), read once per process.
const DeviceLibrary& InstalledDeviceLibrary();

// The family called `name`, letter case ignored; nullptr when there is none.
const DeviceFamily* FindDeviceFamily(const DeviceLibrary& library, std::string_view name);

// "NAME LSOFT=-6 RSOFT=-7 ... CUSTOM6=0 SCREEN=128x128": the keys in the
// preset order, the screen size last (SCREEN=0x0 when unknown).
std::string FormatDeviceFamily(const DeviceFamily& family);

// The family as the target device: its codes become the device table and
// its screen size, when it has one, the target screen size.
void ApplyDeviceFamily(ConfigRecord& record, const DeviceFamily& family);
// The family as the game's own keys: the map-to table takes the keys a
// map-to preset takes (the number keys, * and # stay fixed); a key the
// family has no code for keeps its configured code.
void ApplyGameKeys(ConfigRecord& record, const DeviceFamily& family);
void ApplyGameKeys(KeyCodeTable& mapTo, const DeviceFamily& family);
