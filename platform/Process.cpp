// Child processes with fork and exec; waits use a pidfd where the kernel
// has one. Between fork and exec the child makes only system calls.
#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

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
    child.fileLimitHit = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    return true;
}

// In the child, after fork: set up and exec, or report errno through
// `report` and end.
[[noreturn]] void BecomeTool(char* const* argv, bool searchPath, const char* workFolder,
                             const char* output, std::uint64_t maxFileBytes, pid_t parent,
                             int report) {
    // A session of its own has no controlling terminal: a tool that asks
    // for a password finds none, and Ctrl+C at the user's terminal reaches
    // only this program, which stops between archives.
    setsid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the program already ended
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    if (maxFileBytes != 0) {
        const rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    int error = 0;
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) {
        error = errno;
    } else if (workFolder[0] != '\0' && chdir(workFolder) != 0) {
        error = errno;
    } else {
        if (searchPath) {
            execvp(argv[0], argv);
        } else {
            execv(argv[0], argv);
        }
        error = errno;
    }
    [[maybe_unused]] const ssize_t n = write(report, &error, sizeof error);
    _exit(127);
}

}  // namespace

bool StartProcess(const std::vector<std::string>& args, const std::string& workFolder,
                  const std::string& outputFile, ChildProcess& child, std::uint64_t maxFileBytes) {
    child = ChildProcess{};
    if (args.empty() || args[0].empty()) return false;

    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* output = outputFile.empty() ? "/dev/null" : outputFile.c_str();
    const bool searchPath = args[0].find('/') == std::string::npos;

    // The child reports a failed exec through this pipe; it closes unread
    // when the exec succeeds.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (pid == 0) {
        close(report[0]);
        BecomeTool(argv.data(), searchPath, workFolder.c_str(), output, maxFileBytes, parent,
                   report[1]);
    }
    close(report[1]);
    int error = 0;
    ssize_t n;
    do n = read(report[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    child.pid = pid;
    if (n > 0) {
        Reap(child, true);
        child = ChildProcess{};
        return false;
    }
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

void StopChild(ChildProcess& child) {
    if (child.exited || child.pid <= 0) return;
    // The child leads its own process group: end what it started too.
    kill(-child.pid, SIGKILL);
    kill(child.pid, SIGKILL);
    Reap(child, true);
}

void CloseChild(ChildProcess& child) {
    if (child.pidfd >= 0) close(child.pidfd);
    child.pidfd = -1;
}
