// Environment variables and the running program's own location.
#pragma once

#include <optional>
#include <string>

// The value of an environment variable; none when it is not set.
std::optional<std::string> GetEnvironment(const char* name);

// The temporary folder when TEMP is not set: TMPDIR, else PrivateTempFolder()
// on POSIX systems (their root is not writable); the current drive's root
// ("C:") on Windows.
std::string FallbackTempFolder();

// Full path of the running executable; empty when it cannot be found.
std::string ExecutablePath();

// A path that starts the running executable again in a child process, even
// after its file was replaced or removed (an upgrade during a long run).
std::string RestartablePath();

// Folder of the running executable, with a trailing '/'; empty when unknown.
std::string ExecutableFolder();

// Full path of `program` found in PATH (or `program` itself when it holds a
// '/' and is executable); empty when there is none.
std::string FindProgramInPath(const std::string& program);

// The number of processors this program may run on; at least 1.
int ProcessorCount();
// A temporary folder for this user alone, for when the environment names
// none: a shared "/tmp" would make users lock each other out. Empty on
// Windows, where TEMP is always the user's own.
std::string PrivateTempFolder();
