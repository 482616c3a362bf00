// Files and folders on POSIX systems.
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

EntryKind GetEntryKind(const std::string& path) {
    struct stat st;
    if (path.empty() || lstat(path.c_str(), &st) != 0) return EntryKind::Missing;
    if (S_ISLNK(st.st_mode)) return EntryKind::Symlink;
    if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
    if (S_ISREG(st.st_mode)) return EntryKind::File;
    return EntryKind::Other;
}

bool PathExists(const std::string& path) { return GetEntryKind(path) != EntryKind::Missing; }

bool IsFolder(const std::string& path) { return GetEntryKind(path) == EntryKind::Folder; }

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;
    // Iterative match with one backtrack point for the last '*'.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool ListFolder(const std::string& folder, std::string_view pattern,
                std::vector<FolderEntry>& entries) {
    entries.clear();
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return false;
    std::string base = folder;
    if (!base.empty() && base.back() != '/') base += '/';
    while (const dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!MatchesWildcard(name, pattern)) continue;
        EntryKind kind;
        switch (e->d_type) {
            case DT_REG: kind = EntryKind::File; break;
            case DT_DIR: kind = EntryKind::Folder; break;
            case DT_LNK: kind = EntryKind::Symlink; break;
            case DT_UNKNOWN: kind = GetEntryKind(base + std::string(name)); break;
            default: kind = EntryKind::Other; break;
        }
        entries.push_back({std::string(name), kind});
    }
    closedir(dir);
    return true;
}

bool IsReadOnly(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return chmod(path.c_str(), mode) == 0;
}

std::int64_t FileSize(const std::string& path, bool followLink) {
    struct stat st;
    const int r = followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
    if (r != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

bool MoveFileReplace(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    if (!CopyFileTo(from, to, false)) return false;
    return DeleteFileAt(from);
}

bool CopyFileTo(const std::string& from, const std::string& to, bool failIfExists,
                bool followSourceLink) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | (followSourceLink ? 0 : O_NOFOLLOW));
    if (in < 0) return false;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = open(to.c_str(), flags, 0644);
    if (out < 0) {
        close(in);
        return false;
    }
    std::vector<std::uint8_t> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    close(in);
    if (close(out) != 0) ok = false;
    if (!ok) unlink(to.c_str());
    return ok;
}

bool DeleteFileAt(const std::string& path) { return unlink(path.c_str()) == 0; }

bool CreateFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

bool RemoveEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

namespace {

constexpr int kMaxTreeDepth = 512;

// Opens the folder `name` inside `parent` without following a link. A
// folder its owner may not enter gets u+rwx first (through an O_PATH
// handle, so the change reaches exactly the folder that was checked).
int OpenChildFolder(int parent, const char* name) {
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    const int handle = openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return -1;
    struct stat st;
    const std::string viaProc = "/proc/self/fd/" + std::to_string(handle);
    if (fstat(handle, &st) == 0 && st.st_uid == geteuid()) chmod(viaProc.c_str(), 0700);
    close(handle);
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes what the open folder `fd` holds; the handle stays open.
void RemoveContents(int fd, int depth) {
    const int listing = dup(fd);
    if (listing < 0) return;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    for (const auto& name : names) {
        struct stat st;
        if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode) && depth < kMaxTreeDepth) {
            const int child = OpenChildFolder(fd, name.c_str());
            if (child >= 0) {
                RemoveContents(child, depth + 1);
                close(child);
            }
            unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            unlinkat(fd, name.c_str(), 0);
        }
    }
}

}  // namespace

bool RemoveFolderTree(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    const std::string parentPath =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return false;
    const int parent = open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return false;
    const int fd = OpenChildFolder(parent, name.c_str());
    bool removed = false;
    if (fd >= 0) {
        RemoveContents(fd, 0);
        close(fd);
        removed = unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
    }
    close(parent);
    return removed;
}

bool IsOwnFolder(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st;
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

bool MakeOwnerAccessible(const std::string& path) {
    const int handle = open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return false;
    struct stat st;
    bool ok = fstat(handle, &st) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
    if (ok) {
        const mode_t wanted = S_IRUSR | S_IWUSR | (S_ISDIR(st.st_mode) ? S_IXUSR : 0);
        if ((st.st_mode & wanted) != wanted) {
            const std::string viaProc = "/proc/self/fd/" + std::to_string(handle);
            ok = chmod(viaProc.c_str(), (st.st_mode & 07777) | wanted) == 0;
        }
    }
    close(handle);
    return ok;
}

bool CreatePrivateFolder(const std::string& path) {
    // A trailing '/' would make lstat follow a planted link.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    if (ok && (st.st_mode & 077) != 0) ok = fchmod(fd, 0700) == 0;
    close(fd);
    return ok;
}

std::string CreateUniquePrivateFolder(const std::string& prefix) {
    std::string pattern = prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern + "/";
}

std::string GetCurrentFolder() {
    std::vector<char> buffer(PATH_MAX + 1);
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    std::string path(buffer.data());
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

bool SetCurrentFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string MakeFullPath(const std::string& path) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        const std::string cwd = GetCurrentFolder();
        if (cwd.empty()) return {};
        full = cwd + full;
    }
    // Resolve "." and ".." by text, keeping a trailing '/'.
    const bool trailing = full.back() == '/';
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const auto& part : parts) result += "/" + part;
    if (result.empty()) return "/";
    if (trailing) result += '/';
    return result;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data, std::size_t maxBytes) {
    data.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        close(fd);
        return false;
    }
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got != data.size()) {
        data.clear();
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size);
    if (close(fd) != 0) ok = false;
    return ok;
}

bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size) {
    std::string temp = FolderOf(path);
    if (temp.back() != '/') temp += '/';
    temp += ".cobaltrix-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    struct stat st;
    if (ok && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        chmod(name.data(), st.st_mode & 07777);
    } else if (ok) {
        chmod(name.data(), 0644);
    }
    if (ok) ok = std::rename(name.data(), path.c_str()) == 0;
    if (!ok) unlink(name.data());
    return ok;
}
