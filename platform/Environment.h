// Environment variables and the running program's own location.
#pragma once

#include <optional>
#include <string>

// The value of an environment variable; none when it is not set.
std::optional<std::string> GetEnvironment(const char* name);

// Full path of the running executable; empty when it cannot be found.
std::string ExecutablePath();

// Folder of the running executable, with a trailing '/'; empty when unknown.
std::string ExecutableFolder();

// Full path of `program` found in PATH (or `program` itself when it holds a
// '/' and is executable); empty when there is none.
std::string FindProgramInPath(const std::string& program);

// A temporary folder for this user alone, for when the environment names
// none: a shared "/tmp" would make users lock each other out.
std::string PrivateTempFolder();
