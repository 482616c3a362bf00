// Child processes on Windows: CreateProcessW without a console window, in a
// process group of their own so that Ctrl+C at the console never reaches a
// tool halfway. Each child runs in a job object that ends it, and whatever
// it started, when this program ends or stops it. The handles stay here,
// found by the process id.
#include "platform/Process.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/Environment.h"
#include "platform/win32/WideText.h"

namespace {

struct Handles {
    HANDLE process = nullptr;
    HANDLE job = nullptr;  // null when the child could not be put in one
    std::uint64_t maxWriteBytes = 0;
};

std::mutex handlesMutex;
std::map<int, Handles> processHandles;

Handles HandlesOf(int pid) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    const auto it = processHandles.find(pid);
    return it == processHandles.end() ? Handles{} : it->second;
}

// Windows has no bound on the size of one file a process writes. The job's
// write count is the nearest: no file can grow past the bound before the
// bytes written in all pass it, so the stop comes no later, though a tool
// that rewrites files may meet it sooner.
bool PastWriteBound(const Handles& h) {
    if (h.job == nullptr || h.maxWriteBytes == 0) return false;
    JOBOBJECT_BASIC_AND_IO_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(h.job, JobObjectBasicAndIoAccountingInformation, &info,
                                   sizeof info, nullptr)) {
        return false;
    }
    return info.IoInfo.WriteTransferCount > h.maxWriteBytes;
}

// Ends the child and its tree, and waits until the process is gone.
void Terminate(const Handles& h, int exitCode) {
    if (h.job == nullptr || !TerminateJobObject(h.job, static_cast<UINT>(exitCode))) {
        TerminateProcess(h.process, static_cast<UINT>(exitCode));
    }
    WaitForSingleObject(h.process, INFINITE);
}

// Records the exit code of a process whose handle was signalled (it may
// have exited with STILL_ACTIVE's value, so that is not asked).
bool Reap(ChildProcess& child, HANDLE process) {
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code)) return false;
    child.exited = true;
    child.exitCode = static_cast<int>(code);
    return true;
}

// The exit code of a child this program stopped, as a POSIX shell reports
// SIGKILL and SIGXFSZ.
constexpr int kStoppedCode = 128 + 9;
constexpr int kFileLimitCode = 128 + 25;

// Stops a child that passed its write bound; true when it did.
bool StopIfPastBound(ChildProcess& child, const Handles& h) {
    if (!PastWriteBound(h)) return false;
    Terminate(h, kFileLimitCode);
    child.exited = true;
    child.exitCode = kFileLimitCode;
    child.fileLimitHit = true;
    return true;
}

// A job that ends its processes when its last handle closes, so that a
// child never outlives this program, however that ends.
HANDLE CreateKillingJob() {
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    return job;
}

// One argument quoted so that the C runtime's parser gives it back intact.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
    if (!line.empty()) line += L' ';
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += arg;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') backslashes = backslashes * 2 + 1;
        line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE OpenInheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool StartProcess(const std::vector<std::string>& args, const std::string& workFolder,
                  const std::string& outputFile, ChildProcess& child, std::uint64_t maxFileBytes) {
    child = ChildProcess{};
    if (args.empty() || args[0].empty()) return false;
    const std::string program = FindProgramInPath(args[0]);
    if (program.empty()) return false;

    std::wstring commandLine;
    for (const auto& arg : args) AppendQuoted(commandLine, Widen(arg));

    const HANDLE input = OpenInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE output =
        outputFile.empty() ? OpenInheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING)
                           : OpenInheritable(WidePath(outputFile), FILE_APPEND_DATA, OPEN_ALWAYS);
    if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) {
        if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
        if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
        return false;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION info{};
    const std::wstring folder = WidePath(workFolder);
    // Suspended until it is in its job, so nothing it starts escapes it.
    const BOOL started = CreateProcessW(
        WidePath(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
        CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED,
        nullptr, workFolder.empty() ? nullptr : folder.c_str(), &startup, &info);
    CloseHandle(input);
    CloseHandle(output);
    if (!started) return false;

    Handles h;
    h.process = info.hProcess;
    h.maxWriteBytes = maxFileBytes;
    h.job = CreateKillingJob();
    if (h.job != nullptr && !AssignProcessToJobObject(h.job, info.hProcess)) {
        CloseHandle(h.job);
        h.job = nullptr;
    }
    // A bound that cannot be kept is not promised: the child does not run.
    if ((h.job == nullptr && maxFileBytes != 0) ||
        ResumeThread(info.hThread) == static_cast<DWORD>(-1)) {
        TerminateProcess(info.hProcess, kStoppedCode);
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        if (h.job != nullptr) CloseHandle(h.job);
        return false;
    }
    CloseHandle(info.hThread);
    child.pid = static_cast<int>(info.dwProcessId);
    std::lock_guard<std::mutex> lock(handlesMutex);
    processHandles[child.pid] = h;
    return true;
}

WaitStatus WaitForChild(ChildProcess& child, int timeoutMs) {
    if (child.exited) return WaitStatus::Exited;
    const Handles h = HandlesOf(child.pid);
    if (h.process == nullptr) return WaitStatus::Failed;
    // With a write bound, the count is checked every few milliseconds.
    constexpr DWORD kBoundSliceMs = 20;
    const DWORD total = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    for (DWORD waited = 0;;) {
        if (StopIfPastBound(child, h)) return WaitStatus::Exited;
        DWORD slice = total;
        if (h.maxWriteBytes != 0 && h.job != nullptr) {
            slice = total == INFINITE ? kBoundSliceMs : std::min(kBoundSliceMs, total - waited);
        }
        const DWORD r = WaitForSingleObject(h.process, slice);
        if (r == WAIT_OBJECT_0)
            return Reap(child, h.process) ? WaitStatus::Exited : WaitStatus::Failed;
        if (r != WAIT_TIMEOUT) return WaitStatus::Failed;
        if (total != INFINITE) {
            waited += slice;
            if (waited >= total)
                return StopIfPastBound(child, h) ? WaitStatus::Exited : WaitStatus::TimedOut;
        }
    }
}

int WaitForAnyChild(std::vector<ChildProcess*>& children, int timeoutMs) {
    auto firstEnded = [&children]() {
        int first = -1;
        for (std::size_t i = 0; i < children.size(); ++i) {
            ChildProcess& c = *children[i];
            if (!c.exited) {
                const Handles h = HandlesOf(c.pid);
                if (h.process == nullptr) continue;
                if (!StopIfPastBound(c, h) && WaitForSingleObject(h.process, 0) == WAIT_OBJECT_0) {
                    Reap(c, h.process);
                }
            }
            if (c.exited && first < 0) first = static_cast<int>(i);
        }
        return first;
    };
    if (const int ended = firstEnded(); ended >= 0 || children.empty()) return ended;
    std::vector<HANDLE> handles;
    bool bounded = false;
    for (ChildProcess* c : children) {
        const Handles h = HandlesOf(c->pid);
        if (h.process != nullptr) handles.push_back(h.process);
        bounded = bounded || (h.maxWriteBytes != 0 && h.job != nullptr);
    }
    // One wait covers up to 64 handles; beyond that, or with a write bound
    // to check, short slices.
    if (!handles.empty() && handles.size() <= MAXIMUM_WAIT_OBJECTS && !bounded) {
        WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                               timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
        return firstEnded();
    }
    for (int waited = 0; timeoutMs < 0 || waited < timeoutMs; waited += 10) {
        Sleep(10);
        if (const int ended = firstEnded(); ended >= 0) return ended;
    }
    return -1;
}

void StopChild(ChildProcess& child) {
    if (child.exited) return;
    const Handles h = HandlesOf(child.pid);
    if (h.process == nullptr) return;
    Terminate(h, kStoppedCode);
    Reap(child, h.process);
}

void CloseChild(ChildProcess& child) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    const auto it = processHandles.find(child.pid);
    if (it == processHandles.end()) return;
    const Handles& h = it->second;
    if (h.job != nullptr) {
        // A child still running is left running: the job lets go of it first.
        if (WaitForSingleObject(h.process, 0) == WAIT_TIMEOUT) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            SetInformationJobObject(h.job, JobObjectExtendedLimitInformation, &limits,
                                    sizeof limits);
        }
        CloseHandle(h.job);
    }
    CloseHandle(h.process);
    processHandles.erase(it);
}
