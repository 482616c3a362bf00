// In-place file access on Windows. The handle is opened without sharing,
// which is the exclusive lock, and kept as a C runtime descriptor.
#include "platform/ReadWriteFile.h"

#include <io.h>
#include <windows.h>

#include "platform/win32/WideText.h"

namespace {
// Turns the C runtime descriptor back into the Win32 handle that every call below needs.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
// Each ReadFile or WriteFile call moves at most 1 GiB, because those calls count bytes in a DWORD;
// a 3 GiB request becomes three calls.
constexpr std::size_t kChunk = 1u << 30;
}  // namespace

bool ReadWriteFile::Open(const std::string& path) {
    // Closes any earlier file first, so reopening never leaves a descriptor behind.
    Close();
    if (path.empty()) return false;
    // Share mode 0 keeps other opens out while the file is held. OPEN_EXISTING never creates a
    // file, and opening the reparse point itself lets the attribute check below see and refuse a
    // link.
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD refused =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY;
    // Only disk files that are not directories, links or read-only are accepted. No descriptor
    // owns the raw handle yet, so it is closed here.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & refused) != 0) {
        CloseHandle(file);
        return false;
    }
    // Once _open_osfhandle succeeds, the descriptor owns the handle and _close releases both; if
    // it fails, the handle is closed directly.
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (fd_ < 0) CloseHandle(file);
    return fd_ >= 0;
}

std::int64_t ReadWriteFile::Size() const {
    LARGE_INTEGER size;
    // Gives -1 when nothing is open or the size query fails.
    if (fd_ < 0 || !GetFileSizeEx(HandleOf(fd_), &size)) return -1;
    return size.QuadPart;
}

bool ReadWriteFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    auto* p = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        // Each chunk is a positioned transfer: the 64-bit offset is split into halves, so offset
        // 0x100000010 gives Offset 0x10 and OffsetHigh 1.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(size < kChunk ? size : kChunk);
        // A short read loops on from where it stopped. A read of zero bytes means end of file came
        // before `size` bytes, so it fails rather than looping forever.
        if (!ReadFile(HandleOf(fd_), p, want, &n, &at) || n == 0) return false;
        p += n;
        offset += n;
        size -= n;
    }
    return true;
}

bool ReadWriteFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(size < kChunk ? size : kChunk);
        // The same loop as ReadAt; a write that moves zero bytes ends it with false.
        if (!WriteFile(HandleOf(fd_), p, want, &n, &at) || n == 0) return false;
        p += n;
        offset += n;
        size -= n;
    }
    return true;
}

void ReadWriteFile::Close() {
    if (fd_ >= 0) {
        _close(fd_);
        fd_ = -1;
    }
}
