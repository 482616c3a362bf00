// Reading the library of target phones and applying a family to the settings.
#include "app/DeviceLibrary.h"

#include <algorithm>

#include "app/KeyPresets.h"
#include "platform/AnsiText.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "xml/XmlElement.h"
#include "xml/XmlParseOptions.h"

namespace {

// A missing attribute gives 0, which the family fields treat as an unknown size. Present text goes
// through PresetValue, so "128px" gives 128 and text without digits gives 0.
int AttributeNumber(const XmlElement& element, const char* name) {
    const std::string* text = element.GetAttributeValue(name);
    return text ? PresetValue(*text) : 0;
}

}  // namespace

std::string DeviceLibraryFolder() {
    const std::string programFolder = ExecutableFolder();
    // The candidates are tried in this order, so a "devices/" folder beside the program wins over
    // the shared one.
    for (const char* relative : {"devices/", "../share/cobaltrix/devices/"}) {
        if (IsFolder(programFolder + relative)) return programFolder + relative;
    }
    return {};
}

bool ParseDeviceFamily(std::string_view name, const std::string& presetText, DeviceFamily& family) {
    // The reset makes codes start all zero, so every key the preset does not name stays 0 (no
    // key). It also means a failed parse keeps no fields from an earlier family.
    family = DeviceFamily{};
    family.name = name;
    if (!ReadPresetTable(presetText, family.codes, family.targetDevice)) return false;
    XmlElement root;
    // ReadPresetTable does not expose the Device element, so the text is loaded a second time here
    // to read it.
    if (root.Load(presetText, defaultXmlOptions) == nullptr) return false;
    if (const XmlElement* device = root.FindChild("Device")) {
        const std::string* brand = device->GetAttributeValue("Brand");
        family.brand = brand ? *brand : std::string();
        family.screenWidth = AttributeNumber(*device, "ScreenWidth");
        family.screenHeight = AttributeNumber(*device, "ScreenHeight");
    }
    // Without a Device element or Brand attribute, the brand falls back to the family name.
    if (family.brand.empty()) family.brand = family.name;
    return true;
}

DeviceLibrary LoadDeviceLibrary(const std::string& folder) {
    DeviceLibrary library;
    std::vector<FolderEntry> entries;
    if (folder.empty() || !ListFolder(folder, "*.xml", entries)) return library;
    for (const FolderEntry& entry : entries) {
        std::string text;
        DeviceFamily family;
        if (entry.kind != EntryKind::File || !ReadPresetText(folder + entry.name, text)) continue;
        // Drops the last four characters, the ".xml" the listing pattern asks for, so
        // "Nokia_S40.xml" becomes "Nokia_S40".
        const std::string name = entry.name.substr(0, entry.name.size() - 4);
        if (ParseDeviceFamily(name, text, family)) library.push_back(std::move(family));
    }
    // Plain string comparison orders by byte value, so letter case counts: "Zte" sorts before
    // "alcatel".
    std::sort(library.begin(), library.end(),
              [](const DeviceFamily& a, const DeviceFamily& b) { return a.name < b.name; });
    return library;
}

const DeviceLibrary& InstalledDeviceLibrary() {
    // A function-local static: the folder is searched and read only on the first call. Later calls
    // return the same library even if the files have changed since.
    static const DeviceLibrary library = LoadDeviceLibrary(DeviceLibraryFolder());
    return library;
}

const DeviceFamily* FindDeviceFamily(const DeviceLibrary& library, std::string_view name) {
    for (const DeviceFamily& family : library) {
        if (EqualsIgnoreCase(family.name, name)) return &family;
    }
    return nullptr;
}

std::string FormatDeviceFamily(const DeviceFamily& family) {
    std::string line = family.name;
    for (int i = 0; i < PRESET_KEY_COUNT; ++i) {
        // The listing spells key 6 like the other number keys.
        const std::string_view key = presetKeySlots[i] == KEY_NUM6 ? "NUM6" : presetKeyNames[i];
        line += ' ';
        line += key;
        line += '=' + std::to_string(family.codes[presetKeySlots[i]]);
    }
    line +=
        " SCREEN=" + std::to_string(family.screenWidth) + 'x' + std::to_string(family.screenHeight);
    return line;
}

void ApplyDeviceFamily(ConfigRecord& record, const DeviceFamily& family) {
    record.deviceKeyCodes = family.codes;
    // Both sizes must be positive; a family with only one known dimension leaves the record's
    // screen size unchanged.
    if (family.screenWidth > 0 && family.screenHeight > 0) {
        record.screenWidth = family.screenWidth;
        record.screenHeight = family.screenHeight;
    }
}

void ApplyGameKeys(KeyCodeTable& mapTo, const DeviceFamily& family) {
    for (int slot = 0; slot < KEY_SLOT_COUNT; ++slot) {
        // A key the family has no code for keeps the configured code.
        if (PresetAcceptsSlot(PRESET_MAPTO_TABLE, slot) && family.codes[slot] != 0) {
            mapTo[slot] = family.codes[slot];
        }
    }
}

void ApplyGameKeys(ConfigRecord& record, const DeviceFamily& family) {
    ApplyGameKeys(record.mapToKeyCodes, family);
}
