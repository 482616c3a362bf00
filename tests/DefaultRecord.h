// The settings record a fresh start builds, without the settings store and
// the key presets: the defaults of every field.
#pragma once

#include "app/ConfigRecord.h"

inline ConfigRecord DefaultConfigRecord() {
    ConfigRecord record{};
    WriteDefaultScalars(record);
    record.deviceKeyCodes = defaultDeviceKeyCodes;
    record.mapToKeyCodes = defaultMapToKeyCodes;
    SetConfigText(record.outputFolderName, "Cobaltrix_out/", 14);
    return record;
}
