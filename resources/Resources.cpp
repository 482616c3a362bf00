// Lookup of the embedded resources by type and id.
#include "resources/Resources.h"

#include <cstddef>

#include "resources/ResourceTable.h"

namespace {

// Zero-initialised before any constructor runs, so a table may be added
// from another file's static initialisation in any order.
constexpr std::size_t kMaxExtraTables = 4;
const ResourceEntry* extraTables[kMaxExtraTables];
std::size_t extraTableCount;

std::span<const std::uint8_t> Find(const ResourceEntry* table, std::string_view type, int id) {
    for (const ResourceEntry* e = table; e->type != nullptr; ++e) {
        if (e->id == id && type == e->type) {
            return {reinterpret_cast<const std::uint8_t*>(e->begin),
                    static_cast<std::size_t>(e->end - e->begin)};
        }
    }
    return {};
}

}  // namespace

bool AddResourceTable(const ResourceEntry* table) {
    if (extraTableCount == kMaxExtraTables) return false;
    extraTables[extraTableCount++] = table;
    return true;
}

std::span<const std::uint8_t> LoadResourceData(std::string_view type, int id) {
    if (const auto found = Find(resourceEntries, type, id); !found.empty()) return found;
    for (std::size_t i = 0; i < extraTableCount; ++i) {
        if (const auto found = Find(extraTables[i], type, id); !found.empty()) return found;
    }
    return {};
}
