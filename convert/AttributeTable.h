// The attribute table of one conversion: the manifest's attribute lines in
// 2,560 name/value slots, with fixed slots for the MIDP attributes that the
// descriptors and the phones care about, plus the names the descriptors are
// named after. Filled by ProcessManifest, completed and written out by
// WriteDescriptors.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "convert/TextHelpers.h"

inline constexpr int ATTRIBUTE_SLOT_COUNT = 2560;

// The fixed slots; every other attribute line takes the next free slot.
enum AttributeSlot : int {
    SLOT_JAR_SIZE = 0,          // "MIDlet-Jar-Size"
    SLOT_JAR_URL = 1,           // "MIDlet-Jar-URL"
    SLOT_ICON = 2,              // "MIDlet-Icon"
    SLOT_MIDLET1 = 3,           // "MIDlet-1"
    SLOT_NAME = 4,              // "MIDlet-Name"
    SLOT_VENDOR = 5,            // "MIDlet-Vendor"
    SLOT_CONFIGURATION = 6,     // "MicroEdition-Configuration"
    SLOT_VERSION = 7,           // "MIDlet-Version"
    SLOT_PROFILE = 8,           // "MicroEdition-Profile"
    SLOT_MANIFEST_VERSION = 9,  // "Manifest-Version"
    SLOT_DATA_SIZE = 10,        // "MIDlet-Data-Size"
    FIXED_SLOT_COUNT = 11
};

// The attribute name of a fixed slot.
std::string_view FixedSlotName(int slot);

// The fixed slot of an attribute name: the name's byte sum picks the
// candidate, a comparison without regard to case confirms it. -1 for any
// other name.
int FixedSlotFor(std::string_view name);

// Some 160 KB: keep one per conversion in static or heap storage.
struct AttributeTable {
    std::array<std::string, ATTRIBUTE_SLOT_COUNT> names;
    std::array<std::string, ATTRIBUTE_SLOT_COUNT> values;
    int nextFreeSlot = FIXED_SLOT_COUNT;
    // Target of continuation lines; -1 after a line that found no slot, so
    // that its continuation lines are dropped with it.
    int currentSlot = FIXED_SLOT_COUNT;
    bool iconSeen = false;     // a MIDlet-Icon line was read
    bool midlet1Seen = false;  // a MIDlet-1 line was read
    bool nameSeen = false;     // a MIDlet-Name line was read
    int droppedLines = 0;      // lines that came after the table was full

    std::string baseName;        // archive name without ".jar", pinyin when renaming; UTF-8
    std::string sourceBaseName;  // archive name without ".jar", unfiltered
    std::string midletName;      // the game's name, for the second descriptor's file name

    // Empties every slot, the flags and the names.
    void Clear();
    void Set(int slot, std::string_view name, std::string_view value);
    // "name: value" CR LF for every slot with a name, in slot order.
    std::string FormatLines() const;
};
