// The manifest step of a conversion: parse, filter, rewrite.
#include "convert/Manifest.h"

#include <cstdint>
#include <vector>

#include "app/LogPanel.h"
#include "convert/TextHelpers.h"
#include "platform/AnsiText.h"
#include "platform/FileSystem.h"

namespace {

// A MIDlet-1 value this long or longer keeps its first field as it is.
constexpr std::size_t MIDLET1_FILTER_LIMIT = 512;

// The six bytes that isspace accepts in the C locale; bytes from 0x80 up never count, so UTF-8
// text is never trimmed.
bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TrimLeading(std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && IsWhiteSpace(text[start])) ++start;
    text.erase(0, start);
}

void TrimTrailing(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
    text.resize(end);
}

void Trim(std::string& text) {
    TrimTrailing(text);
    TrimLeading(text);
}

// Cuts the last four bytes whatever they are, e.g. "Game.jar" gives "Game"; a name shorter than
// four bytes gives an empty string.
std::string WithoutJarExtension(std::string_view archiveName) {
    return std::string(archiveName.substr(0, archiveName.size() >= 4 ? archiveName.size() - 4 : 0));
}

// One physical line, its line end already cut off.
void ReadManifestLine(std::string line, bool firstLine, AttributeTable& table) {
    // Only the first line may start with a UTF-8 byte order mark and leading blanks; both go, so
    // the first attribute name starts at its first letter.
    if (firstLine) {
        if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        TrimLeading(line);
    }
    // A CR that is not part of a CR LF pair (old Mac line ends, stray bytes)
    // stays inside the line as a blank.
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    TrimTrailing(line);

    // A line starting with a blank continues the previous attribute: all after that one blank is
    // appended to its value. With no current slot (before any attribute, or after a dropped line)
    // it is lost.
    if (!line.empty() && line[0] == ' ') {
        if (table.currentSlot >= 0) {
            table.values[static_cast<std::size_t>(table.currentSlot)].append(line, 1);
        }
        return;
    }

    // A line without a colon keeps an empty name and value; the value loses its leading blanks
    // here, its trailing ones went with the line.
    const std::size_t colon = line.find(':');
    std::string name;
    std::string value;
    if (colon != std::string::npos) {
        name = line.substr(0, colon);
        value = line.substr(colon + 1);
        TrimLeading(value);
    }

    // A fixed attribute always goes to its own slot, so a second line of it reuses that slot; any
    // other name takes the next free slot, even when repeated.
    int slot = FixedSlotFor(name);
    if (slot < 0) {
        if (table.nextFreeSlot >= ATTRIBUTE_SLOT_COUNT) {
            // The table is full: this line and its continuation lines are
            // dropped, while the fixed attributes are still recognised.
            ++table.droppedLines;
            table.currentSlot = -1;
            return;
        }
        slot = table.nextFreeSlot++;
    }
    table.Set(slot, name, value);
    table.currentSlot = slot;
    // These flags tell what the manifest itself named, as against the presets, and steer
    // ReadManifestText and ApplyManifestFilters.
    if (slot == SLOT_ICON) table.iconSeen = true;
    if (slot == SLOT_MIDLET1) table.midlet1Seen = true;
    if (slot == SLOT_NAME) table.nameSeen = true;
}

// The first field of MIDlet-1, its comma included, filtered; the base name
// when nothing but the comma is left.
std::string FilterFirstField(std::string field, std::string_view baseName) {
    // The field keeps its comma through the filters, so a name that filters to nothing leaves ",";
    // e.g. "!!," drops both '!' at the start and becomes the base name plus ",".
    ToPinyinInitials(field);
    ReduceToSafeAscii(field);
    Trim(field);
    if (field == ",") field = std::string(baseName) + ",";
    return field;
}

bool IsKeptUnchanged(std::string_view name) {
    static constexpr std::string_view kept[] = {
        "MIDlet-1",        "MIDlet-Icon",          "MicroEdition-Configuration",
        "MIDlet-Version",  "MicroEdition-Profile", "MIDlet-Data-Size",
        "Manifest-Version"};
    for (const std::string_view keptName : kept) {
        if (EqualsIgnoreCase(name, keptName)) return true;
    }
    return false;
}

// Called when the table is prepared and again once a filter applies, so a filtered manifest
// carries these values over whatever the game declared.
void PresetPlatformAttributes(const ConfigRecord& settings, AttributeTable& table) {
    table.Set(SLOT_CONFIGURATION, FixedSlotName(SLOT_CONFIGURATION), "CLDC-1.0");
    table.Set(SLOT_VERSION, FixedSlotName(SLOT_VERSION), "1.0");
    table.Set(SLOT_PROFILE, FixedSlotName(SLOT_PROFILE),
              settings.midp1Mode != 0 ? "MIDP-1.0" : "MIDP-2.0");
    table.Set(SLOT_MANIFEST_VERSION, FixedSlotName(SLOT_MANIFEST_VERSION), "1.0");
}

}  // namespace

std::string FilterAttributeValue(std::string_view value, std::string_view baseName) {
    std::string text(value);
    Utf8ToAnsi(text);
    ToPinyinInitials(text);
    ReduceToSafeAscii(text);
    Trim(text);
    // A value made only of bytes the filters drop becomes the base name.
    if (text.empty()) text = baseName;
    return text;
}

void PrepareAttributeTable(std::string_view archiveName, const ConfigRecord& settings,
                           AttributeTable& table) {
    table.Clear();
    // sourceBaseName keeps the archive name as given; baseName gets pinyin initials when that
    // setting is on and is the fallback of every filter.
    table.sourceBaseName = WithoutJarExtension(archiveName);
    table.baseName = table.sourceBaseName;
    if (settings.renameChineseNames != 0) ToPinyinInitials(table.baseName);
    AnsiToUtf8(table.baseName);

    table.Set(SLOT_NAME, FixedSlotName(SLOT_NAME), table.baseName);
    table.Set(SLOT_VENDOR, FixedSlotName(SLOT_VENDOR), "Cobaltrix");
    PresetPlatformAttributes(settings, table);
}

void ReadManifestText(std::string_view text, AttributeTable& table) {
    bool firstLine = true;
    std::size_t start = 0;
    while (start < text.size()) {
        // Lines end at LF and one CR before it is dropped, so CR LF and LF both work; a last line
        // without LF is still read, and text ending in LF adds no empty line.
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ReadManifestLine(std::move(line), firstLine, table);
        firstLine = false;
        start = next;
    }
    // Taken after the whole text, so a name continued on a second line is
    // complete.
    if (table.nameSeen) {
        table.midletName = table.values[SLOT_NAME];
        Utf8ToAnsi(table.midletName);
    }
}

bool ApplyManifestFilters(const ConfigRecord& settings, AttributeTable& table) {
    if (table.midlet1Seen) {
        std::string midlet1 = table.values[SLOT_MIDLET1];
        Utf8ToAnsi(midlet1);
        const std::size_t comma = midlet1.find(',');
        // Only a MIDlet-1 under 512 bytes with a comma gets its first field filtered; without a
        // MIDlet-Name line, the unfiltered first field becomes the midlet name.
        if (midlet1.size() < MIDLET1_FILTER_LIMIT && comma != std::string::npos) {
            std::string field = midlet1.substr(0, comma + 1);
            if (table.midletName.empty()) table.midletName = field.substr(0, comma);
            midlet1 =
                FilterFirstField(std::move(field), table.baseName) + midlet1.substr(comma + 1);
            // Without the character filter the filtered text stays local; the icon below is read
            // from it either way, and the filter leaves fields after the first comma untouched.
            if (settings.manifestCharFilter != 0) table.values[SLOT_MIDLET1] = midlet1;
        }

        // The icon is the second field of MIDlet-1, when the game names one
        // and has no MIDlet-Icon line of its own.
        const std::size_t first = midlet1.find(',');
        // E.g. "Game, /icon.png, Main" has commas at 4 and 15, so the icon is " /icon.png",
        // trimmed to "/icon.png"; with fewer than two commas no icon is taken.
        const std::size_t second =
            first == std::string::npos ? std::string::npos : midlet1.find(',', first + 1);
        if (second != std::string::npos) {
            std::string icon = midlet1.substr(first + 1, second - first - 1);
            Trim(icon);
            if (!icon.empty() && !table.iconSeen) {
                table.Set(SLOT_ICON, FixedSlotName(SLOT_ICON), icon);
            }
        }
    }

    // Without MIDlet-1, or with both filters off, the file stays as read; an icon derived above
    // lives only in the table.
    if (!table.midlet1Seen ||
        (settings.manifestAttrFilter == 0 && settings.manifestCharFilter == 0)) {
        return false;
    }

    PresetPlatformAttributes(settings, table);
    for (int slot = 0; slot < table.nextFreeSlot && slot < ATTRIBUTE_SLOT_COUNT; ++slot) {
        std::string& name = table.names[static_cast<std::size_t>(slot)];
        std::string& value = table.values[static_cast<std::size_t>(slot)];
        if (name.empty()) continue;
        // Name and vendor are never dropped, only character-filtered; any other attribute not kept
        // unchanged is dropped when the attribute filter is 1, else character-filtered when the
        // character filter is 1.
        if (EqualsIgnoreCase(name, "MIDlet-Name") || EqualsIgnoreCase(name, "MIDlet-Vendor")) {
            if (settings.manifestCharFilter != 0)
                value = FilterAttributeValue(value, table.baseName);
        } else if (!IsKeptUnchanged(name)) {
            if (settings.manifestAttrFilter == 1) {
                // Dropping clears the name; the empty-name check above passes such slots over.
                name.clear();
            } else if (settings.manifestCharFilter == 1) {
                value = FilterAttributeValue(value, table.baseName);
            }
        }
    }
    return true;
}

bool ProcessManifest(const std::string& manifestPath, std::string_view archiveName,
                     const ConfigRecord& settings, AttributeTable& table) {
    // Prepared before reading, so the table holds the presets even when the manifest cannot be
    // read.
    PrepareAttributeTable(archiveName, settings, table);

    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(manifestPath, bytes, MANIFEST_MAX_BYTES)) return false;
    ReadManifestText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     table);
    if (table.droppedLines > 0) {
        LogPanel::Append("警告：MANIFEST.MF的行数超出上限，忽略了" +
                             std::to_string(table.droppedLines) + "行\r\n",
                         false);
    }

    if (!ApplyManifestFilters(settings, table)) return true;

    // A read-only manifest from the archive must still be replaceable.
    SetReadOnly(manifestPath, false);
    const std::string text = table.FormatLines();
    // Written from the table, so the file holds the presets and filtered values, not the bytes
    // that were read.
    return WriteWholeFile(manifestPath, text.data(), text.size());
}
