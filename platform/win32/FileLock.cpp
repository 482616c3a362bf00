// The advisory lock on Windows: a byte-range lock on a handle, which the
// class keeps as a C runtime descriptor. The file is marked for deletion
// while still locked, so a waiting program finds it going and starts over.
#include "platform/FileLock.h"

#include <io.h>
#include <windows.h>

#include "platform/win32/WideText.h"

namespace {

// True when the open file is already marked for deletion: its last holder
// let go between our open and our lock.
bool DeletePending(HANDLE file) {
    FILE_STANDARD_INFO info{};
    return !GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) ||
           info.DeletePending;
}

}  // namespace

FileLock::Result FileLock::TryAcquire(const std::string& path) {
    Release();
    const std::wstring wide = WidePath(path);
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0) Sleep(1);
        const HANDLE file =
            CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // A file marked for deletion refuses every open until it is gone;
            // a folder refuses it for good.
            const DWORD error = GetLastError();
            const DWORD attributes = GetFileAttributesW(wide.c_str());
            if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
                !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                continue;
            }
            return Result::CannotOpen;
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file, &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
            CloseHandle(file);
            return Result::CannotOpen;
        }
        OVERLAPPED at{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            const bool busy = GetLastError() == ERROR_LOCK_VIOLATION;
            CloseHandle(file);
            return busy ? Result::HeldElsewhere : Result::CannotOpen;
        }
        if (DeletePending(file)) {
            CloseHandle(file);
            continue;
        }
        fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
        if (fd_ < 0) {
            CloseHandle(file);
            return Result::CannotOpen;
        }
        path_ = path;
        return Result::Acquired;
    }
    return Result::HeldElsewhere;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
    // Marked while still locked, so no one can take a file about to go.
    FILE_DISPOSITION_INFO dispose{TRUE};
    SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
    OVERLAPPED at{};
    UnlockFileEx(file, 0, 1, 0, &at);
    _close(fd_);
    fd_ = -1;
    path_.clear();
}
