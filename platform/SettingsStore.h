// The settings store that stands in for the registry. A key is a folder, a
// value a file in it that records its type and its bytes. Per-user keys live
// under $XDG_CONFIG_HOME (default ~/.config) + "/cobaltrix/registry/
// HKEY_CURRENT_USER/", machine-wide keys under "/etc/cobaltrix/registry/
// HKEY_LOCAL_MACHINE/". COBALTRIX_REGISTRY_ROOT, when set, replaces both
// "…/registry" parents. Key names use '\' as in "Software\VellmoorsCobaltrix".
#pragma once

#include <cstddef>
#include <string>

// Reads a binary value of exactly `size` bytes into `out`. False when the
// key or value is missing, is not binary, or has another size; `out` is
// then untouched.
bool ReadUserBinaryValue(const std::string& key, const std::string& name, void* out,
                         std::size_t size);
// Creates the key when needed and writes the value; the old value stays
// intact when the write fails.
bool WriteUserBinaryValue(const std::string& key, const std::string& name, const void* data,
                          std::size_t size);
// Deletes a per-user key with its values.
bool DeleteUserKey(const std::string& key);
// Reads the default (unnamed) string value of a machine-wide key.
bool ReadMachineDefaultString(const std::string& key, std::string& out);

// Where a per-user value is kept, as a user would look for it: the file
// that holds it here; in the registry, "HKEY_CURRENT_USER\" and the key.
std::string UserValueLocation(const std::string& key, const std::string& name);

// The folders that hold the two roots (tests and diagnostics).
std::string UserRegistryRoot();
std::string MachineRegistryRoot();
