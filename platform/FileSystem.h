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
// -1 when it is not a regular file; a final link is followed only when asked.
std::int64_t FileSize(const std::string& path, bool followLink = false);

// Moves a file, replacing the target; across file systems it copies to a
// temporary file beside the target first, so the target is never seen
// half written, and then deletes the source.
bool MoveFileReplace(const std::string& from, const std::string& to);
// Files put in place in two steps, so that a kill or a full disk never
// leaves a damaged file under the final name, nor loses the one there:
// staging creates a temporary file in `to`'s folder (renamed there from
// `from` when both lie on one file system, else copied and flushed to
// disk; `from` goes once staged) and returns its path, "" on failure with
// nothing left behind. Committing renames it onto the final name.
std::string StageFileBeside(const std::string& from, const std::string& to);
std::string StageDataBeside(const std::string& path, const void* data, std::size_t size);
// On failure the staged file is removed.
bool CommitStagedFile(const std::string& staged, const std::string& path);
// Copies a regular file; the target is written without following a link.
// The source is read through a final link only when `followSourceLink` is
// set (a file the user named, never one from an archive).
bool CopyFileTo(const std::string& from, const std::string& to, bool failIfExists,
                bool followSourceLink = false);
enum class CopyOutcome { Copied, SourceUnreadable, TooLarge, TargetFull, TargetUnwritable };
// Copies a file the user named (through a final link) to the new file `to`,
// refusing anything but a regular file and stopping once more than
// `maxBytes` were read (a file may grow while it is copied). A failed copy
// leaves no `to`.
CopyOutcome CopyUserFile(const std::string& from, const std::string& to, std::uint64_t maxBytes);
bool DeleteFileAt(const std::string& path);  // removes a file or a link, never its target
bool CreateFolder(const std::string& path);  // one level
bool RemoveEmptyFolder(const std::string& path);
// Removes `folder` with everything in it, however deep, working from open
// folder handles so that no path is resolved twice: a link swapped in
// meanwhile is removed, never followed. Folders whose permissions an
// archive took away are made accessible to their owner first. Entries that
// cannot be removed stay. True when the folder itself was removed.
bool RemoveFolderTree(const std::string& folder);
// The bytes that `folder` and everything in it take up (for each entry its
// length or its allocated blocks, whichever is larger), without following
// links. Counting stops once the total passes `stopAbove`. 0 when the
// folder cannot be opened.
std::uint64_t FolderTreeSize(const std::string& folder, std::uint64_t stopAbove = UINT64_MAX);
// True when someone other than this user and root could rename or replace
// a folder on the way to `folder`, or `folder` itself: a folder on the way
// that another user owns or may write (a sticky one only when the next
// step is not this user's or root's). Links on the way are resolved first.
bool PathCanBeSwapped(const std::string& folder);
// Holds this user's private folder `folder` (not a link) open and returns a
// path that reaches it through the open handle, ending in '/': whatever is
// done to the folders on the way afterwards, the path leads to the folder
// that was checked. "" when `folder` is not such a folder. UnpinFolder
// closes the handle.
std::string PinFolder(const std::string& folder);
void UnpinFolder(const std::string& pinned);
// Removes everything inside the folder a PinFolder path leads to (no link
// inside it is followed). True when it is empty then; false for any path
// that PinFolder did not return.
bool EmptyPinnedFolder(const std::string& pinned);
// True when `path` is a real folder (not a link) owned by this user.
bool IsOwnFolder(const std::string& path);
// Gives the owner read and write access (and search access to a folder),
// as an unarchiver may have restored stranger modes. Never through a link.
bool MakeOwnerAccessible(const std::string& path);
// Creates a folder that only this user may enter (mode 0700). Succeeds when
// such a folder exists already; refuses a link, a non-folder and a folder
// owned by someone else.
bool CreatePrivateFolder(const std::string& path);
// Creates a new private folder named `prefix` followed by a unique suffix;
// returns its path with a trailing '/', or "" when it cannot be made.
std::string CreateUniquePrivateFolder(const std::string& prefix);

// Bytes this user may still write on the file system that holds `folder`;
// -1 when that cannot be told.
std::int64_t FreeSpace(const std::string& folder);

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
// Writes `data` to a temporary file beside `path`, flushed to disk, and
// renames it into place, so a failure leaves the old file intact.
bool ReplaceFileContents(const std::string& path, const void* data, std::size_t size);
