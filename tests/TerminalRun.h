// Runs a piece of a test in a child process that has a pseudo-terminal as
// its controlling terminal and standard input, as a program started from a
// terminal has; nobody types into it.
#pragma once

#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Returns the child's exit status (128 + signal when one ended it), or -1
// when it had not ended after `seconds` (it is killed then).
template <class Body>
int RunInTerminal(Body body, int seconds) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -2;
    const pid_t pid = fork();
    if (pid == 0) {
        close(master);
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        _exit(body());
    }
    close(slave);
    int status = 0;
    for (int waited = 0; waited < seconds * 20; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            close(master);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        usleep(50'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    close(master);
    return -1;
}
