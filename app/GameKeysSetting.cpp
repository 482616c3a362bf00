#include "app/GameKeysSetting.h"

#include <cstdint>

#include "platform/SettingsStore.h"

namespace {
// A key of its own: saving the record to "Cobaltrix.cfg" deletes the
// record's key, and this choice must survive that.
constexpr const char* kKey = "Software\\VellmoorsCobaltrixGameKeys";
constexpr const char* kValue = "Auto";
}  // namespace

bool gameKeysAuto = false;

void LoadGameKeysSetting() {
    std::int32_t stored = 0;
    gameKeysAuto = ReadUserBinaryValue(kKey, kValue, &stored, sizeof stored) && stored != 0;
}

bool SaveGameKeysSetting() {
    const std::int32_t value = gameKeysAuto ? 1 : 0;
    return WriteUserBinaryValue(kKey, kValue, &value, sizeof value);
}
