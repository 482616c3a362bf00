// Symbolic links on POSIX systems.
#include "platform/SymbolicLink.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

bool CreateSymbolicLink(const std::string& target, const std::string& linkPath) {
    if (target.empty() || linkPath.empty()) return false;
    if (symlink(target.c_str(), linkPath.c_str()) == 0) return true;
    // The link is replaced only when an entry already exists. lstat examines the entry itself, so
    // a link that points to a folder is replaced, but a real folder is not.
    if (errno != EEXIST) return false;
    struct stat st;
    if (lstat(linkPath.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    if (unlink(linkPath.c_str()) != 0) return false;
    return symlink(target.c_str(), linkPath.c_str()) == 0;
}

std::string ReadSymbolicLink(const std::string& linkPath) {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink(linkPath.c_str(), buffer.data(), buffer.size());
    // readlink adds no terminator, and a result that fills all 4096 bytes may be cut short, so
    // that case returns empty, just as an error does.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}
