// Constant-pool walk with bounds checks on every entry.
#include "classpatch/ConstantPoolWalk.h"

#include <algorithm>

#include "classpatch/Utf8NameRules.h"

namespace {

constexpr std::size_t kCountOffset = 8;  // magic u4, minor_version u2, major_version u2
// The first entry follows the two-byte count.
constexpr std::size_t kPoolOffset = 10;

}  // namespace

bool WalkConstantPool(ClassImage& image, const PatchOptions& options, PoolScan& scan,
                      std::string& problem) {
    // This check also keeps the U2At read below inside the image.
    if (!image.Has(0, kPoolOffset)) {
        problem = "the file ends inside the class header";
        return false;
    }
    scan.count = image.U2At(kCountOffset);
    // Counts 0 and 1 both describe a pool without entries.
    if (scan.count < 2) {
        problem = "constant_pool_count is " + std::to_string(scan.count);
        return false;
    }
    // Every entry takes at least 3 bytes, so the file's size bounds how many
    // slots can be real, whatever the count claims.
    const std::size_t fitting = (image.Size() - kPoolOffset) / 3 + 1;
    scan.slots.clear();
    scan.slots.reserve(std::min<std::size_t>(scan.count, fitting + 1));
    // slots and tags are indexed by pool index: slots[i] is where entry i starts, and 0 marks an
    // index without an entry.
    scan.slots.push_back(0);  // index 0 names no entry
    scan.tags.clear();
    scan.tags.reserve(scan.slots.capacity());
    scan.tags.push_back(0);
    scan.memberRefs.clear();
    scan.memberRefs.reserve(std::min<std::size_t>(scan.count, fitting));

    std::size_t pos = kPoolOffset;
    // i is 32-bit so that the extra step for a Long or Double at index 65534 cannot wrap around to
    // 0.
    for (std::uint32_t i = 1; i < scan.count; ++i) {
        std::uint8_t tag = 0;
        if (!image.ReadU1(pos, tag)) {
            problem = "constant #" + std::to_string(i) + " lies past the end of the file";
            return false;
        }
        std::size_t size = 0;
        // The sizes include the tag byte, so a Utf8 entry of length 5 takes 8 bytes; any tag not
        // listed rejects the file.
        switch (tag) {
            case CONSTANT_Utf8: {
                std::uint16_t length = 0;
                if (!image.ReadU2(pos + 1, length)) {
                    problem = "constant #" + std::to_string(i) + " runs past the end of the file";
                    return false;
                }
                size = 3 + std::size_t{length};
                break;
            }
            case CONSTANT_Integer:
            case CONSTANT_Float:
                size = 5;
                break;
            case CONSTANT_Long:
            case CONSTANT_Double:
                size = 9;
                break;
            case CONSTANT_Class:
            case CONSTANT_String:
                size = 3;
                break;
            case CONSTANT_Fieldref:
            case CONSTANT_Methodref:
            case CONSTANT_InterfaceMethodref:
            case CONSTANT_NameAndType:
                size = 5;
                break;
            default:
                problem = "constant #" + std::to_string(i) + " has the unknown tag " +
                          std::to_string(tag);
                return false;
        }
        // This check comes after sizing, so a truncated entry is rejected before ScanUtf8Entry
        // reads its text.
        if (!image.Has(pos, size)) {
            problem = "constant #" + std::to_string(i) + " runs past the end of the file";
            return false;
        }
        scan.slots.push_back(pos);
        scan.tags.push_back(tag);
        if (tag == CONSTANT_Utf8) {
            ScanUtf8Entry(image, pos + 3, size - 3, static_cast<std::uint16_t>(i), options, scan);
        } else if (tag == CONSTANT_Methodref || tag == CONSTANT_InterfaceMethodref) {
            // Only method references are kept; field references are not.
            scan.memberRefs.push_back(pos);
        } else if (tag == CONSTANT_Long || tag == CONSTANT_Double) {
            // The second slot has no entry of its own.
            if (++i < scan.count) {
                // The placeholder is pushed only while the index stays below count, so slots and
                // tags end with exactly count elements.
                scan.slots.push_back(0);
                scan.tags.push_back(0);
            }
        }
        pos += size;
    }
    // In the class-file format access_flags follows the pool, so this is where the rest of the
    // class begins.
    scan.accessFlags = pos;
    return true;
}
