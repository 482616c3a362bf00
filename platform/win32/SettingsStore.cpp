// The settings in the real registry.
#include "platform/SettingsStore.h"

#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"

// Reads a REG_BINARY value under HKEY_CURRENT_USER, succeeding only when the stored length equals
// `size` exactly.
bool ReadUserBinaryValue(const std::string& key, const std::string& name, void* out,
                         std::size_t size) {
    DWORD type = 0, got = 0;
    const std::wstring wideKey = Widen(key), wideName = Widen(name);
    // The call has no buffer, so `got` receives the stored byte count; a missing value, a
    // different type or any other length fails here before anything is read.
    if (RegGetValueW(HKEY_CURRENT_USER, wideKey.c_str(), wideName.c_str(), RRF_RT_REG_BINARY,
                     &type, nullptr, &got) != ERROR_SUCCESS ||
        got != size) {
        return false;
    }
    // Read into a buffer of our own: `out` stays untouched unless it all fits.
    std::vector<BYTE> bytes(size + 1);
    // The value can change between the two calls, so the length is checked again. A value that is
    // now larger or shorter fails, and `out` is left untouched.
    got = static_cast<DWORD>(bytes.size());
    if (RegGetValueW(HKEY_CURRENT_USER, wideKey.c_str(), wideName.c_str(), RRF_RT_REG_BINARY,
                     &type, bytes.data(), &got) != ERROR_SUCCESS ||
        got != size) {
        return false;
    }
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size),
              static_cast<BYTE*>(out));
    return true;
}

// Creates any missing part of the key path, asking only for set-value access, and overwrites a
// value of the same name.
bool WriteUserBinaryValue(const std::string& key, const std::string& name, const void* data,
                          std::size_t size) {
    HKEY handle;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &handle, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const bool ok = RegSetValueExW(handle, Widen(name).c_str(), 0, REG_BINARY,
                                   static_cast<const BYTE*>(data),
                                   static_cast<DWORD>(size)) == ERROR_SUCCESS;
    // The key is closed whether or not the write succeeded.
    RegCloseKey(handle);
    return ok;
}

bool DeleteUserKey(const std::string& key) {
    // Refusing an empty key means every delete names a subkey below HKEY_CURRENT_USER.
    if (key.empty()) return false;
    // Named as a subkey, the key itself goes too.
    return RegDeleteTreeW(HKEY_CURRENT_USER, Widen(key).c_str()) == ERROR_SUCCESS;
}

// Reads the unnamed default string of a key under HKEY_LOCAL_MACHINE and returns it as UTF-8. The
// first call only measures its size.
bool ReadMachineDefaultString(const std::string& key, std::string& out) {
    const std::wstring wideKey = Widen(key);
    DWORD size = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, wideKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS) {
        return false;
    }
    // `size` is in bytes, and one spare wchar_t is added: 10 bytes give 6 units, so the second
    // call is offered 12 bytes.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1);
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, wideKey.c_str(), nullptr, RRF_RT_REG_SZ, nullptr,
                     text.data(), &size) != ERROR_SUCCESS) {
        return false;
    }
    // The view is built from the bare pointer, so the text ends at the first null.
    out = Narrow(std::wstring_view(text.data()));
    return true;
}

// The value name is ignored: only the key is part of the location.
std::string UserValueLocation(const std::string& key, const std::string&) {
    return "HKEY_CURRENT_USER\\" + key;
}

std::string UserRegistryRoot() { return "HKEY_CURRENT_USER\\"; }
std::string MachineRegistryRoot() { return "HKEY_LOCAL_MACHINE\\"; }
