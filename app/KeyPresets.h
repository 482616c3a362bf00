// Key-code preset files: small XML files holding one key-code table and the
// device it was made for. "KeyDefault.xml" and "KeyDefault_Mapto.xml" beside
// the program replace the built-in device and map-to tables when defaults
// are built; users load and save presets in the key-code dialog.
//
// A preset lists the keys in the written order LSOFT, RSOFT, UP, DOWN, LEFT,
// RIGHT, FIRE, NUM1..NUM9, NUM0, STAR, POUND, CUSTOM1..CUSTOM6 (number 6 is
// written NUM_6). Readers match a key by the byte sum of its name, so NUM6
// without the underscore sums like FIRE and sets FIRE.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/ConfigRecord.h"

// Which table a read fills.
enum PresetKind : int {
    PRESET_DEVICE_TABLE = 1,  // deviceKeyCodes, the dialog's left column
    PRESET_MAPTO_TABLE = 2,   // mapToKeyCodes, the right column
};

inline constexpr int PRESET_KEY_COUNT = 25;

// One column of the key-code dialog: 25 codes in the written key order.
using PresetColumn = std::array<std::int32_t, PRESET_KEY_COUNT>;

// Key names as written, and the table slot of each, in the written order.
extern const std::array<const char*, PRESET_KEY_COUNT> presetKeyNames;
extern const std::array<KeySlot, PRESET_KEY_COUNT> presetKeySlots;

// The slot a key name's byte sum selects, or -1.
int PresetSlotForSum(std::int32_t sum);
// Whether a read of `kind` takes a value for `slot`: the device table takes
// every key; the map-to table keeps its number keys, STAR and POUND fixed.
bool PresetAcceptsSlot(int kind, int slot);
// Optional blanks, an optional sign, digits up to the first other byte;
// no digits give 0. Values beyond 32 bits are clamped.
std::int32_t PresetValue(std::string_view text);

// Conversions between a table in slot order and a column in written order.
PresetColumn PresetColumnFromTable(const KeyCodeTable& table);
KeyCodeTable PresetTableFromColumn(const PresetColumn& column);

// Reads a preset file as one string with its line ends removed (lines are
// joined with nothing between them). False when it cannot be read.
bool ReadPresetText(const std::string& path, std::string& text);

// Reads the device-table keys of a usable preset into `table` (keys the
// preset does not name keep their values) and its target-device text.
// False when the file is not a usable preset or has no "KeyCodes".
bool ReadPresetTable(const std::string& text, KeyCodeTable& table, std::string& targetDevice);

// Start-up reader: stores the keys of a usable preset straight into the
// live record's table of `kind`. Anything unusable is skipped silently;
// false tells such a file (one the XML reader rejects or with another root)
// to callers that report it.
bool ApplyPresetToRecord(int kind, const std::string& text);

// The preset file's text for a target device and one column, with CR LF
// line ends and no line break after the last line.
std::string FormatPreset(std::string_view targetDevice, const PresetColumn& values);
// Writes FormatPreset's text to `path`; an existing file is replaced only
// when the whole text was written.
bool WritePresetFile(const std::string& path, std::string_view targetDevice,
                     const PresetColumn& values);

// The key-code dialog's two columns of 25 fields, in the written key order.
struct KeyCodeDialogModel {
    PresetColumn deviceColumn{};  // left: codes the device sends
    PresetColumn mapToColumn{};   // right: codes the game expects
};

// What the dialog reader needs of the window. An empty hook is skipped; an
// empty askYesNo counts as Yes.
struct PresetDialogHooks {
    std::function<void(const std::string& text)> showError;   // error icon, OK button
    std::function<bool(const std::string& prompt)> askYesNo;  // information icon; true = Yes
    std::function<void()> refreshControls;                    // controls from the fields
};

// The text the dialog reader shows before it takes a preset made for
// `targetDevice` (several devices are separated by "||").
std::string PresetConfirmPrompt(std::string_view targetDevice);

// Dialog reader: fills the left (kind 1) or right (kind 2) column from a
// preset. With `ask`, an unusable file shows "Error" and a named target
// device is confirmed first; a declined prompt leaves the fields and
// controls as they were.
void ApplyPresetToDialog(int kind, const std::string& text, bool ask, KeyCodeDialogModel& dialog,
                         const PresetDialogHooks& hooks);
