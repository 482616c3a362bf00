// A value file holds one line naming its type ("REG_BINARY" or "REG_SZ"),
// then the value's bytes. The default value of a key is the file "@".
#include "platform/SettingsStore.h"

#include <cstring>
#include <vector>

#include "platform/Environment.h"
#include "platform/FileSystem.h"

namespace {

// Each header carries its newline, so a read matches and strips the whole type line, and the
// value's bytes start right after it.
constexpr char kBinaryHeader[] = "REG_BINARY\n";
constexpr char kStringHeader[] = "REG_SZ\n";

// Turns a key name into a relative folder path; refuses "." and ".." parts
// so that no key reaches outside its root.
bool KeyToRelative(const std::string& key, std::string& out) {
    // Splits on '\' and skips empty parts: "Software\\Tool" gives "Software/Tool/", and a doubled,
    // leading or trailing '\' adds nothing; a key with no non-empty part gives an empty result and
    // fails.
    out.clear();
    std::size_t start = 0;
    // The loop runs while start <= size so that the text after the last '\' is read as a part too;
    // after that part start passes the end and the loop stops.
    while (start <= key.size()) {
        std::size_t end = key.find('\\', start);
        if (end == std::string::npos) end = key.size();
        const std::string part = key.substr(start, end - start);
        // A '/' inside a part is refused because it would add folder levels that the "." and ".."
        // check never sees.
        if (part == "." || part == ".." || part.find('/') != std::string::npos) return false;
        if (!part.empty()) out += part + "/";
        start = end + 1;
    }
    return !out.empty();
}

// Removes every trailing '/' but keeps a lone "/", so "/tmp/reg//" becomes "/tmp/reg" and the root
// suffix that follows is not doubled.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string ValueFile(const std::string& name) { return name.empty() ? "@" : name; }

bool MakeFolders(const std::string& path) {
    // Makes each ancestor in order; for "/x/a/" it visits "/x", "/x/a" and then "/x/a/" itself.
    // Starting at 1 skips an empty part before a leading '/'.
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            // IsFolder is checked again after a failed create, so a folder that appeared in the
            // meantime still counts as made.
            if (!IsFolder(part) && !CreateFolder(part) && !IsFolder(part)) return false;
        }
    }
    return true;
}

bool ReadTyped(const std::string& file, const char* header, std::vector<std::uint8_t>& bytes) {
    // The read is bounded at 1 << 20 bytes.
    if (!ReadWholeFile(file, bytes, 1 << 20)) return false;
    const std::size_t h = std::strlen(header);
    // A file shorter than the header, or one with another type line, is refused, so a string value
    // is never read as binary.
    if (bytes.size() < h || std::memcmp(bytes.data(), header, h) != 0) return false;
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(h));
    return true;
}

bool RemoveTree(const std::string& folder) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, "*", entries)) return false;
    for (const auto& e : entries) {
        const std::string path = folder + e.name;
        if (e.kind == EntryKind::Folder) {
            // Subfolders get a trailing '/' so that their entries can be joined as folder + name.
            // The results for single entries are not checked; only the removal of the folder
            // itself decides the result.
            RemoveTree(path + "/");
        } else {
            DeleteFileAt(path);
        }
    }
    return RemoveEmptyFolder(folder);
}

}  // namespace

std::string UserRegistryRoot() {
    // The override replaces the parent of the HKEY_CURRENT_USER folder.
    if (auto root = GetEnvironment("COBALTRIX_REGISTRY_ROOT"); root && !root->empty())
        return WithoutTrailingSlash(*root) + "/HKEY_CURRENT_USER/";
    std::string config = GetEnvironment("XDG_CONFIG_HOME").value_or("");
    // An empty or unset config variable falls back to HOME plus "/.config"; if HOME is unset as
    // well, the path begins at "/.config".
    if (config.empty()) config = GetEnvironment("HOME").value_or("") + "/.config";
    return config + "/cobaltrix/registry/HKEY_CURRENT_USER/";
}

std::string MachineRegistryRoot() {
    if (auto root = GetEnvironment("COBALTRIX_REGISTRY_ROOT"); root && !root->empty())
        return WithoutTrailingSlash(*root) + "/HKEY_LOCAL_MACHINE/";
    return "/etc/cobaltrix/registry/HKEY_LOCAL_MACHINE/";
}

bool ReadUserBinaryValue(const std::string& key, const std::string& name, void* out,
                         std::size_t size) {
    std::string rel;
    if (!KeyToRelative(key, rel)) return false;
    std::vector<std::uint8_t> bytes;
    if (!ReadTyped(UserRegistryRoot() + rel + ValueFile(name), kBinaryHeader, bytes)) return false;
    // The stored size must match exactly, and `out` is written only after every check has passed.
    if (bytes.size() != size) return false;
    std::memcpy(out, bytes.data(), size);
    return true;
}

bool WriteUserBinaryValue(const std::string& key, const std::string& name, const void* data,
                          std::size_t size) {
    std::string rel;
    if (!KeyToRelative(key, rel)) return false;
    const std::string folder = UserRegistryRoot() + rel;
    if (!MakeFolders(folder)) return false;
    // The whole file, header first and then the bytes, is built in memory and handed over in one
    // call.
    std::vector<std::uint8_t> bytes(kBinaryHeader, kBinaryHeader + std::strlen(kBinaryHeader));
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
    return ReplaceFileContents(folder + ValueFile(name), bytes.data(), bytes.size());
}

std::string UserValueLocation(const std::string& key, const std::string& name) {
    std::string rel;
    if (!KeyToRelative(key, rel)) return {};
    return UserRegistryRoot() + rel + ValueFile(name);
}

bool DeleteUserKey(const std::string& key) {
    std::string rel;
    if (!KeyToRelative(key, rel)) return false;
    const std::string folder = UserRegistryRoot() + rel;
    // A missing key fails rather than counting as already deleted.
    if (!IsFolder(folder)) return false;
    return RemoveTree(folder);
}

bool ReadMachineDefaultString(const std::string& key, std::string& out) {
    std::string rel;
    if (!KeyToRelative(key, rel)) return false;
    std::vector<std::uint8_t> bytes;
    // Only the default value "@" is read here, and it must carry the string header.
    if (!ReadTyped(MachineRegistryRoot() + rel + "@", kStringHeader, bytes)) return false;
    out.assign(bytes.begin(), bytes.end());
    // A stored terminator ends the text, as a registry string's would.
    if (const auto nul = out.find('\0'); nul != std::string::npos) out.resize(nul);
    return true;
}
