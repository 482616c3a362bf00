// An advisory lock on a file, held for as long as the object lives: two
// programs sharing one temporary folder use it so that one run never
// removes the other's work. The holder removes the file when it lets go,
// and a holder that was killed holds nothing any more.
#pragma once

#include <string>

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result { Acquired, HeldElsewhere, CannotOpen };

    // Creates `path` when needed (never through a link) and takes the lock
    // without waiting.
    Result TryAcquire(const std::string& path);
    // Removes the file and lets go of the lock.
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::string path_;
};
