// Files and folders on POSIX systems.
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Loops because write may take only part of the buffer; a signal that interrupts it before
// anything is written is retried, and any other error stops the loop with false.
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

// The folder part of `path`, keeping its trailing '/': "/a/b" gives "/a/", "/b" gives "/", and a
// bare "b" gives ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

// lstat reports a link itself rather than its target, so a dangling link is Symlink, not Missing;
// an empty path is Missing without a system call.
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

bool ListFolder(const std::string& folder, std::string_view pattern,
                std::vector<FolderEntry>& entries) {
    entries.clear();
    // An empty folder name lists the current folder; `base` then stays empty, so names resolve
    // against it too.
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
            // Some file systems leave d_type unfilled; only then is the entry examined with lstat,
            // through `base` joined to its name.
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
    // The owner's, group's and others' write bits must all be clear to count as read-only.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool SetReadOnly(const std::string& path, bool readOnly) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    mode_t mode = st.st_mode & 07777;
    // Making a file read-only clears all three write bits, but making it writable again adds only
    // the owner's: 0644 becomes 0444, then 0644.
    mode = readOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return chmod(path.c_str(), mode) == 0;
}

std::int64_t FileSize(const std::string& path, bool followLink) {
    struct stat st;
    const int r = followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
    if (r != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

namespace {

// Copies the open regular file `in` into the open file `out`, at most
// `maxBytes` of it.
CopyOutcome CopyOpenFile(int in, int out, std::uint64_t maxBytes) {
    // A 64 KiB buffer reused for every read.
    std::vector<std::uint8_t> buffer(1 << 16);
    std::uint64_t copied = 0;
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return CopyOutcome::SourceUnreadable;
        if (n == 0) return CopyOutcome::Copied;
        copied += static_cast<std::uint64_t>(n);
        // The limit is checked before writing, so nothing past `maxBytes` reaches `out`: with a
        // limit of 100 and a 150-byte first read, TooLarge comes back with nothing written.
        if (copied > maxBytes) return CopyOutcome::TooLarge;
        if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n))) {
            // A write that fails for lack of space or quota reads as TargetFull; any other write
            // error is TargetUnwritable.
            return errno == ENOSPC || errno == EDQUOT ? CopyOutcome::TargetFull
                                                      : CopyOutcome::TargetUnwritable;
        }
    }
}

// Opens a source for copying: a regular file only, and never waiting for
// a writer (a named pipe would block the open).
int OpenCopySource(const std::string& from, bool followLink) {
    const int in =
        open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (in < 0) return -1;
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return -1;
    }
    // Non-blocking was needed only for the open; the flag is cleared so later reads wait for data
    // as usual.
    fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
    return in;
}

CopyOutcome CopyFile(const std::string& from, const std::string& to, bool failIfExists,
                     bool followSourceLink, std::uint64_t maxBytes) {
    const int in = OpenCopySource(from, followSourceLink);
    if (in < 0) return CopyOutcome::SourceUnreadable;
    const int flags =
        O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = open(to.c_str(), flags, 0644);
    if (out < 0) {
        const bool full = errno == ENOSPC || errno == EDQUOT;
        close(in);
        return full ? CopyOutcome::TargetFull : CopyOutcome::TargetUnwritable;
    }
    CopyOutcome outcome = CopyOpenFile(in, out, maxBytes);
    close(in);
    // An error that only close reports is counted as TargetFull, so it is not taken for a finished
    // copy.
    if (close(out) != 0 && outcome == CopyOutcome::Copied) outcome = CopyOutcome::TargetFull;
    // Every failure removes `to`, including a target this call truncated, so no partial copy stays
    // under that name.
    if (outcome != CopyOutcome::Copied) unlink(to.c_str());
    return outcome;
}

// A new empty file beside `path`, with a name no one else uses; -1 on failure.
int CreateTemporaryBeside(const std::string& path, std::string& temp) {
    const std::string folder = FolderOf(path);
    // "/a/b.txt" gives a pattern in "/a/", and "b.txt" one in "./"; mkostemp overwrites the six
    // X's in place, so the name must sit in a writable, NUL-ended buffer.
    const std::string pattern =
        (folder.back() == '/' ? folder : folder + "/") + ".cobaltrix-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) temp.assign(name.data());
    return fd;
}

// The target's mode, or an ordinary file's when it does not exist yet.
void TakeModeOf(const std::string& path, int fd) {
    struct stat st;
    const bool exists = lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    // Copying the target's permission bits makes the committed file keep the old file's mode; a
    // missing or non-regular target gives 0644.
    fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
}

}  // namespace

std::string StageFileBeside(const std::string& from, const std::string& to) {
    std::string temp;
    const int out = CreateTemporaryBeside(to, temp);
    if (out < 0) return {};
    TakeModeOf(to, out);
    // On one file system the rename replaces the empty temporary created above; the open handle is
    // then only closed.
    if (std::rename(from.c_str(), temp.c_str()) == 0) {
        close(out);
        return temp;
    }
    bool ok = false;
    // Only a cross-device error falls back to copying; any other rename failure leaves `ok` false
    // and removes the temporary.
    if (errno == EXDEV) {
        const int in = OpenCopySource(from, false);
        // fsync before returning, so the data is on disk before a later commit renames it over the
        // target.
        ok = in >= 0 && CopyOpenFile(in, out, UINT64_MAX) == CopyOutcome::Copied && fsync(out) == 0;
        if (in >= 0) close(in);
    }
    if (close(out) != 0) ok = false;
    if (!ok) {
        unlink(temp.c_str());
        return {};
    }
    // The source is deleted only after the copy is safely in place beside the target.
    unlink(from.c_str());
    return temp;
}

std::string StageDataBeside(const std::string& path, const void* data, std::size_t size) {
    std::string temp;
    const int fd = CreateTemporaryBeside(path, temp);
    if (fd < 0) return {};
    TakeModeOf(path, fd);
    // Flushed to disk before closing, so a rename in CommitStagedFile never exposes a file whose
    // data was not yet written.
    bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (!ok) {
        unlink(temp.c_str());
        return {};
    }
    return temp;
}

bool CommitStagedFile(const std::string& staged, const std::string& path) {
    // rename replaces `path` in one step, so readers see either the old file or the whole new one.
    if (std::rename(staged.c_str(), path.c_str()) == 0) return true;
    unlink(staged.c_str());
    return false;
}

bool MoveFileReplace(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    // Only a move across file systems is retried, as stage then commit.
    if (errno != EXDEV) return false;
    const std::string staged = StageFileBeside(from, to);
    return !staged.empty() && CommitStagedFile(staged, to);
}

bool CopyFileTo(const std::string& from, const std::string& to, bool failIfExists,
                bool followSourceLink) {
    // No byte limit: UINT64_MAX can never be exceeded by the running count.
    return CopyFile(from, to, failIfExists, followSourceLink, UINT64_MAX) == CopyOutcome::Copied;
}

CopyOutcome CopyUserFile(const std::string& from, const std::string& to, std::uint64_t maxBytes) {
    // Always creates a new file (an existing `to` fails) and reads the source through a final
    // link.
    return CopyFile(from, to, true, true, maxBytes);
}

bool DeleteFileAt(const std::string& path) { return unlink(path.c_str()) == 0; }

bool CreateFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

bool RemoveEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

namespace {

// Opens the folder `name` inside `parent` without following a link. A
// folder its owner may not enter gets u+rwx first (through an O_PATH
// handle, so the change reaches exactly the folder that was checked).
int OpenChildFolder(int parent, const char* name) {
    // The first try opens normally; only a refusal for lack of permission goes on to the repair
    // below.
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    const int handle = openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return -1;
    struct stat st;
    const std::string viaProc = "/proc/self/fd/" + std::to_string(handle);
    // chmod on the /proc/self/fd path reaches the folder behind the handle instead of looking
    // `name` up again, and only when this user owns it; 0700 replaces all its bits.
    if (fstat(handle, &st) == 0 && st.st_uid == geteuid()) chmod(viaProc.c_str(), 0700);
    close(handle);
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The names in the open folder `fd`; the handle stays open.
std::vector<std::string> NamesIn(int fd) {
    std::vector<std::string> names;
    // closedir closes the descriptor it was given, so the listing works on a duplicate and the
    // caller's `fd` stays open.
    const int listing = dup(fd);
    if (listing < 0) return names;
    DIR* dir = fdopendir(listing);
    if (dir == nullptr) {
        close(listing);
        return names;
    }
    while (const dirent* e = readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

// Visits everything below the open folder `root`, depth first, never
// through a link. It holds one folder open at a time and climbs back
// through "..", checked against the folder it came from, so a tree of any
// depth needs two descriptors and no recursion. `visit` (parent handle,
// name, status) sees every entry before a folder is entered and returns
// false to end the walk; `leave` (parent handle, name) follows a folder's
// contents.
template <class Visit, class Leave>
void WalkTree(int root, Visit visit, Leave leave) {
    // One entry per open level: the names still to visit, the folder's device and inode for
    // checking the climb back, and its name in its parent.
    struct Level {
        std::vector<std::string> names;
        std::size_t next = 0;
        dev_t device;
        ino_t inode;
        std::string name;  // in the folder above
    };
    struct stat st;
    int fd = dup(root);
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0) close(fd);
        return;
    }
    std::vector<Level> levels;
    // The root's level has no name, and leave is never called for it: the loop breaks when it is
    // popped.
    levels.push_back({NamesIn(fd), 0, st.st_dev, st.st_ino, {}});
    while (!levels.empty()) {
        Level& top = levels.back();
        if (top.next < top.names.size()) {
            const std::string name = top.names[top.next++];
            // An entry that vanished since the listing is skipped.
            if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (!visit(fd, name, st)) break;
            if (!S_ISDIR(st.st_mode)) continue;
            const int child = OpenChildFolder(fd, name.c_str());
            if (child < 0) continue;
            if (fstat(child, &st) != 0) {
                close(child);
                continue;
            }
            // The parent's handle is dropped on descent; it is reached again through "..", which
            // keeps two descriptors open at most.
            close(fd);
            fd = child;
            levels.push_back({NamesIn(fd), 0, st.st_dev, st.st_ino, name});
            continue;
        }
        // The name is moved out first because `top` refers into `levels` and dangles once the
        // level is popped.
        const std::string name = std::move(top.name);
        levels.pop_back();
        if (levels.empty()) break;
        const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Example: after walking "a" inside the root, ".." from "a" must show the root's recorded
        // device and inode before leave(root handle, "a") runs.
        if (up < 0 || fstat(up, &st) != 0 || st.st_dev != levels.back().device ||
            st.st_ino != levels.back().inode) {
            // The tree was moved meanwhile: stop rather than act elsewhere.
            if (up >= 0) close(up);
            break;
        }
        close(fd);
        fd = up;
        leave(fd, name);
    }
    close(fd);
}

// Removes what the open folder `fd` holds, as far as it can.
void RemoveContents(int fd) {
    WalkTree(
        fd,
        [](int at, const std::string& entry, const struct stat& st) {
            // Anything not a folder, links included, is unlinked at once; folders are removed in
            // leave once their contents are gone. Failures are ignored and the walk goes on.
            if (!S_ISDIR(st.st_mode)) unlinkat(at, entry.c_str(), 0);
            return true;
        },
        [](int at, const std::string& entry) { unlinkat(at, entry.c_str(), AT_REMOVEDIR); });
}

// Opens the folder `folder` names, the last step without following a link.
int OpenFolderNoFollow(const std::string& folder, int& parent, std::string& name) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "/tmp/x/" is trimmed to "/tmp/x" and splits into parent "/tmp" and name "x"; "/x" gives
    // parent "/", and "x" gives ".".
    const auto slash = path.rfind('/');
    const std::string parentPath =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Set before any early return so the caller can always test and close it.
    parent = -1;
    // ".", ".." and "/" (whose name comes out empty) are refused, as they name no entry that
    // unlinkat could remove.
    if (name.empty() || name == "." || name == "..") return -1;
    // Links in the parent path are followed; only the last step is opened without following.
    parent = open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return -1;
    return OpenChildFolder(parent, name.c_str());
}

}  // namespace

bool RemoveFolderTree(const std::string& folder) {
    int parent;
    std::string name;
    const int fd = OpenFolderNoFollow(folder, parent, name);
    bool removed = false;
    if (fd >= 0) {
        RemoveContents(fd);
        // The folder's own handle is closed before the folder is removed from its parent.
        close(fd);
        removed = unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
    }
    if (parent >= 0) close(parent);
    return removed;
}

std::uint64_t FolderTreeSize(const std::string& folder, std::uint64_t stopAbove) {
    int parent;
    std::string name;
    const int fd = OpenFolderNoFollow(folder, parent, name);
    if (parent >= 0) close(parent);
    if (fd < 0) return 0;
    std::uint64_t total = 0;
    WalkTree(
        fd,
        [&](int, const std::string&, const struct stat& st) {
            // Whichever is larger: a sparse file still counts its length.
            total += std::max<std::uint64_t>(static_cast<std::uint64_t>(st.st_size),
                                             static_cast<std::uint64_t>(st.st_blocks) * 512);
            // Returning false ends the walk, so the result can exceed `stopAbove` by the last
            // entry counted. The folder itself adds nothing, only its entries.
            return total <= stopAbove;
        },
        [](int, const std::string&) {});
    close(fd);
    return total;
}

namespace {

std::string PinnedPrefix() { return "/proc/" + std::to_string(getpid()) + "/fd/"; }

// The handle behind a path PinFolder returned; -1 for any other path.
int PinnedHandle(const std::string& pinned) {
    const std::string prefix = PinnedPrefix();
    // A pinned path looks like "/proc/<pid>/fd/7/": this process's prefix, digits, then a final
    // '/'.
    if (pinned.size() <= prefix.size() + 1 || pinned.compare(0, prefix.size(), prefix) != 0 ||
        pinned.back() != '/') {
        return -1;
    }
    int fd = 0;
    for (std::size_t i = prefix.size(); i + 1 < pinned.size(); ++i) {
        // Anything but digits is refused, and the bound stops the number growing past what an int
        // holds; "…/fd/7/" yields 7.
        if (pinned[i] < '0' || pinned[i] > '9' || fd > 100000) return -1;
        fd = fd * 10 + (pinned[i] - '0');
    }
    return fd;
}

}  // namespace

bool EmptyPinnedFolder(const std::string& pinned) {
    // Only a pinned path may be followed to its folder: any other could be
    // a link planted to make this empty someone else's folder.
    if (PinnedHandle(pinned) < 0) return false;
    // This open follows the /proc link to the folder that PinFolder held open.
    const int fd = open(pinned.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    RemoveContents(fd);
    // Entries that could not be removed make this false.
    const bool empty = NamesIn(fd).empty();
    close(fd);
    return empty;
}

bool PathCanBeSwapped(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.rfind('/');
    // A bare name has no folder to check and counts as swappable.
    if (slash == std::string::npos) return true;
    // Only the parent is resolved; the last step is appended as written, so a link there is
    // checked as itself.
    char* resolved = realpath(slash == 0 ? "/" : path.substr(0, slash).c_str(), nullptr);
    if (resolved == nullptr) return true;
    std::string chain = resolved;
    free(resolved);
    if (chain.back() != '/') chain += '/';
    chain += path.substr(slash + 1);

    const uid_t me = geteuid();
    std::size_t end = 0;  // the current folder is chain[0, end], "/" first
    while (end < chain.size()) {
        // For "/home/u/tmp" the loop examines "/", then "/home", then "/home/u", each time with
        // the step that follows it.
        const std::string current = end == 0 ? "/" : chain.substr(0, end);
        std::size_t next = chain.find('/', end + 1);
        if (next == std::string::npos) next = chain.size();
        struct stat dir;
        // A folder that cannot be examined is taken as swappable.
        if (stat(current.c_str(), &dir) != 0) return true;
        if (dir.st_uid != 0 && dir.st_uid != me) return true;
        const bool othersWrite =
            (dir.st_mode & S_IWOTH) != 0 || ((dir.st_mode & S_IWGRP) != 0 && dir.st_gid != 0);
        if (othersWrite) {
            // In a sticky folder only an entry's owner may move it.
            if ((dir.st_mode & S_ISVTX) == 0) return true;
            struct stat entry;
            const std::string step = chain.substr(0, next);
            // In a sticky folder the next step must belong to root or this user, or it could be
            // moved by its owner.
            if (lstat(step.c_str(), &entry) == 0 && entry.st_uid != 0 && entry.st_uid != me) {
                return true;
            }
        }
        end = next;
    }
    return false;
}

std::string PinFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st;
    // Only a folder owned by this user with no group or other permission bits is pinned.
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        close(fd);
        return {};
    }
    // The handle stays open until UnpinFolder closes it.
    return PinnedPrefix() + std::to_string(fd) + "/";
}

void UnpinFolder(const std::string& pinned) {
    const int fd = PinnedHandle(pinned);
    if (fd >= 0) close(fd);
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
        // A folder also needs search permission: mode 0500 becomes 0700, while a file at 0400
        // becomes 0600.
        const mode_t wanted = S_IRUSR | S_IWUSR | (S_ISDIR(st.st_mode) ? S_IXUSR : 0);
        // Modes that already grant all wanted bits are left untouched.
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
    // An existing entry is accepted here; the open and checks below decide whether it is a usable
    // folder.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    // A folder of ours that grants group or others anything is narrowed to 0700.
    if (ok && (st.st_mode & 077) != 0) ok = fchmod(fd, 0700) == 0;
    close(fd);
    return ok;
}

std::string CreateUniquePrivateFolder(const std::string& prefix) {
    std::string pattern = prefix + "XXXXXX";
    // mkdtemp creates the folder with mode 0700 and writes the unique suffix into `pattern` in
    // place.
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern + "/";
}

std::int64_t FreeSpace(const std::string& folder) {
    struct statvfs st;
    if (statvfs(folder.c_str(), &st) != 0) return -1;
    // The blocks kept back for the administrator are open to root alone.
    const auto blocks = geteuid() == 0 ? st.f_bfree : st.f_bavail;
    // Block counts are in units of the fragment size, hence the multiplication.
    return static_cast<std::int64_t>(blocks) * static_cast<std::int64_t>(st.f_frsize);
}

std::string GetCurrentFolder() {
    // One byte more than PATH_MAX leaves room for the terminating NUL.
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
        // The current folder ends in '/', so a relative path joins directly.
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
            // ".." above the root is dropped: "/../a" gives "/a". With current folder "/x/",
            // "a/../b/./c/" gives "/x/b/c/".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const auto& part : parts) result += "/" + part;
    // A path that resolves to nothing, such as "/..", is the root.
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
        // End of file before the expected size ends the loop; the size check below then reports
        // failure.
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    // A file that shrank while being read fails; one that grew is read only up to its size at
    // open.
    if (got != data.size()) {
        data.clear();
        return false;
    }
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size) {
    // 0644 applies only to a newly created file; an existing file keeps its mode. No fsync is done
    // here.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size);
    if (close(fd) != 0) ok = false;
    return ok;
}

bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size) {
    // Staging copies the existing file's mode, so replacing contents keeps its permissions.
    const std::string staged = StageDataBeside(path, data, size);
    return !staged.empty() && CommitStagedFile(staged, path);
}
