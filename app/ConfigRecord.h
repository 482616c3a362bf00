// The settings record: one fixed 948-byte binary image, stored as it is in
// the settings store or in "Cobaltrix.cfg". Its layout is a persisted format:
// every offset below is checked at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Slots of a key-code table. A code of 0 marks a key without a code.
enum KeySlot : int {
    KEY_RSOFT = 0,
    KEY_LSOFT,
    KEY_FIRE,
    KEY_RIGHT,
    KEY_LEFT,
    KEY_DOWN,
    KEY_UP,
    KEY_NUM1,
    KEY_NUM2,
    KEY_NUM3,
    KEY_NUM4,
    KEY_NUM5,
    KEY_NUM6,
    KEY_NUM7,
    KEY_NUM8,
    KEY_NUM9,
    KEY_NUM0,
    KEY_STAR,
    KEY_POUND,
    KEY_CUSTOM1,
    KEY_CUSTOM2,
    KEY_CUSTOM3,
    KEY_CUSTOM4,
    KEY_CUSTOM5,
    KEY_CUSTOM6,
    KEY_SLOT_COUNT
};

using KeyCodeTable = std::array<std::int32_t, KEY_SLOT_COUNT>;

enum ArchiverKind : std::int32_t { ARCHIVER_KZIP = 0, ARCHIVER_7ZIP = 1, ARCHIVER_WINRAR = 2 };

// Tri-state fields hold the state of a three-state check box.
enum TriState : std::int32_t { TRI_OFF = 0, TRI_ON = 1, TRI_MULTI_FILE = 2 };

inline constexpr std::size_t CONFIG_TEXT_SIZE = 260;

struct ConfigRecord {
    std::int32_t screenWidth;               // 0x000
    std::int32_t screenHeight;              // 0x004
    std::int32_t keyConvEnabled;            // 0x008
    std::int16_t fullScreenMode;            // 0x00C
    std::int16_t resolutionMode;            // 0x00E
    std::int16_t okKeyMode;                 // 0x010
    std::uint8_t padding[2];                // 0x012
    std::int32_t summaryOnly;               // 0x014
    std::int32_t outputToSubfolder;         // 0x018
    std::int32_t alwaysOnTop;               // 0x01C
    std::int32_t manifestAttrFilter;        // 0x020
    std::int32_t manifestCharFilter;        // 0x024
    char outputFolderName[CONFIG_TEXT_SIZE];  // 0x028
    char winrarPath[CONFIG_TEXT_SIZE];      // 0x12C
    std::uint8_t reserved1[56];             // 0x230
    KeyCodeTable deviceKeyCodes;            // 0x268
    KeyCodeTable mapToKeyCodes;             // 0x2CC
    std::int32_t presetWidths[4];           // 0x330
    std::int32_t presetHeights[4];          // 0x340
    std::uint8_t reserved2[28];             // 0x350
    std::int32_t fontReplace;               // 0x36C
    std::int32_t fontFaceMask;              // 0x370
    std::int32_t fontStyleMask;             // 0x374
    std::int32_t fontSizeSmall;             // 0x378
    std::int32_t fontSizeMedium;            // 0x37C
    std::int32_t fontSizeLarge;             // 0x380
    std::int32_t maxJarSize;                // 0x384
    std::int32_t abandonOversizeJar;        // 0x388
    std::int32_t skipNonAdaptiveGames;      // 0x38C
    std::int32_t skipExtendedNokiaApiGames; // 0x390
    std::int32_t notifyWhenDone;            // 0x394
    std::int32_t saveToFile;                // 0x398
    std::int32_t renameChineseNames;        // 0x39C
    std::int32_t writeMainJad;              // 0x3A0
    std::int32_t writeSecondJad;            // 0x3A4
    std::int32_t reserved3;                 // 0x3A8
    std::int32_t archiverKind;              // 0x3AC
    std::int32_t midp1Mode;                 // 0x3B0
};

inline constexpr std::size_t CONFIG_RECORD_SIZE = 948;

// The live record (static storage, zero-filled before anything runs).
extern ConfigRecord configRecord;

// Copies all 948 bytes of the live record into `out`.
void GetConfigRecord(ConfigRecord& out);
// Replaces all 948 bytes of the live record.
void SetConfigRecord(const ConfigRecord& in);

// The built-in key-code tables.
extern const KeyCodeTable defaultDeviceKeyCodes;
extern const KeyCodeTable defaultMapToKeyCodes;

// Writes the defaults of every named scalar field and of the resolution
// presets into `record`, reserved3 = 1 among them. Padding, the reserved
// areas, the two texts and the key tables are left as they are: building
// the full defaults also fills those (see LoadSettings).
void WriteDefaultScalars(ConfigRecord& record);

// Bounded view of a fixed text field: a loaded record need not hold a terminator.
std::size_t ConfigTextLength(const char (&field)[CONFIG_TEXT_SIZE]);
// Stores `text` into a fixed field, truncated to 259 bytes, terminated and
// followed by zero bytes.
void SetConfigText(char (&field)[CONFIG_TEXT_SIZE], const char* text, std::size_t length);
