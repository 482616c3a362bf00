// The named fields of the settings record and their text forms.
#include "app/SettingFields.h"

#include <cstddef>
#include <cstring>

#include "app/KeyPresets.h"
#include "app/SettingLimits.h"

namespace {

// Chooses how a field's value is printed and checked: FormatValue and StoreValue switch on it, and
// ReadNumber and WriteNumber serve every kind but the two text kinds.
enum class Kind {
    Number,     // a decimal number within `range`
    FontSize,   // a list item: SMALL, MEDIUM or LARGE
    FaceMask,   // FACE_FIXED_BITS plus the page's face bits
    StyleMask,  // STYLE_FIXED_BITS plus the page's style bits
    Folder,     // one folder name, stored with a trailing '/'
    Path,       // any text that fits the field
};

struct Field {
    std::string name;
    Kind kind;
    std::size_t offset;  // in the record
    // Taken from sizeof by the FIELD macro; for the text kinds it is the array's size and nothing
    // reads it.
    std::size_t width;   // 2 or 4 bytes for numbers
    SettingRange range;
};

constexpr SettingRange kFlag{0, 1};
constexpr SettingRange kTriState{0, 2};
// Key codes take the whole signed 32-bit range, which RangeText prints as plain "a whole number".
constexpr SettingRange kKeyCode{INT32_MIN, INT32_MAX};

// clang-format off
#define FIELD(name, kind, range) \
    Field { #name, kind, offsetof(ConfigRecord, name), sizeof(ConfigRecord::name), range }
// clang-format on

std::vector<Field> BuildFields() {
    std::vector<Field> fields = {
        FIELD(screenWidth, Kind::Number, SCREEN_SIZE_RANGE),
        FIELD(screenHeight, Kind::Number, SCREEN_SIZE_RANGE),
        FIELD(keyConvEnabled, Kind::Number, kFlag),
        FIELD(fullScreenMode, Kind::Number, RADIO_INDEX_RANGE),
        FIELD(resolutionMode, Kind::Number, RADIO_INDEX_RANGE),
        FIELD(okKeyMode, Kind::Number, RADIO_INDEX_RANGE),
        FIELD(summaryOnly, Kind::Number, kTriState),
        FIELD(outputToSubfolder, Kind::Number, kTriState),
        FIELD(alwaysOnTop, Kind::Number, kFlag),
        FIELD(manifestAttrFilter, Kind::Number, kTriState),
        FIELD(manifestCharFilter, Kind::Number, kTriState),
        FIELD(outputFolderName, Kind::Folder, {}),
        FIELD(winrarPath, Kind::Path, {}),
    };
    // The tables, one name per key in the key-code dialog's order.
    for (const bool device : {true, false}) {
        // Entry i of a table lies 4 bytes times its slot past the table's start; names follow
        // presetKeySlots, the dialog's order, not the order in memory.
        const std::size_t table =
            device ? offsetof(ConfigRecord, deviceKeyCodes) : offsetof(ConfigRecord, mapToKeyCodes);
        for (int i = 0; i < PRESET_KEY_COUNT; ++i) {
            const int slot = presetKeySlots[i];
            // Map-to slots that PresetAcceptsSlot refuses get no name, so they can be neither
            // printed nor set by name.
            if (!device && !PresetAcceptsSlot(PRESET_MAPTO_TABLE, slot)) continue;
            fields.push_back(
                {std::string(device ? "deviceKeyCodes." : "mapToKeyCodes.") + presetKeyNames[i],
                 Kind::Number, table + 4 * slot, 4, kKeyCode});
        }
    }
    for (const bool widths : {true, false}) {
        const std::size_t array =
            widths ? offsetof(ConfigRecord, presetWidths) : offsetof(ConfigRecord, presetHeights);
        // Four entries each, named from 1: presetWidths.1 is index 0 at offset +0, presetWidths.4
        // is index 3 at +12.
        for (int i = 0; i < 4; ++i) {
            fields.push_back(
                {std::string(widths ? "presetWidths." : "presetHeights.") + std::to_string(i + 1),
                 Kind::Number, array + 4 * i, 4, SCREEN_SIZE_RANGE});
        }
    }
    const std::vector<Field> rest = {
        FIELD(fontReplace, Kind::Number, kFlag),
        FIELD(fontFaceMask, Kind::FaceMask, {}),
        FIELD(fontStyleMask, Kind::StyleMask, {}),
        FIELD(fontSizeSmall, Kind::FontSize, {}),
        FIELD(fontSizeMedium, Kind::FontSize, {}),
        FIELD(fontSizeLarge, Kind::FontSize, {}),
        FIELD(maxJarSize, Kind::Number, MAX_JAR_SIZE_RANGE),
        FIELD(abandonOversizeJar, Kind::Number, kFlag),
        FIELD(skipNonAdaptiveGames, Kind::Number, kFlag),
        FIELD(skipExtendedNokiaApiGames, Kind::Number, kFlag),
        FIELD(notifyWhenDone, Kind::Number, kFlag),
        FIELD(saveToFile, Kind::Number, kFlag),
        FIELD(renameChineseNames, Kind::Number, kFlag),
        FIELD(writeMainJad, Kind::Number, kFlag),
        FIELD(writeSecondJad, Kind::Number, kFlag),
        FIELD(archiverKind, Kind::Number, RADIO_INDEX_RANGE),
        FIELD(midp1Mode, Kind::Number, kFlag),
    };
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

#undef FIELD

const std::vector<Field>& Fields() {
    // Built once on first use; SettingNames, FormatSettings and FindField all walk this one list.
    static const std::vector<Field> fields = BuildFields();
    return fields;
}

// Linear search by exact, case-sensitive name; the first match wins.
const Field* FindField(std::string_view name) {
    for (const Field& f : Fields())
        if (f.name == name) return &f;
    return nullptr;
}

// Numbers are stored as the range reads them: unsigned when it reaches
// past INT32_MAX (maxJarSize), else signed.
std::int64_t ReadNumber(const ConfigRecord& record, const Field& f) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record) + f.offset;
    if (f.width == 2) {
        std::int16_t v;
        std::memcpy(&v, bytes, 2);
        return v;
    }
    std::int32_t v;
    std::memcpy(&v, bytes, 4);
    // Example: bytes FF FF FF FF read as 4294967295 for maxJarSize but as -1 for a key code.
    if (f.range.max > INT32_MAX) return static_cast<std::uint32_t>(v);
    return v;
}

void WriteNumber(ConfigRecord& record, const Field& f, std::int64_t value) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record) + f.offset;
    if (f.width == 2) {
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(bytes, &v, 2);
    } else {
        // Going through uint32 lets both kinds of range share the 4 bytes: 4294967295 becomes
        // 0xFFFFFFFF and -5 keeps its two's-complement bytes, so ReadNumber returns each value as
        // it was stored.
        const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        std::memcpy(bytes, &v, 4);
    }
}

// A loaded record's text need not hold a terminator: bounded to the field.
std::string ReadText(const ConfigRecord& record, const Field& f) {
    const char* text = reinterpret_cast<const char*>(&record) + f.offset;
    // A field with no terminator yields all CONFIG_TEXT_SIZE bytes.
    return std::string(text, strnlen(text, CONFIG_TEXT_SIZE));
}

void WriteText(ConfigRecord& record, const Field& f, std::string_view text) {
    // The offset is read as a whole text array so SetConfigText gets the field's own type; only
    // Folder and Path fields are passed here.
    auto& field =
        *reinterpret_cast<char(*)[CONFIG_TEXT_SIZE]>(reinterpret_cast<char*>(&record) + f.offset);
    SetConfigText(field, text.data(), text.size());
}

// An optional '-', then at most 12 decimal digits and nothing else (no
// blanks): a longer number is outside every range anyway.
bool ParseDecimal(std::string_view text, std::int64_t& out) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    // Rejects "", a lone "-" and more than 12 digits; 12 digits stay below 10^12, so the int64
    // cannot overflow. "-0" parses as 0.
    if (i == text.size() || text.size() - i > 12) return false;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    out = negative ? -value : value;
    return true;
}

// Bytes below 0x20 and DEL count; bytes from 0x80 up, as in UTF-8 text, pass because the test runs
// on unsigned char.
bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

std::string FormatValue(const ConfigRecord& record, const Field& f) {
    switch (f.kind) {
        case Kind::FontSize:
            // Any stored size other than 0 or 8 prints as LARGE, so a stored 12 prints as LARGE
            // and a round trip writes 16.
            return FONT_SIZE_NAMES[FontSizeIndex(static_cast<std::int32_t>(ReadNumber(record, f)))];
        case Kind::Folder:
        case Kind::Path:
            return ReadText(record, f);
        default:
            return std::to_string(ReadNumber(record, f));
    }
}

std::string RangeText(const SettingRange& range) {
    // Both 0..2 ranges, the tri-states and RADIO_INDEX_RANGE, share the second text; kKeyCode is
    // the only range here starting at INT32_MIN.
    if (range.min == 0 && range.max == 1) return "0 or 1";
    if (range.min == 0 && range.max == 2) return "0, 1 or 2";
    if (range.min == INT32_MIN) return "a whole number";
    return "a whole number from " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

// Checks `value` for `f` and stores it. False with what the field takes.
bool StoreValue(ConfigRecord& record, const Field& f, std::string_view value, std::string& takes) {
    std::int64_t number = 0;
    const bool isNumber = ParseDecimal(value, number);
    switch (f.kind) {
        case Kind::Number:
            takes = RangeText(f.range);
            // Example: screenWidth=1025 fails the 64..1024 check, while "+7" and " 7" already fail
            // ParseDecimal.
            if (!isNumber || number < f.range.min || number > f.range.max) return false;
            WriteNumber(record, f, number);
            return true;
        case Kind::FontSize:
            takes = "SMALL, MEDIUM or LARGE";
            // Names must match exactly, in upper case; the list index picks the value from
            // FONT_SIZE_VALUES, so MEDIUM stores 0.
            for (std::size_t i = 0; i < FONT_SIZE_NAMES.size(); ++i) {
                if (value == FONT_SIZE_NAMES[i]) {
                    WriteNumber(record, f, FONT_SIZE_VALUES[i]);
                    return true;
                }
            }
            return false;
        case Kind::FaceMask:
        case Kind::StyleMask: {
            const bool face = f.kind == Kind::FaceMask;
            const std::int64_t fixed = face ? FACE_FIXED_BITS : STYLE_FIXED_BITS;
            const std::int64_t own = face ? FACE_MONOSPACE | FACE_PROPORTIONAL
                                          : STYLE_BOLD | STYLE_ITALIC | STYLE_UNDERLINED;
            takes =
                std::to_string(fixed) + (face ? " plus 32 for MONOSPACE and 64 for PROPORTIONAL"
                                              : " plus 1 for BOLD, 2 for ITALIC, 4 for UNDERLINED");
            // Only the page's own bits may vary and every fixed bit must be set: faces accept 159,
            // 191, 223 and 255, styles 248 to 255; 160 fails for missing fixed bits and 415 for
            // the extra bit 256.
            if (!isNumber || number < 0 || (number & ~own) != fixed) return false;
            WriteNumber(record, f, number);
            return true;
        }
        case Kind::Folder: {
            takes = "one folder name (at most 258 bytes, no '/', not . or ..)";
            std::string name(value);
            // One trailing '/' is dropped before the checks and put back after, so "out" and
            // "out/" both store "out/", while "out//" keeps a '/' and fails.
            if (!name.empty() && name.back() == '/') name.pop_back();
            if (name.empty() || name == "." || name == ".." ||
                name.find('/') != std::string::npos || HasControlCharacter(name) ||
                name.size() + 1 > CONFIG_TEXT_SIZE - 1) {
                return false;
            }
            name += '/';
            WriteText(record, f, name);
            return true;
        }
        case Kind::Path:
            takes = "a path of at most 259 bytes";
            // The same one-byte-short bound as Folder, with no check on separators, so any text
            // without control characters, even an empty one, is accepted.
            if (value.size() > CONFIG_TEXT_SIZE - 1 || HasControlCharacter(value)) return false;
            WriteText(record, f, value);
            return true;
    }
    // Reached only for a Kind value the switch does not list.
    return false;
}

}  // namespace

std::vector<std::string> SettingNames() {
    std::vector<std::string> names;
    for (const Field& f : Fields()) names.push_back(f.name);
    return names;
}

std::string FormatSettings(const ConfigRecord& record) {
    std::string text;
    for (const Field& f : Fields()) text += f.name + "=" + FormatValue(record, f) + "\n";
    return text;
}

bool ApplySetting(ConfigRecord& record, std::string_view name, std::string_view value,
                  std::string& problem) {
    const Field* f = FindField(name);
    if (f == nullptr) {
        problem = "unknown setting \"" + std::string(name) + "\" (--print-settings lists them)";
        return false;
    }
    ConfigRecord changed = record;
    std::string takes;
    if (!StoreValue(changed, *f, value, takes)) {
        // Example: fontSizeSmall=TINY gives: fontSizeSmall takes SMALL, MEDIUM or LARGE, not
        // "TINY".
        problem = f->name + " takes " + takes + ", not \"" + std::string(value) + "\"";
        return false;
    }
    record = changed;
    return true;
}

bool ApplySettingAssignment(ConfigRecord& record, std::string_view assignment,
                            std::string& problem) {
    // Splits at the first '=', so the value may hold more: "winrarPath=a=b" sets winrarPath to
    // "a=b", and "=1" looks up an empty name, which is unknown.
    const auto equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        problem = "\"" + std::string(assignment) + "\" is not NAME=VALUE";
        return false;
    }
    return ApplySetting(record, assignment.substr(0, equals), assignment.substr(equals + 1),
                        problem);
}

bool CheckDeviceKeyCodes(const KeyCodeTable& table, std::string& problem) {
    for (int i = 0; i < PRESET_KEY_COUNT; ++i) {
        // Each pair is compared once, in dialog order, and the first clash found is reported; 0
        // may appear any number of times.
        for (int j = i + 1; j < PRESET_KEY_COUNT; ++j) {
            const std::int32_t code = table[presetKeySlots[i]];
            if (code != 0 && code == table[presetKeySlots[j]]) {
                problem = std::string("deviceKeyCodes.") + presetKeyNames[i] +
                          " and deviceKeyCodes." + presetKeyNames[j] + " send the same code " +
                          std::to_string(code);
                return false;
            }
        }
    }
    return true;
}
