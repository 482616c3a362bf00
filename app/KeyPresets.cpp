// Reading and writing key-code preset files.
#include "app/KeyPresets.h"

#include <limits>
#include <vector>

#include "platform/AnsiText.h"
#include "platform/FileSystem.h"
#include "xml/UiTexts.h"
#include "xml/XmlElement.h"
#include "xml/XmlText.h"

// Index i here and index i of presetKeySlots describe the same key, so the two arrays must be
// edited together. Index 12 is the NUM_6 spelling, paired with KEY_NUM6.
const std::array<const char*, PRESET_KEY_COUNT> presetKeyNames = {
    "LSOFT", "RSOFT",   "UP",      "DOWN",    "LEFT",    "RIGHT",   "FIRE",   "NUM1", "NUM2",
    "NUM3",  "NUM4",    "NUM5",    "NUM_6",   "NUM7",    "NUM8",    "NUM9",   "NUM0", "STAR",
    "POUND", "CUSTOM1", "CUSTOM2", "CUSTOM3", "CUSTOM4", "CUSTOM5", "CUSTOM6"};

// Maps each written position to its table slot. The written order starts with LSOFT while the slot
// order starts with RSOFT, so position 0 maps to slot 1 and position 1 to slot 0.
const std::array<KeySlot, PRESET_KEY_COUNT> presetKeySlots = {
    KEY_LSOFT,   KEY_RSOFT,   KEY_UP,      KEY_DOWN,   KEY_LEFT,  KEY_RIGHT,   KEY_FIRE,
    KEY_NUM1,    KEY_NUM2,    KEY_NUM3,    KEY_NUM4,   KEY_NUM5,  KEY_NUM6,    KEY_NUM7,
    KEY_NUM8,    KEY_NUM9,    KEY_NUM0,    KEY_STAR,   KEY_POUND, KEY_CUSTOM1, KEY_CUSTOM2,
    KEY_CUSTOM3, KEY_CUSTOM4, KEY_CUSTOM5, KEY_CUSTOM6};

namespace {

// Preset files are a few kilobytes; anything far larger is not a preset.
constexpr std::size_t kMaxPresetFileSize = 16u << 20;

// Written position of each slot.
int ColumnIndexOfSlot(int slot) {
    // Inverse of presetKeySlots by linear search. All 25 slots appear there exactly once, so only
    // a slot outside 0..24 gives -1.
    for (int i = 0; i < PRESET_KEY_COUNT; ++i)
        if (presetKeySlots[i] == slot) return i;
    return -1;
}

// The common part of both readers: the "KeyCodes" element of a usable
// preset, or nullptr. `usable` tells a rejected file from one without keys.
const XmlElement* FindKeyCodes(const std::string& text, XmlElement& root, bool& usable) {
    // Text the XML reader rejects and well-formed text with another root both count as unusable. A
    // usable root without a KeyCodes child returns nullptr with `usable` still true.
    usable = root.Load(text, defaultXmlOptions) != nullptr && root.name == "CobaltrixConfig";
    return usable ? root.FindChild("KeyCodes") : nullptr;
}

// Calls store(slot, value) for every accepted Const, in document order.
template <typename Store>
void VisitConsts(const XmlElement& keyCodes, int kind, Store store) {
    // Values are stored in document order, so a later Const for the same slot overwrites an
    // earlier one.
    for (const XmlElement* c : keyCodes.FindChildren("Const")) {
        const std::string* keyName = c->GetAttributeValue("KeyName");
        if (keyName == nullptr) continue;  // nothing names the key: ignored like an unknown name
        // Matching by sum means differently spelled names with equal sums select the same slot;
        // NUM6 and FIRE are one such pair.
        const int slot = PresetSlotForSum(CharSum(*keyName));
        // Unknown sums, and slots this kind does not take, are skipped without any error.
        if (slot < 0 || !PresetAcceptsSlot(kind, slot)) continue;
        const std::string* value = c->GetAttributeValue("Value");
        // A Const with a KeyName but no Value stores 0, which clears that key's code.
        store(slot, value ? PresetValue(*value) : 0);
    }
}

// A target-device text inside the single-quoted attribute. Backslash,
// apostrophe and ampersand would otherwise change what the reader gets back
// (an apostrophe would end the attribute and lose every key).
std::string EscapeTargetDevice(std::string_view text) {
    // Example: "it's" is written as "it&apos;s" and "a\b" as "a\\b".
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\'')
            out += "&apos;";
        else if (c == '&')
            out += "&amp;";
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace

int PresetSlotForSum(std::int32_t sum) {
    switch (sum) {
        case 398:
            return KEY_RSOFT;
        case 392:
            return KEY_LSOFT;
        case 294:
            return KEY_FIRE;
        case 382:
            return KEY_RIGHT;
        case 299:
            return KEY_LEFT;
        case 312:
            return KEY_DOWN;
        case 165:
            return KEY_UP;
        case 289:
            return KEY_NUM1;
        case 290:
            return KEY_NUM2;
        case 291:
            return KEY_NUM3;
        case 292:
            return KEY_NUM4;
        case 293:
            return KEY_NUM5;
        case 389:
            return KEY_NUM6;
        case 295:
            return KEY_NUM7;
        case 296:
            return KEY_NUM8;
        case 297:
            return KEY_NUM9;
        case 288:
            return KEY_NUM0;
        case 314:
            return KEY_STAR;
        case 390:
            return KEY_POUND;
        default:
            // The six consecutive sums 524 to 529 map in order to CUSTOM1 to CUSTOM6, so 526 gives
            // CUSTOM3.
            if (sum >= 524 && sum <= 529) return KEY_CUSTOM1 + (sum - 524);
            return -1;
    }
}

bool PresetAcceptsSlot(int kind, int slot) {
    if (slot < 0 || slot >= KEY_SLOT_COUNT) return false;
    if (kind == PRESET_DEVICE_TABLE) return true;
    // slot <= KEY_UP covers slots 0 to 6 (RSOFT, LSOFT, FIRE, RIGHT, LEFT, DOWN, UP), and slot >=
    // KEY_CUSTOM1 covers 19 to 24. Any kind other than the two listed accepts nothing.
    if (kind == PRESET_MAPTO_TABLE) return slot <= KEY_UP || slot >= KEY_CUSTOM1;
    return false;
}

std::int32_t PresetValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && XmlText::IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    // The running value is held at 2^31, so a long run of digits cannot overflow int64. 2^31
    // rather than 2^31−1 lets a negative number reach INT32_MIN: "-99999999999" gives -2147483648,
    // while "3000000000" gives 2147483647.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

PresetColumn PresetColumnFromTable(const KeyCodeTable& table) {
    PresetColumn column{};
    // column[i] reads slot presetKeySlots[i], so column[0] is table[KEY_LSOFT].
    for (int i = 0; i < PRESET_KEY_COUNT; ++i) column[i] = table[presetKeySlots[i]];
    return column;
}

KeyCodeTable PresetTableFromColumn(const PresetColumn& column) {
    // Every slot occurs once in presetKeySlots, so all 25 slots are written and the zero start is
    // only a base.
    KeyCodeTable table{};
    for (int i = 0; i < PRESET_KEY_COUNT; ++i) table[presetKeySlots[i]] = column[i];
    return table;
}

bool ReadPresetText(const std::string& path, std::string& text) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kMaxPresetFileSize)) return false;
    // Line ends are removed, not replaced: CR LF and LF alike.
    text.clear();
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == '\n') continue;
        // Example: "a\r\nb\nc\rd" becomes "abc\rd"; CR LF and LF vanish, and a lone CR stays.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text.push_back(c);
    }
    return true;
}

bool ReadPresetTable(const std::string& text, KeyCodeTable& table, std::string& targetDevice) {
    XmlElement root;
    bool usable = false;
    const XmlElement* keyCodes = FindKeyCodes(text, root, usable);
    // `table` is not reset, so keys the preset does not name keep what the caller put there.
    // ParseDeviceFamily passes a table that starts all zero.
    if (keyCodes == nullptr) return false;
    const std::string* device = keyCodes->GetAttributeValue("TargetDevice");
    // A missing TargetDevice attribute gives an empty text, not a failure.
    targetDevice = device ? *device : std::string();
    VisitConsts(*keyCodes, PRESET_DEVICE_TABLE,
                [&](int slot, std::int32_t value) { table[slot] = value; });
    return true;
}

bool ApplyPresetToRecord(int kind, const std::string& text) {
    XmlElement root;
    bool usable = false;
    const XmlElement* keyCodes = FindKeyCodes(text, root, usable);
    // A usable preset without KeyCodes returns true with nothing stored. Only a rejected text or a
    // wrong root returns false.
    if (keyCodes == nullptr) return usable;
    KeyCodeTable& table =
        kind == PRESET_MAPTO_TABLE ? configRecord.mapToKeyCodes : configRecord.deviceKeyCodes;
    VisitConsts(*keyCodes, kind, [&](int slot, std::int32_t value) { table[slot] = value; });
    return true;
}

std::string FormatPreset(std::string_view targetDevice, const PresetColumn& values) {
    std::string text = "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n";
    text += "<CobaltrixConfig>\r\n";
    // The attribute is single-quoted, which is why EscapeTargetDevice turns apostrophes into
    // &apos;.
    text += "\t<KeyCodes TargetDevice = '" + EscapeTargetDevice(targetDevice) + "'>\r\n";
    for (int i = 0; i < PRESET_KEY_COUNT; ++i) {
        text += "\t\t<Const KeyName='";
        text += presetKeyNames[i];
        text += "' Value='" + std::to_string(values[i]) + "'/>\r\n";
    }
    text += "\t</KeyCodes>\r\n";
    text += "</CobaltrixConfig>";
    return text;
}

bool WritePresetFile(const std::string& path, std::string_view targetDevice,
                     const PresetColumn& values) {
    std::string text = FormatPreset(targetDevice, values);
    // The text is built in the ANSI code page and converted here, so the bytes match the UTF-8
    // named in the first line. ApplyPresetToDialog converts back before parsing.
    AnsiToUtf8(text);
    return ReplaceFileContents(path, text.data(), text.size());
}

std::string PresetConfirmPrompt(std::string_view targetDevice) {
    std::string devices;
    for (std::size_t i = 0; i < targetDevice.size(); ++i) {
        // Each "||" becomes a line break plus a four-space indent, and ++i skips its second bar.
        // "A||B" lists A and B on separate lines, while a single "|" is kept as it is.
        if (targetDevice.compare(i, 2, "||") == 0) {
            devices += "\n    ";
            ++i;
        } else {
            devices.push_back(targetDevice[i]);
        }
    }
    return UiTexts::Text("KeyConfig", "Confirm1") + "\n\n    " + devices + "\n\n" +
           UiTexts::Text("KeyConfig", "Confirm2");
}

void ApplyPresetToDialog(int kind, const std::string& text, bool ask, KeyCodeDialogModel& dialog,
                         const PresetDialogHooks& hooks) {
    std::string ansi = text;
    // Converted to ANSI before parsing, the reverse of WritePresetFile's conversion to UTF-8.
    Utf8ToAnsi(ansi);
    XmlElement root;
    bool usable = false;
    const XmlElement* keyCodes = FindKeyCodes(ansi, root, usable);
    // Without `ask`, an unusable file is silent. The controls are still refreshed below, with the
    // fields unchanged.
    if (!usable && ask && hooks.showError) hooks.showError("Error");
    if (keyCodes != nullptr) {
        const std::string* device = keyCodes->GetAttributeValue("TargetDevice");
        // An empty or missing TargetDevice skips the prompt, and an empty askYesNo short-circuits
        // to taking the preset. A No answer returns before refreshControls.
        if (device && !device->empty() && ask && hooks.askYesNo &&
            !hooks.askYesNo(PresetConfirmPrompt(*device)))
            return;
        PresetColumn& column =
            kind == PRESET_MAPTO_TABLE ? dialog.mapToColumn : dialog.deviceColumn;
        VisitConsts(*keyCodes, kind,
                    [&](int slot, std::int32_t value) { column[ColumnIndexOfSlot(slot)] = value; });
    }
    if (hooks.refreshControls) hooks.refreshControls();
}
