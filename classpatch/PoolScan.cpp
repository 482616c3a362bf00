// Checked look-ups between constant-pool entries and the reference check.
#include "classpatch/PoolScan.h"

namespace {

// These are the only three tags CheckPoolReferences reports as expected kinds.
const char* KindName(std::uint8_t tag) {
    switch (tag) {
        case CONSTANT_Utf8:
            return "Utf8";
        case CONSTANT_Class:
            return "Class";
        case CONSTANT_NameAndType:
            return "NameAndType";
        default:
            return "?";
    }
}

// The reference at `field` bytes behind the tag of entry `from` names an
// entry with tag `tag`. Inline: it runs for every reference of every class.
inline bool Refers(const ClassImage& image, const PoolScan& scan, std::uint32_t from,
                   std::size_t field, std::uint8_t tag) {
    // `field` is 1 for an entry's first u2 index and 3 for its second.
    return TagOf(image, scan, image.U2At(scan.slots[from] + field)) == tag;
}

// This always returns false, so a failing check can return its result directly. An example message
// is "constant #12 refers to #40, which is not a Class constant".
[[gnu::cold]] bool BadReference(const ClassImage& image, const PoolScan& scan, std::uint32_t from,
                                std::size_t field, std::uint8_t tag, std::string& problem) {
    const std::uint16_t target = image.U2At(scan.slots[from] + field);
    problem = "constant #" + std::to_string(from) + " refers to #" + std::to_string(target) +
              ", which is not a " + KindName(tag) + " constant";
    return false;
}

}  // namespace

// 0 is no valid pool index, so callers treat 0 as "no such entry".
std::uint16_t ReferenceIn(const ClassImage& image, const PoolScan& scan, std::uint32_t index,
                          std::uint8_t tag, std::size_t field) {
    if (TagOf(image, scan, index) != tag) return 0;
    std::uint16_t value = 0;
    image.ReadU2(scan.slots[index] + field, value);
    return value;
}

// The view points into the image's bytes. A wrong tag, or a length running past the image, gives
// an empty view.
std::string_view Utf8Text(const ClassImage& image, const PoolScan& scan, std::uint32_t index) {
    if (TagOf(image, scan, index) != CONSTANT_Utf8) return {};
    const std::size_t at = scan.slots[index];
    std::uint16_t length = 0;
    if (!image.ReadU2(at + 1, length) || !image.Has(at + 3, length)) return {};
    return {reinterpret_cast<const char*>(image.Data() + at + 3), length};
}

// Stops at the first bad reference and leaves its description in `problem`. A String entry must
// name a Utf8 entry just as a Class entry does.
bool CheckPoolReferences(const ClassImage& image, const PoolScan& scan, std::string& problem) {
    // The walk has made sure that every entry lies inside the image.
    for (std::uint32_t i = 1; i < scan.slots.size(); ++i) {
        switch (TagOf(image, scan, i)) {
            case CONSTANT_Class:
            case CONSTANT_String:
                if (!Refers(image, scan, i, 1, CONSTANT_Utf8))
                    return BadReference(image, scan, i, 1, CONSTANT_Utf8, problem);
                break;
            case CONSTANT_Fieldref:
            case CONSTANT_Methodref:
            case CONSTANT_InterfaceMethodref:
                if (!Refers(image, scan, i, 1, CONSTANT_Class))
                    return BadReference(image, scan, i, 1, CONSTANT_Class, problem);
                if (!Refers(image, scan, i, 3, CONSTANT_NameAndType))
                    return BadReference(image, scan, i, 3, CONSTANT_NameAndType, problem);
                break;
            case CONSTANT_NameAndType:
                if (!Refers(image, scan, i, 1, CONSTANT_Utf8))
                    return BadReference(image, scan, i, 1, CONSTANT_Utf8, problem);
                if (!Refers(image, scan, i, 3, CONSTANT_Utf8))
                    return BadReference(image, scan, i, 3, CONSTANT_Utf8, problem);
                break;
            // Utf8, Integer, Float, Long and Double entries, and the empty second slots, refer to
            // nothing.
            default:
                break;
        }
    }
    std::uint16_t thisClass = 0, superClass = 0;
    if (!image.ReadU2(scan.accessFlags + 2, thisClass) ||
        !image.ReadU2(scan.accessFlags + 4, superClass)) {
        problem = "the file ends before this_class and super_class";
        return false;
    }
    if (TagOf(image, scan, thisClass) != CONSTANT_Class) {
        problem = "this_class #" + std::to_string(thisClass) + " is not a Class constant";
        return false;
    }
    // Only a super_class of 0 may skip the Class check.
    if (superClass != 0 && TagOf(image, scan, superClass) != CONSTANT_Class) {
        problem = "super_class #" + std::to_string(superClass) + " is not a Class constant";
        return false;
    }
    return true;
}
