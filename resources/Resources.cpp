// Lookup of the embedded resources by type and id.
#include "resources/Resources.h"

#include "resources/ResourceTable.h"

std::span<const std::uint8_t> LoadResourceData(std::string_view type, int id) {
    for (const ResourceEntry* e = resourceEntries; e->type != nullptr; ++e) {
        if (e->id == id && type == e->type) {
            return {reinterpret_cast<const std::uint8_t*>(e->begin),
                    static_cast<std::size_t>(e->end - e->begin)};
        }
    }
    return {};
}
