// Child processes: started from an argument vector without a shell, in a
// given working folder, their output kept away from the user's terminal.
// A child never reads from or stops on the terminal (it runs in a session
// of its own, without one, with empty input), and it ends when this
// program ends, however that happens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ChildProcess {
    int pid = -1;
    int pidfd = -1;      // for waiting with a time-out; -1 where unavailable
    bool exited = false;
    int exitCode = -1;   // the exit status once exited; 128 + signal when killed by one
    bool fileLimitHit = false;  // it was stopped for writing a file past its bound
};

// Starts args[0] (looked up in PATH when it holds no '/') with `args`, in
// `workFolder` (the current folder when empty). Standard input is empty;
// standard output and error go to `outputFile`, or nowhere when it is empty.
// When `maxFileBytes` is not 0, the child is stopped as soon as it writes
// any file past that size. False when the program could not be started.
bool StartProcess(const std::vector<std::string>& args, const std::string& workFolder,
                  const std::string& outputFile, ChildProcess& child,
                  std::uint64_t maxFileBytes = 0);

enum class WaitStatus { Exited, TimedOut, Failed };

// Waits up to `timeoutMs` for the child to end; on Exited it is reaped and
// its exit code recorded.
WaitStatus WaitForChild(ChildProcess& child, int timeoutMs);

// Waits up to `timeoutMs` for any of `children` to end and reaps every one
// that has; returns the index of one that ended (earliest in the list), or
// -1 when none did in time.
int WaitForAnyChild(std::vector<ChildProcess*>& children, int timeoutMs);

// Ends the child and whatever it started, and reaps it.
void StopChild(ChildProcess& child);

// Releases what the handle holds. A child still running is left running.
void CloseChild(ChildProcess& child);
