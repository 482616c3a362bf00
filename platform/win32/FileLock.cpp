// The advisory lock on Windows: a byte-range lock on a handle, which the
// class keeps as a C runtime descriptor.
#include "platform/FileLock.h"

#include <io.h>
#include <windows.h>

#include "platform/win32/WideText.h"

FileLock::Result FileLock::TryAcquire(const std::string& path) {
    Release();
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Result::CannotOpen;
    OVERLAPPED at{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const bool busy = GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(file);
        return busy ? Result::HeldElsewhere : Result::CannotOpen;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (fd_ < 0) {
        CloseHandle(file);
        return Result::CannotOpen;
    }
    return Result::Acquired;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    OVERLAPPED at{};
    UnlockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)), 0, 1, 0, &at);
    _close(fd_);
    fd_ = -1;
}
