// Reading and writing the name map; the reader trusts nothing in the file.
#include "convert/EntryNameMap.h"

#include <cstdint>
#include <set>

#include "platform/FileSystem.h"

namespace {

// Far more than any game needs: two names of up to 64 KB per entry.
constexpr std::size_t kMaxMapBytes = 64u << 20;

}  // namespace

bool IsContainedEntryName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    // A second character ':' marks a drive-letter path such as "C:x", which is refused whatever
    // the first character is.
    if (name.size() >= 2 && name[1] == ':') return false;
    std::size_t start = 0;
    // The final component is checked too: for "a/.." the loop compares "a" and then "..". A
    // trailing separator leaves an empty last component, which passes.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool WriteEntryNameMap(const std::string& path, const EntryNameMap& map) {
    // Each string is followed by its own NUL, so an empty map writes an empty file and the reader
    // needs no count.
    std::string bytes;
    for (const auto& m : map) {
        bytes += m.standIn;
        bytes += '\0';
        bytes += m.entryName;
        bytes += '\0';
    }
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

bool ReadEntryNameMap(const std::string& path, EntryNameMap& map, std::string& error) {
    // Cleared first; a failure part-way leaves only the pairs accepted before the bad one.
    map.clear();
    std::vector<std::uint8_t> data;
    if (!ReadWholeFile(path, data, kMaxMapBytes)) {
        error = "cannot read the name map " + path;
        return false;
    }
    std::vector<std::string> names;
    std::size_t start = 0;
    // Each NUL closes one name. Bytes after the last NUL stay unclaimed, so a file that does not
    // end in NUL fails the check below.
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != 0) continue;
        names.emplace_back(reinterpret_cast<const char*>(data.data()) + start, i - start);
        start = i + 1;
    }
    if (start != data.size() || names.size() % 2 != 0) {
        error = "the name map " + path + " is not a list of name pairs";
        return false;
    }
    std::set<std::string> standIns;
    for (std::size_t i = 0; i < names.size(); i += 2) {
        for (const std::string* name : {&names[i], &names[i + 1]}) {
            if (!IsContainedEntryName(*name)) {
                error = "the name map holds a name that leaves its folder: " + *name;
                return false;
            }
        }
        if (!standIns.insert(names[i]).second) {
            error = "the name map names " + names[i] + " twice";
            return false;
        }
        map.push_back({names[i], names[i + 1]});
    }
    return true;
}
