// cobaltrix-cli: the headless front end. It converts the archives named on
// its command line with the same settings and the same batch run as the
// desktop program, writing the log to standard output; its options change
// the settings for one run, print them or save them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "app/SettingFields.h"
#include "app/Settings.h"
#include "cli/ConsoleObserver.h"
#include "cli/DeviceOptions.h"
#include "cli/Options.h"
#include "cli/ParallelRun.h"
#include "cli/StdoutLogView.h"
#include "convert/BatchRun.h"
#include "convert/ChildWait.h"
#include "convert/PinyinTable.h"
#include "convert/TextHelpers.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The demo game built with the program; converted when no archive is named.
constexpr char kDemoGame[] =
    "\xE9\xAD\x94\xE6\xB3\x95\xE7\x8E\x8B\xE5\x9B\xBD.jar";  // 魔法王国.jar
// Beside the program in the build tree; in the data folder when installed,
// where nothing may be written (not even by root, or removing the package
// would leave the outputs behind): its outputs then go to the current folder.
struct DemoPlace {
    const char* folder;  // relative to the program's folder
    bool outputsHere;
};
constexpr DemoPlace kDemoPlaces[] = {{"demo/", false}, {"../share/cobaltrix/demo/", true}};

int Refuse(const std::string& problem) {
    // A problem may quote what was typed: escape it on its way to the terminal.
    std::fprintf(stderr, "cobaltrix-cli: %s\n", PrintableText(problem).c_str());
    return kExitUsage;
}

bool LoadSettingsFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, CONFIG_RECORD_SIZE + 1) || bytes.size() != CONFIG_RECORD_SIZE) {
        return false;
    }
    ConfigRecord record;
    std::memcpy(&record, bytes.data(), sizeof record);
    SetConfigRecord(record);
    return true;
}

// The saved settings (or the file given), then the command line's changes
// in order. False with a message for a refused change.
bool PrepareSettings(const CommandLine& line, std::string& problem) {
    if (line.settingsFile.empty()) {
        LoadSettings();
    } else {
        appFolder = ExecutableFolder();
        if (!LoadSettingsFile(line.settingsFile)) {
            problem = line.settingsFile + " is not a " + std::to_string(CONFIG_RECORD_SIZE) +
                      "-byte settings record";
            return false;
        }
    }
    const KeyCodeTable loadedDeviceKeys = configRecord.deviceKeyCodes;
    for (const SettingsChange& change : line.changes) {
        if (!change(problem)) return false;
    }
    // Like the key-code dialog, refuse a table the command line made ambiguous.
    if (configRecord.deviceKeyCodes != loadedDeviceKeys &&
        !CheckDeviceKeyCodes(configRecord.deviceKeyCodes, problem)) {
        return false;
    }
    PrepareLoadedPacker();
    return true;
}

// The output folder as a full path, made with its parents when missing.
bool PrepareOutputFolder(const std::string& dir, std::string& problem) {
    std::string full = MakeFullPath(dir);
    if (full.back() != '/') full += '/';
    for (auto slash = full.find('/', 1); slash != std::string::npos;
         slash = full.find('/', slash + 1)) {
        const std::string folder = full.substr(0, slash);
        if (!IsFolder(folder) && !CreateFolder(folder)) {
            problem = "cannot make the output folder " + full;
            return false;
        }
    }
    outputFolderOverride = full;
    return true;
}

std::string DemoGame() {
    for (const DemoPlace& place : kDemoPlaces) {
        const std::string path = ExecutableFolder() + place.folder + kDemoGame;
        if (!PathExists(path)) continue;
        if (place.outputsHere && outputFolderOverride.empty())
            outputFolderOverride = GetCurrentFolder();
        return path;
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    UseUtf8Console();
    CommandLine line;
    std::string problem;
    if (!ParseCommandLine(ProgramArguments(argc, argv), line, problem)) {
        Refuse(problem);
        std::fprintf(stderr, "Try cobaltrix-cli --help\n");
        return kExitUsage;
    }
    if (line.help) {
        PrintUsage(stdout);
        return kExitConverted;
    }
    if (line.version) {
        std::printf("%s\n", versionText.c_str());
        return kExitConverted;
    }
    if (line.listDevices) return ListDevices() ? kExitConverted : kExitUsage;
    if (!line.jobArea.empty()) UseTempFolder(line.jobArea);

    for (const std::string& name : line.skipped) {
        std::fprintf(stderr, "cobaltrix-cli: skipping %s (not a .jar archive)\n",
                     PrintableText(name).c_str());
    }
    std::vector<std::string> archives;
    int missing = 0;
    for (const std::string& name : line.archives) {
        // The conversion runs its tools in another folder: paths must be full.
        const std::string path = MakeFullPath(name);
        if (PathExists(path)) {
            archives.push_back(path);
        } else {
            std::fprintf(stderr, "cobaltrix-cli: %s: file not found\n", PrintableText(name).c_str());
            ++missing;
        }
    }
    const bool namedFiles = !line.archives.empty() || !line.skipped.empty();
    if (line.archives.empty() && !line.skipped.empty()) return Refuse("no .jar archive to convert");
    if (archives.size() > MAX_FILE_LIST) {
        std::fprintf(stderr, "cobaltrix-cli: only the first %zu archives are converted\n", MAX_FILE_LIST);
        archives.resize(MAX_FILE_LIST);
    }

    StdoutLogView view;
    LogPanel::SetView(&view);
    LoadPinyinTable();
    if (!PrepareSettings(line, problem)) return Refuse(problem);
    if (!line.outputDir.empty() && !PrepareOutputFolder(line.outputDir, problem))
        return Refuse(problem);

    if (line.saveSettings && !SaveSettings()) return kExitFailed;
    if (line.printSettings) {
        std::fputs(FormatSettings(configRecord).c_str(), stdout);
        return kExitConverted;
    }
    if (!namedFiles) {
        if (line.saveSettings) return kExitConverted;
        const std::string demo = DemoGame();
        if (demo.empty()) {
            std::fprintf(stderr, "cobaltrix-cli: the demo game is missing (%s)\n", kDemoGame);
            return kExitUsage;
        }
        archives.push_back(demo);
    }
    if (archives.empty()) return kExitFailed;
    if (!line.jobArea.empty()) return RunJobArchive(archives.front());

    CatchInterrupts();
    SetMessagePump([] {
        if (InterruptRequested()) abortRequested = 1;
    });
    ConsoleObserver observer(StandardErrorIsTerminal());
    const int jobs = line.jobs == 0 ? ProcessorCount() : line.jobs;
    // Conversions running side by side share the cores among their packers.
    if (jobs > 1 && archives.size() > 1 && packerThreads == 0) {
        const auto atOnce = static_cast<unsigned>(std::min<std::size_t>(jobs, archives.size()));
        packerThreads = PackerThreadsPerConversion(atOnce, static_cast<unsigned>(ProcessorCount()));
    }
    busyFlag = 1;
    const BatchResult result = jobs > 1 && archives.size() > 1
                                   ? RunInParallel(archives, jobs, observer)
                                   : RunBatch(archives, observer);
    busyFlag = 0;
    LogPanel::Append("\r\n", true);
    LogPanel::SetView(nullptr);

    const bool allConverted = missing == 0 && result.started &&
                              result.successes == static_cast<int>(result.results.size());
    return allConverted ? kExitConverted : kExitFailed;
}
