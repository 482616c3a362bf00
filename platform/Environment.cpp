// Environment and executable location on POSIX systems.
#include "platform/Environment.h"

#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

std::optional<std::string> GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string FallbackTempFolder() {
    // A TMPDIR that is set but empty counts as unset.
    const std::string temp = GetEnvironment("TMPDIR").value_or("");
    return temp.empty() ? PrivateTempFolder() : temp;
}

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    // readlink writes no terminating NUL; a result filling the whole buffer may be cut off, so it
    // is refused.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
    return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string RestartablePath() {
    // Resolved in the child, where it names the image the parent runs.
    return "/proc/self/exe";
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // The slash is kept, e.g. "/usr/bin/app" gives "/usr/bin/".
    return path.substr(0, slash + 1);
}

std::string FindProgramInPath(const std::string& program) {
    if (program.empty()) return {};
    // A name with a slash is tried as given and never searched in PATH.
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    }
    const std::string path = GetEnvironment("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    std::size_t start = 0;
    // The <= lets an empty entry after a final ':' be tried; an empty entry means the current
    // folder.
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (dir.empty()) dir = ".";
        const std::string candidate = dir + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

int ProcessorCount() {
    // The affinity mask, not the machine's count: a container or taskset
    // may give this program fewer cores.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
    // Falls back to the online processor count, then to 1.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

std::string PrivateTempFolder() {
    // The effective user ID makes the folder distinct per user.
    return "/tmp/cobaltrix-" + std::to_string(geteuid());
}
