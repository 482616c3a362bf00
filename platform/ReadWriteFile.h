// A regular file opened for reading and rewriting in place. Used where a
// file from an unpacked archive is patched: the open never goes through a
// symbolic link, never blocks on a pipe or device, and holds an exclusive
// lock so no other patcher works on the same file at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ReadWriteFile {
public:
    ReadWriteFile() = default;
    ~ReadWriteFile() { Close(); }
    ReadWriteFile(const ReadWriteFile&) = delete;
    ReadWriteFile& operator=(const ReadWriteFile&) = delete;

    // False when `path` is a link, not a regular file, read-only (no write
    // permission for anyone), not writable by this process, or locked by
    // someone else.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // The size of the open file; -1 when it cannot be determined.
    std::int64_t Size() const;
    // Reads exactly `size` bytes from `offset`; false on an error or an
    // early end of file.
    bool ReadAt(std::uint64_t offset, void* data, std::size_t size) const;
    // Writes all `size` bytes at `offset`.
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    void Close();

private:
    int fd_ = -1;
};
