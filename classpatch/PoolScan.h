// What one walk over a class's constant pool leaves for the rest of the
// patch: where each entry stands, the method references, the entries that
// hold names of interest, and the findings so far. Also the checked look-ups
// that follow references between entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classpatch/ClassFeatureFlags.h"
#include "classpatch/ClassImage.h"

// Constant-pool tags the engine knows (class files of phone games use no others).
enum ConstantTag : std::uint8_t {
    CONSTANT_Utf8 = 1,
    CONSTANT_Integer = 3,
    CONSTANT_Float = 4,
    CONSTANT_Long = 5,
    CONSTANT_Double = 6,
    CONSTANT_Class = 7,
    CONSTANT_String = 8,
    CONSTANT_Fieldref = 9,
    CONSTANT_Methodref = 10,
    CONSTANT_InterfaceMethodref = 11,
    CONSTANT_NameAndType = 12,
};

// The settings that steer one patch.
struct PatchOptions {
    bool keyConvEnabled = false;  // rename the key-event methods
    bool fontReplace = false;     // look for Font.getFont and redirect it
};

// Pool indices of CONSTANT_Utf8 entries with names of interest; 0 is none.
struct NotedEntries {
    std::uint16_t getHeight = 0;       // "getHeight", the last
    std::uint16_t getWidth = 0;        // "getWidth", the last
    std::uint16_t intDescriptor = 0;   // "()I", the first
    std::uint16_t canvasName = 0;      // a helper canvas name, the last
    std::uint16_t fullCanvas = 0;      // Nokia's full canvas, the first
    std::uint16_t displayable = 0;     // the last
    std::uint16_t font = 0;            // only with fontReplace, the last
    std::uint16_t getFont = 0;         // only with fontReplace, the last
    std::uint16_t directGraphics = 0;  // the last
    std::uint16_t drawPixels = 0;      // the last
};

struct PoolScan {
    std::uint16_t count = 0;  // constant_pool_count
    // Offset of each entry's tag by pool index; 0 for index 0 and for the
    // unused second slot of a Long or Double (no entry starts at offset 0).
    std::vector<std::size_t> slots;
    // The tag of each entry by pool index, as the walk read it; 0 where
    // `slots` has no entry.
    std::vector<std::uint8_t> tags;
    // Offsets of the Methodref and InterfaceMethodref entries, in pool order.
    std::vector<std::size_t> memberRefs;
    std::size_t accessFlags = 0;  // offset of access_flags, just behind the pool
    NotedEntries noted;
    ClassFeatureFlags result = 0;
    ClassFeatureFlags changes = 0;  // what was rewritten in the image
};

// The tag of entry `index`; 0 when there is no such entry.
inline std::uint8_t TagOf(const ClassImage& image, const PoolScan& scan, std::uint32_t index) {
    (void)image;
    return index < scan.tags.size() ? scan.tags[index] : 0;
}
// The u2 at `field` bytes behind the tag of entry `index` when that entry
// has tag `tag`; 0 otherwise.
std::uint16_t ReferenceIn(const ClassImage& image, const PoolScan& scan, std::uint32_t index,
                          std::uint8_t tag, std::size_t field);
// The text of a CONSTANT_Utf8 entry; empty when `index` names none.
std::string_view Utf8Text(const ClassImage& image, const PoolScan& scan, std::uint32_t index);

// Checks that every reference inside the pool, this_class and super_class
// name an entry of the kind the format requires. False with a reason.
bool CheckPoolReferences(const ClassImage& image, const PoolScan& scan, std::string& problem);
