// Environment and executable location on Windows.
#include "platform/Environment.h"

#include <windows.h>

#include <vector>

#include "platform/win32/WideText.h"

std::optional<std::string> GetEnvironment(const char* name) {
    const std::wstring wideName = Widen(name);
    // Asked with a null buffer, the call returns the size the value needs. A zero size fails with
    // no value only when the variable is not found; any other error gives an empty string.
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    std::vector<wchar_t> buffer(size);
    const DWORD n = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), size);
    // The variable can change between the two calls. A count not below the buffer size means it
    // grew, and the read gives no value; on success n excludes the terminator.
    if (n >= size) return std::nullopt;
    return Narrow(std::wstring_view(buffer.data(), n));
}

std::string FallbackTempFolder() {
    wchar_t folder[MAX_PATH];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, folder);
    // Keeps just the drive, so "D:\\work" gives "D:"; a current folder without a drive letter in
    // the second place falls back to "C:".
    if (n >= 2 && n < MAX_PATH && folder[1] == L':') return Narrow(std::wstring_view(folder, 2));
    return "C:";
}

std::string PrivateTempFolder() {
    return {};
}

std::string ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        // A result equal to the buffer size means the path was cut short. The buffer doubles from
        // MAX_PATH (260) up to 33280, which is past the 32768 stop, and then the lookup gives up.
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return Narrow(std::wstring_view(buffer.data(), n));
        if (buffer.size() > 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string RestartablePath() {
    // Windows keeps a running program's file from being overwritten or
    // deleted (an upgrade can only rename it aside), so the path it was
    // started from still starts this build.
    return ExecutablePath();
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    const auto slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return {};
    // Keeps the trailing separator: "C:\\tools\\app.exe" gives "C:\\tools\\".
    return path.substr(0, slash + 1);
}

namespace {

bool IsProgramFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool HasExtension(const std::string& program) {
    const auto dot = program.rfind('.');
    // Counts as an extension only when no separator follows the last dot, so "tool.exe" has one
    // and "dir.v2\\tool" has none.
    return dot != std::string::npos && program.find_first_of("\\/", dot) == std::string::npos;
}

}  // namespace

std::string FindProgramInPath(const std::string& program) {
    if (program.empty()) return {};
    // A name with a separator or a drive colon is checked only as given, or with ".exe" added when
    // it has no extension; PATH is not searched.
    if (program.find_first_of("\\/:") != std::string::npos) {
        if (IsProgramFile(WidePath(program))) return program;
        if (!HasExtension(program) && IsProgramFile(WidePath(program + ".exe")))
            return program + ".exe";
        return {};
    }
    // As Windows starts programs: the program's own folder first, then PATH.
    std::vector<std::string> folders{ExecutableFolder()};
    const std::string path = GetEnvironment("PATH").value_or("");
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(';', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        // Each PATH entry is given a trailing '\' so that the program name can be appended; empty
        // entries from ";;" are dropped.
        if (!dir.empty()) folders.push_back(IsSeparator(dir.back()) ? dir : dir + "\\");
        start = end + 1;
    }
    for (const auto& dir : folders) {
        // ExecutableFolder is empty when the executable path cannot be read, and that entry is
        // skipped.
        if (dir.empty()) continue;
        const std::string candidate = dir + program;
        if (IsProgramFile(WidePath(candidate))) return candidate;
        if (!HasExtension(program) && IsProgramFile(WidePath(candidate + ".exe")))
            return candidate + ".exe";
    }
    return {};
}

int ProcessorCount() {
    // The affinity mask, not the machine's count: a job object or the user
    // may give this program fewer cores.
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        int count = 0;
        // Each pass clears the lowest set bit, so a mask of 0b1011 takes three passes and counts
        // 3.
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // Reports at least 1 even when the system reports no processors.
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}
