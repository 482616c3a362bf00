// The folder walk works through the current folder, as callers expect: it
// makes each folder current before enumerating it and leaves the last one
// current.
#include "convert/FolderWalker.h"

#include <vector>

#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

namespace {
// Deeper trees than any archive holds are not walked further; without links
// a walk cannot loop, so this only bounds the recursion.
constexpr int kMaxDepth = 512;

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}
}  // namespace

FolderWalker::FolderWalker() : root_(WithSlash(GetCurrentFolder())) {}

bool FolderWalker::OnFile(const std::string&) { return true; }

void FolderWalker::OnFolder(const std::string&, const std::string&) {}

bool FolderWalker::SetRoot(const std::string& folder) {
    const std::string full = MakeFullPath(folder);
    if (full.empty() || !IsFolder(full) || !SetCurrentFolder(full)) return false;
    root_ = WithSlash(full);
    return true;
}

bool FolderWalker::Walk(const std::string& pattern) {
    OnFolder(root_, std::string());
    return WalkFolder(root_, pattern, 0);
}

bool FolderWalker::WalkFolder(const std::string& folder, const std::string& pattern, int depth) {
    std::vector<FolderEntry> entries;
    SetCurrentFolder(folder);
    if (ListFolder(folder, pattern, entries)) {
        for (const auto& e : entries) {
            // Folders never reach OnFile, whatever their name; links are not followed.
            if (e.kind != EntryKind::File && e.kind != EntryKind::Other) continue;
            if (!OnFile(folder + e.name)) return false;
        }
    }
    SetCurrentFolder(folder);
    if (depth >= kMaxDepth || !ListFolder(folder, "*.*", entries)) return true;
    for (const auto& e : entries) {
        if (e.kind != EntryKind::Folder) continue;
        const std::string sub = folder + e.name + kPathSeparator;
        OnFolder(sub, folder);
        if (!WalkFolder(sub, pattern, depth + 1)) return false;
    }
    return true;
}

bool DeleteTree(const std::string& folder) { return RemoveFolderTree(folder); }
