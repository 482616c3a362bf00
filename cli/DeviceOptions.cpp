#include "cli/DeviceOptions.h"

#include <cstdio>

#include "app/ConfigRecord.h"
#include "app/GameKeysSetting.h"
#include "convert/TextHelpers.h"
#include "xml/DeviceLibrary.h"

const char deviceOptionsUsage[] =
    "  --list-devices   list the phone families of the device library\n"
    "  --device NAME    take the key codes and screen size of phone family NAME\n"
    "  --game-keys NAME take family NAME's codes as the ones the games expect;\n"
    "                   auto finds each game's own family\n";

namespace {

const DeviceFamily* FindOrComplain(const std::string& name) {
    const DeviceFamily* family = FindDeviceFamily(InstalledDeviceLibrary(), name);
    if (family == nullptr) {
        std::fprintf(stderr, "cobaltrix-cli: no phone family %s (see --list-devices)\n",
                     name.c_str());
    }
    return family;
}

}  // namespace

OptionResult ParseDeviceOption(int argc, char** argv, int& i, DeviceOptions& options) {
    const std::string arg = argv[i];
    if (arg == "--list-devices") {
        options.listDevices = true;
        return OptionResult::Taken;
    }
    if (arg != "--device" && arg != "--game-keys") return OptionResult::NotMine;
    if (i + 1 >= argc) {
        std::fprintf(stderr, "cobaltrix-cli: %s needs a phone family\n", arg.c_str());
        return OptionResult::UsageError;
    }
    (arg == "--device" ? options.device : options.gameKeys) = argv[++i];
    return OptionResult::Taken;
}

bool ListDevices() {
    const DeviceLibrary& library = InstalledDeviceLibrary();
    if (library.empty()) {
        std::fprintf(stderr, "cobaltrix-cli: the device library is missing\n");
        return false;
    }
    for (const DeviceFamily& family : library)
        std::printf("%s\n", FormatDeviceFamily(family).c_str());
    return true;
}

bool ApplyDeviceOptions(const DeviceOptions& options) {
    if (!options.device.empty()) {
        const DeviceFamily* family = FindOrComplain(options.device);
        if (family == nullptr) return false;
        ApplyDeviceFamily(configRecord, *family);
    }
    if (EqualsIgnoreCase(options.gameKeys, "auto")) {
        gameKeysAuto = true;
    } else if (!options.gameKeys.empty()) {
        const DeviceFamily* family = FindOrComplain(options.gameKeys);
        if (family == nullptr) return false;
        ApplyGameKeys(configRecord, *family);
        gameKeysAuto = false;
    }
    return true;
}
