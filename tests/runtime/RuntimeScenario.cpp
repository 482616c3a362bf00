/*
 * Runs test-host Java programs as child processes and gives the tests small file helpers.
 * RunHostProgram builds the class path with the caller's platform folders ahead of the host
 * folder, appends the arguments, and sends the child's output to output.txt in the work folder.
 * RunScenario is that call with the scenario program's main class and the scenario name placed
 * before the archive entries.
 */
#include "RuntimeScenario.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Process.h"

int RunHostProgram(const std::string& mainClass, const std::vector<std::string>& platform,
                   const std::vector<std::string>& args, const std::string& work,
                   std::string& output) {
    std::string classPath;
    // Entries are joined with ':', the POSIX path separator, and each platform folder comes before
    // the host so the JVM finds its classes first.
    for (const auto& folder : platform) classPath += folder + ":";
    classPath += RUNTIME_TEST_HOST;
    std::vector<std::string> command = {
        RUNTIME_TEST_JAVA, "-Xshare:auto", "-XX:TieredStopAtLevel=1", "-cp", classPath, mainClass};
    command.insert(command.end(), args.begin(), args.end());

    const std::string log = work + "/output.txt";
    ChildProcess child;
    // If the child never started, `output` is left as it was.
    if (!StartProcess(command, "", log, child)) return -1;
    const bool exited = WaitForChild(child, 120000) == WaitStatus::Exited;
    CloseChild(child);
    // The log is read even after a timeout, so a stuck run still shows what it printed; the result
    // is then -1.
    output = ReadText(log);
    return exited ? child.exitCode : -1;
}

int RunScenario(const std::string& name, const std::vector<std::string>& platform,
                const std::vector<std::string>& archive, const std::string& work,
                std::string& output) {
    std::vector<std::string> args = {name};
    args.insert(args.end(), archive.begin(), archive.end());
    return RunHostProgram("cobaltrix.test.RuntimeScenarios", platform, args, work, output);
}

void WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    // Missing parent folders are created first, and any existing file is truncated rather than
    // appended to.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
