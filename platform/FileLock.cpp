#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Opens the lock file for reading, which is all a lock needs, so that
// users sharing the folder can all take it. An existing file is opened
// without O_CREAT: in a sticky folder the kernel may refuse O_CREAT on
// another user's file.
int OpenLockFile(const std::string& path) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) return fd;
        fd = open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// True when `path` still names the file open as `fd`: the last holder may
// have removed it between our open and our lock.
bool StillNamed(int fd, const std::string& path) {
    struct stat open, named;
    return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

FileLock::Result FileLock::TryAcquire(const std::string& path) {
    Release();
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = OpenLockFile(path);
        if (fd < 0) return Result::CannotOpen;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            close(fd);
            return busy ? Result::HeldElsewhere : Result::CannotOpen;
        }
        if (StillNamed(fd, path)) {
            fd_ = fd;
            path_ = path;
            return Result::Acquired;
        }
        close(fd);
    }
    return Result::HeldElsewhere;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    // Removed while still locked, so no one can take a file about to go.
    if (StillNamed(fd_, path_)) unlink(path_.c_str());
    flock(fd_, LOCK_UN);
    close(fd_);
    fd_ = -1;
    path_.clear();
}
