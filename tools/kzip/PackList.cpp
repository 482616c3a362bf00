// Expanding file patterns with the platform's no-follow folder walk.
#include "tools/kzip/PackList.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

namespace {

constexpr char kManifestName[] = "META-INF/MANIFEST.MF";

// Casts to unsigned char first, because tolower's behavior is undefined for negative char values.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// "./a//b/" -> "a/b/"; empty stays empty.
std::string TidyFolder(const std::string& folder) {
    std::string tidy;
    std::size_t i = 0;
    if (!folder.empty() && folder[0] == '/') tidy = "/";
    while (i < folder.size()) {
        std::size_t end = folder.find('/', i);
        if (end == std::string::npos) end = folder.size();
        const std::string part = folder.substr(i, end - i);
        if (!part.empty() && part != ".") tidy += part + "/";
        i = end + 1;
    }
    return tidy;
}

// Where '\' separates paths too, it is read as '/'.
std::string WithForwardSlashes(std::string path) {
    // Applies only where the separator is not '/'. Elsewhere, a '\' stays part of the name.
    if constexpr (kPathSeparator != '/') std::replace(path.begin(), path.end(), kPathSeparator, '/');
    return path;
}

// A leading '/' is absolute everywhere. A drive letter counts as absolute only where the separator
// is not '/'.
bool IsAbsolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return true;
    // "C:" on Windows.
    return kPathSeparator != '/' && path.size() > 1 && path[1] == ':';
}

// A folder part that may become part of entry names: relative and never
// climbing out with "..", so that unpacking stays inside its target.
bool KeepsInside(const std::string& tidyFolder) {
    if (IsAbsolute(tidyFolder)) return false;
    // Prefixing '/' lets a leading ".." match the same test. "../x/" becomes "/../x/" and is
    // rejected, while "a..b/" is kept.
    return ("/" + tidyFolder).find("/../") == std::string::npos;
}

// Gathers the files for all arguments into result_, keeping entry names unique across arguments.
// Errors and skipped paths go into the same result.
class Collector {
public:
    // The output path is kept in MakeFullPath form, the same form AddFile makes of each candidate,
    // so the two are compared alike.
    Collector(bool recurse, const std::string& excludedPath, PackListResult& result)
        : recurse_(recurse), excluded_(MakeFullPath(excludedPath)), result_(result) {}

    // False when the argument named a file that is not there.
    bool AddArgument(const std::string& given) {
        const std::string argument = WithForwardSlashes(given);
        std::string folder, pattern;
        const auto slash = argument.rfind('/');
        if (slash == std::string::npos) {
            pattern = argument;
        } else {
            folder = argument.substr(0, slash + 1);
            pattern = argument.substr(slash + 1);
        }
        folder = TidyFolder(folder);
        // A trailing '/', as in "src/", leaves no pattern, which means every file in that folder.
        if (pattern.empty()) pattern = "*";
        if (!HasWildcard(pattern)) {
            const std::string path = folder + pattern;
            // A name without wildcards is looked up directly. An empty path means the current
            // folder.
            switch (GetEntryKind(path.empty() ? "." : path)) {
                case EntryKind::Folder:
                    folder = TidyFolder(path);
                    pattern = "*";
                    break;
                case EntryKind::File:
                    // The entry name keeps the folder part only when that part stays inside.
                    // "/tmp/a.txt" is stored as "a.txt".
                    AddFile(path, (KeepsInside(folder) ? folder : std::string()) + pattern);
                    return true;
                case EntryKind::Missing:
                    result_.error = "file not found: " + given;
                    return false;
                default:
                    // Links and special files named directly are reported and left out, but they
                    // are not an error.
                    result_.skipped.push_back(path);
                    return true;
            }
        }
        // The pattern is lowered once here and each name is lowered in Walk, so matching ignores
        // ASCII case.
        Walk(folder, KeepsInside(folder) ? folder : std::string(), Lower(pattern));
        return true;
    }

private:
    void Walk(const std::string& folder, const std::string& namePrefix,
              const std::string& lowerPattern) {
        std::vector<FolderEntry> entries;
        // Lists every entry and filters here, so sub-folders are found for recursion whatever the
        // pattern. A folder that cannot be listed is reported as skipped, not as an error.
        if (!ListFolder(folder.empty() ? "." : folder, "*", entries)) {
            result_.skipped.push_back(folder);
            return;
        }
        for (const auto& entry : entries) {
            const std::string path = folder + entry.name;
            switch (entry.kind) {
                case EntryKind::File:
                    if (MatchesWildcard(Lower(entry.name), lowerPattern)) {
                        AddFile(path, namePrefix + entry.name);
                    }
                    break;
                case EntryKind::Folder:
                    // Sub-folders are entered only with /r, and the same pattern applies at every
                    // depth. The entry name gains one folder part per level.
                    if (recurse_) Walk(path + "/", namePrefix + entry.name + "/", lowerPattern);
                    break;
                default:
                    // A link may point anywhere, even outside the tree: never followed.
                    if (MatchesWildcard(Lower(entry.name), lowerPattern)) {
                        result_.skipped.push_back(path);
                    }
                    break;
            }
        }
    }

    void AddFile(const std::string& path, const std::string& entryName) {
        // The output file is never packed, even when a pattern matches it.
        if (MakeFullPath(path) == excluded_) return;
        // The first path found for a name wins. A later file with the same entry name is dropped
        // without a message.
        if (!names_.insert(entryName).second) return;  // named by two patterns
        result_.items.push_back({entryName, path});
    }

    bool recurse_;
    std::string excluded_;
    PackListResult& result_;
    std::set<std::string> names_;
};

// META-INF/MANIFEST.MF first (some phones look for it only there), in any
// case when no entry has the exact name; then byte order of the names.
void Order(std::vector<PackItem>& items) {
    // Sorts by bytes first, then rotates, which moves only the manifest to the front and keeps the
    // rest sorted. "A", "META-INF/MANIFEST.MF", "b" become the manifest, "A", "b".
    std::sort(items.begin(), items.end(),
              [](const PackItem& a, const PackItem& b) { return a.entryName < b.entryName; });
    auto manifest = std::find_if(items.begin(), items.end(), [](const PackItem& item) {
        return item.entryName == kManifestName;
    });
    // A spelling that differs in case is used only when the exact name is absent. If there are
    // several, the first in byte order wins.
    if (manifest == items.end()) {
        const std::string lower = Lower(kManifestName);
        manifest = std::find_if(items.begin(), items.end(), [&](const PackItem& item) {
            return Lower(item.entryName) == lower;
        });
    }
    if (manifest != items.end()) std::rotate(items.begin(), manifest, manifest + 1);
}

// Stand-ins of the map that the list does not hold (a file the conversion
// removed) are passed over.
bool Rename(std::vector<PackItem>& items, const EntryNameMap& names, std::string& error) {
    // Starts with every current name, so a mapped name that clashes with any existing entry, or
    // with an earlier rename, is caught.
    std::set<std::string> entryNames;
    for (const auto& item : items) entryNames.insert(item.entryName);
    for (auto& item : items) {
        const auto mapped = std::find_if(
            names.begin(), names.end(), [&](const auto& m) { return m.standIn == item.entryName; });
        if (mapped == names.end()) continue;
        if (!entryNames.insert(mapped->entryName).second) {
            error = "name map: another file is already stored as " + mapped->entryName;
            return false;
        }
        item.entryName = mapped->entryName;
    }
    return true;
}

}  // namespace

PackListResult MakePackList(const std::vector<std::string>& filePatterns, bool recurse,
                            const std::string& excludedPath, const EntryNameMap& names) {
    PackListResult result;
    Collector collector(recurse, excludedPath, result);
    for (const auto& argument : filePatterns) {
        // The first missing file stops the expansion, with its error set.
        if (!collector.AddArgument(argument)) return result;
    }
    // Skipped links and special files do not count as matches.
    if (result.items.empty()) {
        result.error = "no files matched";
        return result;
    }
    if (!Rename(result.items, names, result.error)) return result;
    // Renaming comes before ordering, so the manifest is found by its final name and the byte
    // order uses the names as stored.
    Order(result.items);
    return result;
}
