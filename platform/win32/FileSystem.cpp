// Files and folders on Windows. Paths arrive in UTF-8 with '\' or '/', and
// leave with '\'. Reparse points (symbolic links, junctions) take the place
// of POSIX links: never followed when deleting, walking or writing.
#include "platform/FileSystem.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win32/WideText.h"

namespace {

// Value GetFileAttributesW returns when a path cannot be queried; KindOf maps it to Missing, and
// every attribute check here tests for it first.
constexpr DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

// An empty path returns kNoAttributes without a system call. The path goes through
// WithoutTrailingSeparators first, so "C:\\tmp\\" and "C:\\tmp" query the same entry. The
// attributes are those of the entry itself, so a reparse point reports its own flags, not its
// target's.
DWORD AttributesOf(const std::string& path) {
    if (path.empty()) return kNoAttributes;
    return GetFileAttributesW(WidePath(WithoutTrailingSeparators(path)).c_str());
}

// The order of tests decides the kind. A junction or folder link carries both REPARSE_POINT and
// DIRECTORY, and because the reparse test comes first it is reported as Symlink, never Folder.
EntryKind KindOf(DWORD attributes) {
    if (attributes == kNoAttributes) return EntryKind::Missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return EntryKind::Symlink;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::Other;
    return EntryKind::File;
}

// An empty folder means the current folder, ".\\". Otherwise a separator is appended only when
// IsSeparator rejects the last character, so "C:\\a" becomes "C:\\a\\" and "C:\\a/" stays as it
// is.
std::string WithSeparator(const std::string& folder) {
    if (folder.empty()) return ".\\";
    return IsSeparator(folder.back()) ? folder : folder + "\\";
}

// WriteFile takes a DWORD count, so data is sent in pieces of at most 1 GiB, and partial writes
// are continued. For example, 3 GiB takes three calls when each completes. A write that reports
// zero bytes counts as failure, so the loop cannot spin.
bool WriteAll(HANDLE file, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const DWORD want = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
        DWORD n = 0;
        if (!WriteFile(file, p, want, &n, nullptr) || n == 0) return false;
        p += n;
        size -= n;
    }
    return true;
}

// Opens an existing regular file for reading; a final reparse point is
// opened itself (and refused) unless `followLink`.
HANDLE OpenRegularFile(const std::string& path, bool followLink) {
    // The sharing flags let others read, write or delete the file while it is open.
    // FILE_FLAG_OPEN_REPARSE_POINT makes CreateFileW open a final link itself instead of its
    // target.
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    BY_HANDLE_FILE_INFORMATION info;
    // The checks run on the open handle, so they judge what was actually opened. A non-disk handle
    // such as a pipe or device, a folder, or an unfollowed reparse point is closed and refused.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Creates a file for writing; an existing reparse point or folder at `path`
// is refused rather than written through.
HANDLE CreateForWriting(const std::string& path, bool failIfExists) {
    // A missing path passes this check and is created below. An existing folder or reparse point
    // fails before CreateFileW is reached.
    const DWORD attributes = AttributesOf(path);
    if (attributes != kNoAttributes &&
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
        return INVALID_HANDLE_VALUE;
    }
    // The share mode is 0, so no one else can open the file while it is written. CREATE_NEW fails
    // if anything exists at the path, and CREATE_ALWAYS truncates an existing file. The reparse
    // flag keeps a final link from being followed.
    return CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                       failIfExists ? CREATE_NEW : CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// As on POSIX systems, the read-only attribute does not stop a deletion.
bool ClearReadOnly(const std::wstring& path) {
    // Returns true only when the attribute was set and has now been cleared. For a file that was
    // not read-only it returns false, so DeleteWide does not retry.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_READONLY) &&
           SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// The entry is removed with one try, then retried only after ERROR_ACCESS_DENIED and a successful
// ClearReadOnly. If the second try fails, the read-only attribute stays cleared. RemoveDirectoryW
// on a folder reparse point removes only the link.
bool DeleteWide(const std::wstring& path, bool folder) {
    const auto remove = [&] {
        return folder ? RemoveDirectoryW(path.c_str()) != 0 : DeleteFileW(path.c_str()) != 0;
    };
    if (remove()) return true;
    return GetLastError() == ERROR_ACCESS_DENIED && ClearReadOnly(path) && remove();
}

// Bounds the recursion of RemoveContents. A folder at this depth is not descended into, so its
// removal fails if it still holds entries.
constexpr int kMaxTreeDepth = 512;

// Removes depth-first: a subfolder's contents go before the subfolder itself. All names are
// gathered before anything is deleted, so no search handle stays open across the recursive calls.
// Failures are ignored here; callers check the result afterwards.
void RemoveContents(const std::wstring& folder, int depth) {
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A missing or unlistable folder removes nothing and reports nothing.
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::pair<std::wstring, DWORD>> entries;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") entries.emplace_back(name, found.dwFileAttributes);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    for (const auto& [name, attributes] : entries) {
        const std::wstring path = folder + L"\\" + name;
        // Folder reparse points count as folders here too, so DeleteWide removes them with
        // RemoveDirectoryW.
        const bool isFolder = attributes & FILE_ATTRIBUTE_DIRECTORY;
        // A link to a folder is removed as the link, its target untouched.
        if (isFolder && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) && depth < kMaxTreeDepth)
            RemoveContents(path, depth + 1);
        DeleteWide(path, isFolder);
    }
}

// Either code means the volume ran out of space, and the copy reports TargetFull for both.
bool IsDiskFull(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

// The byte count is checked before each write, so nothing past the bound is written. For example,
// with maxBytes 100000 and full 65536-byte reads, the second read brings the count to 131072 and
// returns TooLarge with only 65536 bytes written. A file exactly maxBytes long copies.
// GetLastError is read right after WriteAll fails.
CopyOutcome CopyOpenFile(HANDLE in, HANDLE out, std::uint64_t maxBytes) {
    std::vector<std::uint8_t> buffer(1 << 16);
    std::uint64_t copied = 0;
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) {
            return CopyOutcome::SourceUnreadable;
        }
        if (n == 0) return CopyOutcome::Copied;
        copied += n;
        if (copied > maxBytes) return CopyOutcome::TooLarge;
        if (!WriteAll(out, buffer.data(), n)) {
            return IsDiskFull(GetLastError()) ? CopyOutcome::TargetFull
                                              : CopyOutcome::TargetUnwritable;
        }
    }
}

// The source is opened before the target, so a missing source never creates or truncates the
// target. Any outcome other than Copied deletes the target. A failed copy therefore leaves no
// target, even where CREATE_ALWAYS had truncated an existing one.
CopyOutcome CopyFileBounded(const std::string& from, const std::string& to, bool failIfExists,
                            bool followSourceLink, std::uint64_t maxBytes) {
    const HANDLE in = OpenRegularFile(from, followSourceLink);
    if (in == INVALID_HANDLE_VALUE) return CopyOutcome::SourceUnreadable;
    const HANDLE out = CreateForWriting(to, failIfExists);
    if (out == INVALID_HANDLE_VALUE) {
        // The error is read before CloseHandle, which may change it.
        const bool full = IsDiskFull(GetLastError());
        CloseHandle(in);
        return full ? CopyOutcome::TargetFull : CopyOutcome::TargetUnwritable;
    }
    CopyOutcome outcome = CopyOpenFile(in, out, maxBytes);
    CloseHandle(in);
    // A failed close after an otherwise complete copy is reported as TargetFull.
    if (!CloseHandle(out) && outcome == CopyOutcome::Copied) outcome = CopyOutcome::TargetFull;
    if (outcome != CopyOutcome::Copied) DeleteFileW(WidePath(to).c_str());
    return outcome;
}

// A name that no one is likely to pick, different on every call.
std::string UniqueSuffix() {
    // The static counter changes the value on every call within the process, even when the timer
    // reading repeats. It is mixed with the timer and the process id before the bits are
    // scrambled.
    static std::uint64_t counter = 0;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    std::uint64_t x = static_cast<std::uint64_t>(now.QuadPart) ^
                      (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
                      (++counter * 0x9E3779B97F4A7C15ull);
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    // Eight base-36 digits, least significant first, which gives 36^8, about 2.8 trillion,
    // possible suffixes.
    for (int i = 0; i < 8; ++i, x /= 36) suffix += kLetters[x % 36];
    return suffix;
}

// A new empty file beside `path`, with a name no one else uses.
HANDLE CreateTemporaryBeside(const std::string& path, std::string& temp) {
    // The folder part keeps its separator, so the temporary file lands in the same folder as path.
    // That keeps it on the same volume for the rename in CommitStagedFile. A path with no
    // separator puts the temporary in the current folder.
    const auto slash = path.find_last_of("\\/");
    const std::string folder =
        slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // Up to 100 names are tried. Only ERROR_FILE_EXISTS leads to another attempt; any other
    // failure returns the invalid handle at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + ".cobaltrix-" + UniqueSuffix();
        const HANDLE file = CreateFileW(WidePath(temp).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

// Links are not followed, so a link to a folder is Symlink, and IsFolder is false for it.
EntryKind GetEntryKind(const std::string& path) { return KindOf(AttributesOf(path)); }

bool PathExists(const std::string& path) { return GetEntryKind(path) != EntryKind::Missing; }

bool IsFolder(const std::string& path) { return GetEntryKind(path) == EntryKind::Folder; }

// Every name is listed with "*", and the pattern is applied afterwards by MatchesWildcard.
// ERROR_FILE_NOT_FOUND from FindFirstFileW means the folder has no entries, so the result is true
// with an empty list. Any other failure, such as a missing folder, gives false.
bool ListFolder(const std::string& folder, std::string_view pattern,
                std::vector<FolderEntry>& entries) {
    entries.clear();
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(WidePath(WithSeparator(folder) + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::string name = Narrow(found.cFileName);
        if (name == "." || name == ".." || !MatchesWildcard(name, pattern)) continue;
        entries.push_back({name, KindOf(found.dwFileAttributes)});
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return true;
}

// A missing path is not read-only.
bool IsReadOnly(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Reparse points are refused, so the attribute is never changed on a link. Other bits are kept:
// ARCHIVE|READONLY with readOnly false becomes ARCHIVE.
bool SetReadOnly(const std::string& path, bool readOnly) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == kNoAttributes || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    const DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                                  : attributes & ~FILE_ATTRIBUTE_READONLY;
    return SetFileAttributesW(WidePath(path).c_str(), wanted) != 0;
}

// Returns -1 for a missing path, a folder, a non-disk handle, or a link when followLink is false.
std::int64_t FileSize(const std::string& path, bool followLink) {
    const HANDLE file = OpenRegularFile(path, followLink);
    if (file == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER size;
    const bool ok = GetFileSizeEx(file, &size);
    CloseHandle(file);
    return ok ? size.QuadPart : -1;
}

// A folder moves without REPLACE_EXISTING, so an existing target makes it fail. Without
// MOVEFILE_COPY_ALLOWED, a move to another volume fails with ERROR_NOT_SAME_DEVICE and goes
// through staging; folders are never moved that way.
bool MoveFileReplace(const std::string& from, const std::string& to) {
    const std::wstring source = WidePath(from), target = WidePath(to);
    // A folder can only be renamed.
    const bool folder = IsFolder(from);
    const DWORD flags = folder ? 0 : MOVEFILE_REPLACE_EXISTING;
    // True only for paths that differ but compare equal ignoring case, such as "a.txt" to "A.txt".
    // Identical paths take the normal move.
    const bool caseOnly = source != target &&
                          CompareStringOrdinal(source.c_str(), -1, target.c_str(), -1, TRUE) == CSTR_EQUAL;
    if (!caseOnly) {
        if (MoveFileExW(source.c_str(), target.c_str(), flags)) return true;
        if (folder || GetLastError() != ERROR_NOT_SAME_DEVICE) return false;
        // Across volumes through a staged copy, so the target is never half written.
        const std::string staged = StageFileBeside(from, to);
        return !staged.empty() && CommitStagedFile(staged, to);
    }
    // Only the letter case changes: not every file system renames a name
    // onto itself, so the move goes through a name of its own.
    const std::wstring step = target + L".cobaltrix-rename";
    // Flags 0 means the move fails if a leftover step name already exists.
    if (!MoveFileExW(source.c_str(), step.c_str(), 0)) return false;
    if (MoveFileExW(step.c_str(), target.c_str(), 0)) return true;
    // Tries to move the entry back to its first name; that result is ignored, and the caller gets
    // false either way.
    MoveFileExW(step.c_str(), source.c_str(), 0);
    return false;
}

// An empty file is created first only to claim a unique name, and the source is then moved over it
// with REPLACE_EXISTING. Returns the temporary path, or an empty string with the temporary
// deleted.
std::string StageFileBeside(const std::string& from, const std::string& to) {
    std::string temp;
    const HANDLE file = CreateTemporaryBeside(to, temp);
    if (file == INVALID_HANDLE_VALUE) return {};
    CloseHandle(file);
    // A rename on one volume; across volumes a copy flushed to disk, after
    // which the source is deleted.
    if (MoveFileExW(WidePath(from).c_str(), WidePath(temp).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
        return temp;
    }
    DeleteFileW(WidePath(temp).c_str());
    return {};
}

// The data is flushed before the close, so it is on disk before CommitStagedFile renames it into
// place. Size 0 stages an empty file. Any failure deletes the temporary and returns an empty
// string.
std::string StageDataBeside(const std::string& path, const void* data, std::size_t size) {
    std::string temp;
    const HANDLE file = CreateTemporaryBeside(path, temp);
    if (file == INVALID_HANDLE_VALUE) return {};
    bool ok = WriteAll(file, data, size) && FlushFileBuffers(file);
    if (!CloseHandle(file)) ok = false;
    if (!ok) {
        DeleteFileW(WidePath(temp).c_str());
        return {};
    }
    return temp;
}

// Renames over the target in one step with write-through. On failure the staged file is deleted,
// so no temporary is left behind.
bool CommitStagedFile(const std::string& staged, const std::string& path) {
    const std::wstring from = WidePath(staged), to = WidePath(path);
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    DeleteFileW(from.c_str());
    return false;
}

// UINT64_MAX means the copy can never report TooLarge.
bool CopyFileTo(const std::string& from, const std::string& to, bool failIfExists,
                bool followSourceLink) {
    return CopyFileBounded(from, to, failIfExists, followSourceLink, UINT64_MAX) ==
           CopyOutcome::Copied;
}

// Never overwrites an existing target (CREATE_NEW), and a source link is followed.
CopyOutcome CopyUserFile(const std::string& from, const std::string& to, std::uint64_t maxBytes) {
    return CopyFileBounded(from, to, true, true, maxBytes);
}

// Real folders are refused. A folder link is removed with RemoveDirectoryW and a file link with
// DeleteFileW; either way only the link goes.
bool DeleteFileAt(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == kNoAttributes) return false;
    // A link to a folder is itself a folder entry.
    const bool folderLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                            (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !folderLink) return false;
    return DeleteWide(WidePath(path), folderLink);
}

// Fails when the entry already exists or its parent folder is missing.
bool CreateFolder(const std::string& path) {
    return CreateDirectoryW(WidePath(WithoutTrailingSeparators(path)).c_str(), nullptr) != 0;
}

// Succeeds only on an empty folder, apart from the read-only retry in DeleteWide.
bool RemoveEmptyFolder(const std::string& path) {
    return DeleteWide(WidePath(WithoutTrailingSeparators(path)), true);
}

// Only a real folder is accepted, never a link to one. The result is that of removing the root, so
// it is true only when everything under it went.
bool RemoveFolderTree(const std::string& folder) {
    const std::string path = WithoutTrailingSeparators(folder);
    if (GetEntryKind(path) != EntryKind::Folder) return false;
    const std::wstring wide = WidePath(path);
    RemoveContents(wide, 0);
    return DeleteWide(wide, true);
}

// A trailing separator is ignored. A missing path, a file or a link gives false.
bool IsOwnFolder(const std::string& path) {
    // TEMP is per user here; a real folder (not a link or junction) is ours.
    return GetEntryKind(WithoutTrailingSeparators(path)) == EntryKind::Folder;
}

// Only files lose the read-only attribute: a folder returns true unchanged, and a link or missing
// path returns false.
bool MakeOwnerAccessible(const std::string& path) {
    const DWORD attributes = AttributesOf(path);
    if (attributes == kNoAttributes || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    if (!(attributes & FILE_ATTRIBUTE_READONLY) || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    return SetFileAttributesW(WidePath(path).c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

// An existing entry is accepted only if the final check finds a real folder there. A file or link
// at the path fails.
bool CreatePrivateFolder(const std::string& path) {
    // The folder inherits the per-user ACL of TEMP.
    const std::string folder = WithoutTrailingSeparators(path);
    if (!CreateDirectoryW(WidePath(folder).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    return GetEntryKind(folder) == EntryKind::Folder;
}

// The walk uses an explicit stack, not recursion, and unreadable folders are skipped. It stops as
// soon as the total exceeds stopAbove, so the result is then a partial sum above stopAbove. For
// example, with stopAbove 1000 and files of 600 and 700 bytes, it returns 1300.
std::uint64_t FolderTreeSize(const std::string& folder, std::uint64_t stopAbove) {
    const std::string root = WithoutTrailingSeparators(folder);
    if (GetEntryKind(root) != EntryKind::Folder) return 0;
    // Lengths as the listing gives them: the allocated size would cost an
    // open per file, and the watch that calls this runs while a tool writes.
    std::uint64_t total = 0;
    std::vector<std::wstring> pending{WidePath(root)};
    while (!pending.empty() && total <= stopAbove) {
        const std::wstring current = std::move(pending.back());
        pending.pop_back();
        WIN32_FIND_DATAW found;
        const HANDLE find =
            FindFirstFileExW((current + L"\\*").c_str(), FindExInfoBasic, &found,
                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            const std::wstring_view name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            // The 64-bit size is built from two halves: high 1 and low 5 give 4294967301.
            total += (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
            // A link or junction counts as itself, never as what it leads to.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                pending.size() < 100000) {
                pending.push_back(current + L"\\" + std::wstring(name));
            }
        } while (total <= stopAbove && FindNextFileW(find, &found));
        FindClose(find);
    }
    return total;
}

bool PathCanBeSwapped(const std::string&) {
    // TEMP lies in the user's own profile, whose folders other users may not
    // change; a pinned folder is not needed there.
    return false;
}

namespace {

// Pinned folders: a handle opened without delete sharing, so the folder
// cannot be renamed or removed while pinned, keyed by the path returned.
std::mutex pinsMutex;
// Maps each pinned path, in the form PinFolder returns, to its open handle. The map is guarded by
// pinsMutex, and a handle is closed only by UnpinFolder or when a duplicate pin is made.
std::map<std::string, HANDLE> pins;

}  // namespace

// FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder handle, and FILE_FLAG_OPEN_REPARSE_POINT
// opens a link itself so the attribute check can refuse it. The share mode leaves out
// FILE_SHARE_DELETE.
std::string PinFolder(const std::string& folder) {
    const std::string path = WithoutTrailingSeparators(folder);
    if (path.empty()) return {};
    const HANDLE handle =
        CreateFileW(WidePath(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info;
    std::vector<wchar_t> buffer(32768);
    DWORD n = 0;
    // A result equal to or above the 32768-character buffer means the name did not fit, so the pin
    // is refused.
    if (!GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (n = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)) == 0 ||
        n >= buffer.size()) {
        CloseHandle(handle);
        return {};
    }
    // The path the handle resolves to, not the one asked for.
    std::string pinned = Narrow(std::wstring_view(buffer.data(), n));
    // The "\\\\?\\" prefix is removed only before a drive letter, so "\\\\?\\C:\\x" becomes
    // "C:\\x". Other forms keep it.
    if (pinned.rfind("\\\\?\\", 0) == 0 && pinned.size() > 6 && pinned[5] == ':')
        pinned.erase(0, 4);
    // The trailing separator gives every key one form, so UnpinFolder and EmptyPinnedFolder must
    // pass the path exactly as returned.
    if (pinned.empty() || pinned.back() != '\\') pinned += '\\';
    std::lock_guard<std::mutex> lock(pinsMutex);
    // A second pin of the same folder returns the same key, so a single UnpinFolder releases it
    // for both callers.
    if (pins.count(pinned) != 0) {
        CloseHandle(handle);  // pinned already: one handle serves both
        return pinned;
    }
    pins[pinned] = handle;
    return pinned;
}

void UnpinFolder(const std::string& pinned) {
    std::lock_guard<std::mutex> lock(pinsMutex);
    const auto it = pins.find(pinned);
    // An unknown key is ignored.
    if (it == pins.end()) return;
    CloseHandle(it->second);
    pins.erase(it);
}

bool EmptyPinnedFolder(const std::string& pinned) {
    {
        std::lock_guard<std::mutex> lock(pinsMutex);
        // The lock is held only for this check and not while contents are removed.
        if (pins.count(pinned) == 0) return false;
    }
    const std::wstring folder = WidePath(WithoutTrailingSeparators(pinned));
    RemoveContents(folder, 0);
    // The folder is listed again after removal. The result is true only if nothing but "." and
    // ".." remains; a failed listing gives false.
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool empty = true;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") empty = false;
    } while (empty && FindNextFileW(find, &found));
    FindClose(find);
    return empty;
}

// The prefix is used as given, with the suffix appended directly. Only a name collision leads to
// another of up to 100 attempts. A success returns the folder with a trailing '\\'.
std::string CreateUniquePrivateFolder(const std::string& prefix) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = prefix + UniqueSuffix();
        if (CreateDirectoryW(WidePath(folder).c_str(), nullptr)) return folder + "\\";
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

// An empty folder means the current folder. The value is clamped to INT64_MAX so it fits the
// signed result, and -1 means the query failed.
std::int64_t FreeSpace(const std::string& folder) {
    // The caller's share: disk quotas count.
    ULARGE_INTEGER available;
    const std::string path = folder.empty() ? std::string(".\\") : folder;
    if (!GetDiskFreeSpaceExW(WidePath(path).c_str(), &available, nullptr, nullptr)) return -1;
    return static_cast<std::int64_t>(std::min<std::uint64_t>(available.QuadPart, INT64_MAX));
}

std::string GetCurrentFolder() {
    // The first call returns the needed size including the terminator, and the second returns the
    // length without it. If n is not below size, the folder changed between the calls, and an
    // empty string is returned.
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::vector<wchar_t> buffer(size);
    const DWORD n = GetCurrentDirectoryW(size, buffer.data());
    if (n == 0 || n >= size) return {};
    return WithSeparator(Narrow(std::wstring_view(buffer.data(), n)));
}

bool SetCurrentFolder(const std::string& path) {
    return SetCurrentDirectoryW(WidePath(path).c_str()) != 0;
}

// An empty path resolves to the current folder. GetFullPathNameW works on the text alone and does
// not check that the path exists. The size is found with the same two-call pattern as
// GetCurrentFolder.
std::string MakeFullPath(const std::string& path) {
    const std::wstring wide = WidePath(path.empty() ? "." : path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::vector<wchar_t> buffer(size);
    const DWORD n = GetFullPathNameW(wide.c_str(), size, buffer.data(), nullptr);
    if (n == 0 || n >= size) return {};
    return Narrow(std::wstring_view(buffer.data(), n));
}

// Links are not followed. The size is checked before anything is allocated, so a file over
// maxBytes fails without being read. A file that shrinks while being read fails and leaves data
// empty, while an empty file succeeds with empty data.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data, std::size_t maxBytes) {
    data.clear();
    const HANDLE file = OpenRegularFile(path, false);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && static_cast<std::uint64_t>(size.QuadPart) <= maxBytes;
    if (ok) {
        data.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t got = 0;
        while (got < data.size()) {
            const std::size_t left = data.size() - got;
            DWORD n = 0;
            if (!ReadFile(file, data.data() + got, static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30)),
                          &n, nullptr) ||
                n == 0) {
                break;
            }
            got += n;
        }
        ok = got == data.size();
    }
    CloseHandle(file);
    if (!ok) data.clear();
    return ok;
}

// The file is truncated and rewritten in place without a flush. A failed write can therefore leave
// it partly written, unlike ReplaceFileContents.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size) {
    const HANDLE file = CreateForWriting(path, false);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, data, size);
    if (!CloseHandle(file)) ok = false;
    return ok;
}

// The data is staged beside the file and renamed over it, so readers see either the old file or
// the new one.
bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size) {
    const std::string staged = StageDataBeside(path, data, size);
    return !staged.empty() && CommitStagedFile(staged, path);
}
