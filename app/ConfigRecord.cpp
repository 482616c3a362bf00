// The live settings record and its defaults.
#include "app/ConfigRecord.h"

#include <cstring>
#include <type_traits>

// The record is copied and stored as raw bytes, so these checks stop the build when a field is
// added, resized or moved. A shifted offset would make every stored record load into the wrong
// fields. Standard layout is what gives offsetof a meaning here, and trivial copyability is what
// lets GetConfigRecord and SetConfigRecord use memcpy.
static_assert(std::is_standard_layout_v<ConfigRecord>);
static_assert(std::is_trivially_copyable_v<ConfigRecord>);
static_assert(sizeof(ConfigRecord) == CONFIG_RECORD_SIZE);
static_assert(offsetof(ConfigRecord, screenWidth) == 0x000);
static_assert(offsetof(ConfigRecord, screenHeight) == 0x004);
static_assert(offsetof(ConfigRecord, keyConvEnabled) == 0x008);
static_assert(offsetof(ConfigRecord, fullScreenMode) == 0x00C);
static_assert(offsetof(ConfigRecord, resolutionMode) == 0x00E);
static_assert(offsetof(ConfigRecord, okKeyMode) == 0x010);
// The two named bytes fill the gap after okKeyMode, so the 4-byte summaryOnly starts at 0x014 and
// the gap's contents travel with the record.
static_assert(offsetof(ConfigRecord, padding) == 0x012);
static_assert(offsetof(ConfigRecord, summaryOnly) == 0x014);
static_assert(offsetof(ConfigRecord, outputToSubfolder) == 0x018);
static_assert(offsetof(ConfigRecord, alwaysOnTop) == 0x01C);
static_assert(offsetof(ConfigRecord, manifestAttrFilter) == 0x020);
static_assert(offsetof(ConfigRecord, manifestCharFilter) == 0x024);
static_assert(offsetof(ConfigRecord, outputFolderName) == 0x028);
static_assert(offsetof(ConfigRecord, winrarPath) == 0x12C);
static_assert(offsetof(ConfigRecord, reserved1) == 0x230);
static_assert(offsetof(ConfigRecord, deviceKeyCodes) == 0x268);
static_assert(offsetof(ConfigRecord, mapToKeyCodes) == 0x2CC);
static_assert(offsetof(ConfigRecord, presetWidths) == 0x330);
static_assert(offsetof(ConfigRecord, presetHeights) == 0x340);
static_assert(offsetof(ConfigRecord, reserved2) == 0x350);
static_assert(offsetof(ConfigRecord, fontReplace) == 0x36C);
static_assert(offsetof(ConfigRecord, fontFaceMask) == 0x370);
static_assert(offsetof(ConfigRecord, fontStyleMask) == 0x374);
static_assert(offsetof(ConfigRecord, fontSizeSmall) == 0x378);
static_assert(offsetof(ConfigRecord, fontSizeMedium) == 0x37C);
static_assert(offsetof(ConfigRecord, fontSizeLarge) == 0x380);
static_assert(offsetof(ConfigRecord, maxJarSize) == 0x384);
static_assert(offsetof(ConfigRecord, abandonOversizeJar) == 0x388);
static_assert(offsetof(ConfigRecord, skipNonAdaptiveGames) == 0x38C);
static_assert(offsetof(ConfigRecord, skipExtendedNokiaApiGames) == 0x390);
static_assert(offsetof(ConfigRecord, notifyWhenDone) == 0x394);
static_assert(offsetof(ConfigRecord, saveToFile) == 0x398);
static_assert(offsetof(ConfigRecord, renameChineseNames) == 0x39C);
static_assert(offsetof(ConfigRecord, writeMainJad) == 0x3A0);
static_assert(offsetof(ConfigRecord, writeSecondJad) == 0x3A4);
static_assert(offsetof(ConfigRecord, reserved3) == 0x3A8);
static_assert(offsetof(ConfigRecord, archiverKind) == 0x3AC);
static_assert(offsetof(ConfigRecord, midp1Mode) == 0x3B0);

// Value-initialised, so every byte starts at zero, padding and reserved areas included, until
// defaults or a stored record are copied in.
ConfigRecord configRecord{};

// Copies sizeof(ConfigRecord) bytes, 948 by the assert above. The caller gets a snapshot that
// later changes to the live record do not reach.
void GetConfigRecord(ConfigRecord& out) { std::memcpy(&out, &configRecord, sizeof out); }

void SetConfigRecord(const ConfigRecord& in) { std::memcpy(&configRecord, &in, sizeof in); }

// Listed in slot order (KeySlot), not in the written preset order, so index 0 is RSOFT and index 1
// is LSOFT. The last six entries are the CUSTOM slots and hold 0, which marks a key without a
// code.
const KeyCodeTable defaultDeviceKeyCodes = {-22, -21, -20, -5, -2, -6, -1, 49, 50, 51, 52, 53, 54,
                                            55,  56,  57,  48, 42, 35, 0,  0,  0,  0,  0,  0};
const KeyCodeTable defaultMapToKeyCodes = {-7, -6, -5, -4, -3, -2, -1, 49, 50, 51, 52, 53, 54,
                                           55, 56, 57, 48, 42, 35, 0,  0,  0,  0,  0,  0};

// Only assigns, so any field not listed keeps whatever `r` already held. Preset i pairs widths[i]
// with heights[i]; for example, preset 2 is 176 × 220.
void WriteDefaultScalars(ConfigRecord& r) {
    r.screenWidth = 128;
    r.screenHeight = 160;
    r.keyConvEnabled = 1;
    r.fullScreenMode = 1;
    r.resolutionMode = 0;
    r.okKeyMode = 0;
    r.summaryOnly = TRI_ON;
    r.outputToSubfolder = TRI_MULTI_FILE;
    r.alwaysOnTop = 1;
    r.manifestAttrFilter = TRI_MULTI_FILE;
    r.manifestCharFilter = TRI_MULTI_FILE;
    const std::int32_t widths[4] = {128, 128, 176, 240};
    const std::int32_t heights[4] = {128, 160, 220, 320};
    std::memcpy(r.presetWidths, widths, sizeof widths);
    std::memcpy(r.presetHeights, heights, sizeof heights);
    r.fontReplace = 0;
    r.fontFaceMask = 255;
    r.fontStyleMask = 255;
    r.fontSizeSmall = 8;
    r.fontSizeMedium = 0;
    r.fontSizeLarge = 16;
    r.maxJarSize = 0;
    r.abandonOversizeJar = 1;
    r.skipNonAdaptiveGames = 0;
    r.skipExtendedNokiaApiGames = 0;
    r.notifyWhenDone = 1;
    r.saveToFile = 0;
    r.renameChineseNames = 1;
    r.writeMainJad = 1;
    r.writeSecondJad = 1;
    r.reserved3 = 1;
    r.archiverKind = ARCHIVER_KZIP;
    r.midp1Mode = 0;
}

// strnlen stops at CONFIG_TEXT_SIZE, so a full 260-byte field with no zero byte reports 260
// instead of reading on into the next field.
std::size_t ConfigTextLength(const char (&field)[CONFIG_TEXT_SIZE]) {
    return strnlen(field, CONFIG_TEXT_SIZE);
}

// `text` must have at least `length` readable bytes after the clamp. Clearing the field first
// leaves no tail of an older, longer text in the stored image. With length 300, the copy takes 259
// bytes and byte 259 stays zero as the terminator.
void SetConfigText(char (&field)[CONFIG_TEXT_SIZE], const char* text, std::size_t length) {
    if (length > CONFIG_TEXT_SIZE - 1) length = CONFIG_TEXT_SIZE - 1;
    std::memset(field, 0, CONFIG_TEXT_SIZE);
    std::memcpy(field, text, length);
}
