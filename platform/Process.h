// Child processes: started from an argument vector without a shell, in a
// given working folder, their output kept away from the user's terminal.
#pragma once

#include <string>
#include <vector>

struct ChildProcess {
    int pid = -1;
    int pidfd = -1;      // for waiting with a time-out; -1 where unavailable
    bool exited = false;
    int exitCode = -1;   // the exit status once exited; 128 + signal when killed by one
};

// Starts args[0] (looked up in PATH when it holds no '/') with `args`, in
// `workFolder` (the current folder when empty). Standard input is empty;
// standard output and error go to `outputFile`, or nowhere when it is empty.
bool StartProcess(const std::vector<std::string>& args, const std::string& workFolder,
                  const std::string& outputFile, ChildProcess& child);

enum class WaitStatus { Exited, TimedOut, Failed };

// Waits up to `timeoutMs` for the child to end; on Exited it is reaped and
// its exit code recorded.
WaitStatus WaitForChild(ChildProcess& child, int timeoutMs);

// Waits up to `timeoutMs` for any of `children` to end and reaps every one
// that has; returns the index of one that ended (earliest in the list), or
// -1 when none did in time.
int WaitForAnyChild(std::vector<ChildProcess*>& children, int timeoutMs);

// Releases what the handle holds. A child still running is left running.
void CloseChild(ChildProcess& child);
