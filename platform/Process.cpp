// Child processes with posix_spawn; waits use a pidfd where the kernel has one.
#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

int OpenPidFd(int pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    return -1;
#endif
}

bool Reap(ChildProcess& child, bool block) {
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(child.pid, &status, block ? 0 : WNOHANG);
        if (r < 0 && errno == EINTR) continue;
        if (r != child.pid) return false;
        break;
    }
    child.exited = true;
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

}  // namespace

bool StartProcess(const std::vector<std::string>& args, const std::string& workFolder,
                  const std::string& outputFile, ChildProcess& child) {
    child = ChildProcess{};
    if (args.empty() || args[0].empty()) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const char* out = outputFile.empty() ? "/dev/null" : outputFile.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!workFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workFolder.c_str());

    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // A process group of its own: Ctrl+C at the terminal asks the program
    // to stop between archives and must not kill a tool halfway.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    pid_t pid = -1;
    const bool searchPath = args[0].find('/') == std::string::npos;
    const int rc = searchPath
                       ? posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ)
                       : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) return false;
    child.pid = pid;
    child.pidfd = OpenPidFd(pid);
    return true;
}

WaitStatus WaitForChild(ChildProcess& child, int timeoutMs) {
    if (child.exited) return WaitStatus::Exited;
    if (child.pid <= 0) return WaitStatus::Failed;
    if (child.pidfd >= 0) {
        pollfd p{child.pidfd, POLLIN, 0};
        int r;
        do r = poll(&p, 1, timeoutMs);
        while (r < 0 && errno == EINTR);
        if (r < 0) return WaitStatus::Failed;
        if (r == 0) return WaitStatus::TimedOut;
        return Reap(child, true) ? WaitStatus::Exited : WaitStatus::Failed;
    }
    // No pidfd: poll the child in short naps.
    for (int waited = 0;; waited += 5) {
        errno = 0;
        if (Reap(child, false)) return WaitStatus::Exited;
        if (errno == ECHILD) return WaitStatus::Failed;
        if (waited >= timeoutMs) return WaitStatus::TimedOut;
        const timespec nap{0, 5'000'000};
        nanosleep(&nap, nullptr);
    }
}

int WaitForAnyChild(std::vector<ChildProcess*>& children, int timeoutMs) {
    auto firstEnded = [&children]() {
        for (std::size_t i = 0; i < children.size(); ++i) {
            ChildProcess& c = *children[i];
            if (c.exited || (c.pid > 0 && Reap(c, false))) return static_cast<int>(i);
        }
        return -1;
    };
    if (const int ended = firstEnded(); ended >= 0 || children.empty()) return ended;
    std::vector<pollfd> fds;
    for (ChildProcess* c : children) {
        if (c->pidfd >= 0) fds.push_back({c->pidfd, POLLIN, 0});
    }
    if (fds.size() == children.size()) {
        int r;
        do r = poll(fds.data(), fds.size(), timeoutMs);
        while (r < 0 && errno == EINTR);
        return firstEnded();
    }
    // Some child has no pidfd: short naps.
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        const timespec nap{0, 5'000'000};
        nanosleep(&nap, nullptr);
        if (const int ended = firstEnded(); ended >= 0) return ended;
    }
    return -1;
}

void CloseChild(ChildProcess& child) {
    if (child.pidfd >= 0) close(child.pidfd);
    child.pidfd = -1;
}
