// A small file system of its own for full-disk cases and for moves across
// file systems: a tmpfs of a given size, mounted for the test's lifetime.
// Mounting needs root; Mounted() tells whether it worked.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class SmallTmpfs {
public:
    explicit SmallTmpfs(std::size_t bytes) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cobaltrix-tmpfs-XXXXXX").string();
        path_ = std::string(mkdtemp(pattern.data())) + "/";
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ =
            geteuid() == 0 && mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        rmdir(path_.c_str());
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    // The mount point, with a trailing '/'.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool mounted_ = false;
};
