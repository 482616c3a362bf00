// Child processes on Windows: CreateProcessW without a console window, in a
// process group of their own so that Ctrl+C at the console never reaches a
// tool halfway. The process handle stays here, found by the process id.
#include "platform/Process.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "platform/Environment.h"
#include "platform/win32/WideText.h"

namespace {

std::mutex handlesMutex;
std::map<int, HANDLE> processHandles;

HANDLE HandleOf(int pid) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    const auto it = processHandles.find(pid);
    return it == processHandles.end() ? nullptr : it->second;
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
                  const std::string& outputFile, ChildProcess& child) {
    child = ChildProcess{};
    if (args.empty() || args[0].empty()) return false;
    const std::string program = FindProgramInPath(args[0]);
    if (program.empty()) return false;

    std::wstring commandLine;
    for (const auto& arg : args) AppendQuoted(commandLine, Widen(arg));

    const HANDLE input = OpenInheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE output = outputFile.empty()
                              ? OpenInheritable(L"NUL", GENERIC_WRITE, OPEN_EXISTING)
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
    const BOOL started = CreateProcessW(
        WidePath(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
        CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP | CREATE_UNICODE_ENVIRONMENT, nullptr,
        workFolder.empty() ? nullptr : folder.c_str(), &startup, &info);
    CloseHandle(input);
    CloseHandle(output);
    if (!started) return false;
    CloseHandle(info.hThread);
    child.pid = static_cast<int>(info.dwProcessId);
    std::lock_guard<std::mutex> lock(handlesMutex);
    processHandles[child.pid] = info.hProcess;
    return true;
}

WaitStatus WaitForChild(ChildProcess& child, int timeoutMs) {
    if (child.exited) return WaitStatus::Exited;
    const HANDLE process = HandleOf(child.pid);
    if (process == nullptr) return WaitStatus::Failed;
    const DWORD r = WaitForSingleObject(process, timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs));
    if (r == WAIT_TIMEOUT) return WaitStatus::TimedOut;
    DWORD code = 0;
    if (r != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) return WaitStatus::Failed;
    child.exited = true;
    child.exitCode = static_cast<int>(code);
    return WaitStatus::Exited;
}

void CloseChild(ChildProcess& child) {
    std::lock_guard<std::mutex> lock(handlesMutex);
    const auto it = processHandles.find(child.pid);
    if (it == processHandles.end()) return;
    CloseHandle(it->second);
    processHandles.erase(it);
}
