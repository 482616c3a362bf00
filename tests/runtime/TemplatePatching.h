// Writes settings into a copy of a helper canvas template through the
// generated patch table, as the injection does, for the runtime tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "app/ConfigRecord.h"
#include "classpatch/TemplatePatchTable.h"

struct TemplateSettings {
    bool fullScreen = true;
    bool autoScreenSize = false;
    bool keyConversion = true;
    bool platformSize = false;  // resolution mode 2: keep the platform's size
    int screenWidth = 128;
    int screenHeight = 160;
    KeyCodeTable mapFrom = defaultDeviceKeyCodes;
    KeyCodeTable mapTo = defaultMapToKeyCodes;
    std::uint8_t styleMask = 255, faceMask = 255;
    std::uint8_t sizeMedium = 0, sizeSmall = 8, sizeLarge = 16;
};

// The patched copy; empty when the template's length is not the table's.
std::vector<std::uint8_t> PatchTemplate(std::span<const std::uint8_t> templateBytes,
                                        const TemplatePatchTable& table,
                                        const TemplateSettings& settings);
