/*
 * Resolves phone-family names against the installed device library and copies the chosen family's
 * values into the live configuration record; a failed lookup leaves a message that points to
 * --list-devices.
 */
#include "cli/DeviceOptions.h"

#include <cstdio>

#include "app/ConfigRecord.h"
#include "app/DeviceLibrary.h"
#include "app/GameKeysSetting.h"
#include "platform/AnsiText.h"

namespace {

const DeviceFamily* FindFamily(const std::string& name, std::string& problem) {
    const DeviceFamily* family = FindDeviceFamily(InstalledDeviceLibrary(), name);
    if (family == nullptr) problem = "no phone family " + name + " (see --list-devices)";
    return family;
}

}  // namespace

bool ListDevices() {
    const DeviceLibrary& library = InstalledDeviceLibrary();
    // An empty library counts as not installed, and nothing goes to standard output then.
    if (library.empty()) {
        std::fprintf(stderr, "cobaltrix-cli: the device library is missing\n");
        return false;
    }
    for (const DeviceFamily& family : library)
        std::printf("%s\n", FormatDeviceFamily(family).c_str());
    return true;
}

bool ApplyDeviceByName(const std::string& name, std::string& problem) {
    const DeviceFamily* family = FindFamily(name, problem);
    if (family == nullptr) return false;
    ApplyDeviceFamily(configRecord, *family);
    return true;
}

bool ApplyGameKeysByName(const std::string& name, std::string& problem) {
    // "auto" in any letter case only sets the flag and leaves the record's codes as they are; a
    // later named family clears the flag again.
    if (EqualsIgnoreCase(name, "auto")) {
        gameKeysAuto = true;
        return true;
    }
    const DeviceFamily* family = FindFamily(name, problem);
    if (family == nullptr) return false;
    ApplyGameKeys(configRecord, *family);
    gameKeysAuto = false;
    return true;
}
