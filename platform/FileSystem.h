// Files and folders. This is the only code that calls the operating system's
// file functions; nothing here follows a symbolic link when it deletes,
// walks or opens a file for writing. Paths use '/'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class EntryKind { File, Folder, Symlink, Other, Missing };

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

// The kind of what `path` names, without following a final symbolic link.
EntryKind GetEntryKind(const std::string& path);
bool PathExists(const std::string& path);  // anything at all, a dangling link too
bool IsFolder(const std::string& path);    // a real folder, not a link to one

// Windows-style wildcard match: '*' any run, '?' one byte; "*.*" and "*"
// match every name.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// Entries of `folder` whose names match `pattern`, in the order the file
// system returns them, without "." and "..". False when the folder cannot be read.
bool ListFolder(const std::string& folder, std::string_view pattern,
                std::vector<FolderEntry>& entries);

// Read-only attribute: no write permission for anyone.
bool IsReadOnly(const std::string& path);
bool SetReadOnly(const std::string& path, bool readOnly);
std::int64_t FileSize(const std::string& path);  // -1 when it is not a regular file

// Moves a file, replacing the target; across file systems it copies and
// then deletes the source.
bool MoveFileReplace(const std::string& from, const std::string& to);
// Copies a regular file; the target is written without following a link.
bool CopyFileTo(const std::string& from, const std::string& to, bool failIfExists);
bool DeleteFileAt(const std::string& path);  // removes a file or a link, never its target
bool CreateFolder(const std::string& path);  // one level
bool RemoveEmptyFolder(const std::string& path);
// Creates a folder that only this user may enter (mode 0700). Succeeds when
// such a folder exists already; refuses a link, a non-folder and a folder
// owned by someone else.
bool CreatePrivateFolder(const std::string& path);

std::string GetCurrentFolder();  // with a trailing '/'; empty on failure
bool SetCurrentFolder(const std::string& path);
// `path` made absolute against the current folder, "." and ".." resolved by
// text; symbolic links are not resolved.
std::string MakeFullPath(const std::string& path);

// Reads a regular file whole (not through a final link). False when it
// cannot be opened or read, or holds more than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data,
                   std::size_t maxBytes = SIZE_MAX);
// Creates or truncates `path` and writes `data`. Refuses to write through a
// symbolic link.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size);
// Writes `data` to a temporary file beside `path` and renames it into place,
// so a failure leaves the old file intact.
bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size);
