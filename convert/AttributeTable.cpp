// Slot dispatch and the line format of the attribute table.
#include "convert/AttributeTable.h"

#include "convert/TextHelpers.h"
#include "platform/AnsiText.h"

namespace {

// Maps the eleven fixed manifest attributes to their slots and back, and fills, empties and prints
// an AttributeTable. A name's byte sum picks the one candidate slot, and the names are then
// compared; a compile-time check keeps every stored sum equal to its name's sum.
struct FixedSlot {
    std::string_view name;
    int sum;  // CharSum of the name: the dispatch key
};

constexpr std::array<FixedSlot, FIXED_SLOT_COUNT> fixedSlots = {{
    {"MIDlet-Jar-Size", 1329},
    {"MIDlet-Jar-URL", 1161},
    {"MIDlet-Icon", 981},
    {"MIDlet-1", 637},
    {"MIDlet-Name", 973},
    {"MIDlet-Vendor", 1210},
    {"MicroEdition-Configuration", 2635},
    {"MIDlet-Version", 1330},
    {"MicroEdition-Profile", 1988},
    {"Manifest-Version", 1610},
    {"MIDlet-Data-Size", 1422},
}};

// Counts each byte as a signed char, so a byte above 127 lowers the sum.
constexpr int ConstSum(std::string_view text) {
    int sum = 0;
    for (const char c : text) sum += static_cast<signed char>(c);
    return sum;
}

constexpr bool SumsMatchNames() {
    for (const FixedSlot& slot : fixedSlots) {
        if (ConstSum(slot.name) != slot.sum) return false;
    }
    return true;
}
// A mistyped key fails the build instead of making its slot unreachable.
static_assert(SumsMatchNames(), "a fixed slot's key must be the byte sum of its name");

}  // namespace

std::string_view FixedSlotName(int slot) {
    if (slot < 0 || slot >= FIXED_SLOT_COUNT) return {};
    return fixedSlots[static_cast<std::size_t>(slot)].name;
}

int FixedSlotFor(std::string_view name) {
    const std::int32_t sum = CharSum(name);
    for (int slot = 0; slot < FIXED_SLOT_COUNT; ++slot) {
        const FixedSlot& fixed = fixedSlots[static_cast<std::size_t>(slot)];
        // The first slot with an equal sum decides: if its name differs, the result is -1 and no
        // later slot is tried.
        if (fixed.sum == sum) return EqualsIgnoreCase(name, fixed.name) ? slot : -1;
    }
    return -1;
}

void AttributeTable::Clear() {
    for (std::string& name : names) name.clear();
    for (std::string& value : values) value.clear();
    // The first attribute without a fixed slot then lands in slot 11.
    nextFreeSlot = FIXED_SLOT_COUNT;
    currentSlot = FIXED_SLOT_COUNT;
    iconSeen = midlet1Seen = nameSeen = false;
    droppedLines = 0;
    baseName.clear();
    sourceBaseName.clear();
    midletName.clear();
}

void AttributeTable::Set(int slot, std::string_view name, std::string_view value) {
    // An out-of-range slot, such as -1 from FixedSlotFor, is ignored.
    if (slot < 0 || slot >= ATTRIBUTE_SLOT_COUNT) return;
    names[static_cast<std::size_t>(slot)] = name;
    values[static_cast<std::size_t>(slot)] = value;
}

std::string AttributeTable::FormatLines() const {
    std::string text;
    // The slot at nextFreeSlot is never filled, so the used slots end before it.
    for (int slot = 0; slot < nextFreeSlot && slot < ATTRIBUTE_SLOT_COUNT; ++slot) {
        const std::string& name = names[static_cast<std::size_t>(slot)];
        // Fixed slots never read stay empty and give no line.
        if (name.empty()) continue;
        text += name;
        text += ": ";
        text += values[static_cast<std::size_t>(slot)];
        text += "\r\n";
    }
    return text;
}
