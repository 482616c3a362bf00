// Recursive folder walk with a per-file and a per-folder callback. Within
// one folder the matching files come first, then each sub-folder walked
// completely. Symbolic links are never followed: a link is neither reported
// as a file nor entered as a folder.
#pragma once

#include <string>

class FolderWalker {
public:
    // The root starts as the current folder.
    FolderWalker();
    virtual ~FolderWalker() = default;

    // Returning false stops the whole walk.
    virtual bool OnFile(const std::string& path);
    // `parent` is empty for the root.
    virtual void OnFolder(const std::string& path, const std::string& parent);

    // Makes `folder` the root (full path, trailing '/') and the current folder.
    bool SetRoot(const std::string& folder);
    const std::string& Root() const { return root_; }

    // Walks the root; false when a callback stopped the walk. Leaves the
    // current folder at the last folder visited.
    bool Walk(const std::string& pattern);

private:
    bool WalkFolder(const std::string& folder, const std::string& pattern, int depth);
    std::string root_;
};

// Removes `folder` and everything in it; a symbolic link inside is removed,
// never what it points to. True when the folder itself was removed.
bool DeleteTree(const std::string& folder);
