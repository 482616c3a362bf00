// cobaltrix-cli: the headless front end. It converts the archives named on
// its command line with the same settings and the same batch run as the
// desktop program, writing the log to standard output.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "app/Settings.h"
#include "cli/StdoutLogView.h"
#include "convert/Archivers.h"
#include "convert/BatchRun.h"
#include "convert/ChildWait.h"
#include "convert/PinyinTable.h"
#include "convert/TextHelpers.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The demo game built with the program; converted when no archive is named.
constexpr char kDemoGame[] = "demo/\xE9\xAD\x94\xE6\xB3\x95\xE7\x8E\x8B\xE5\x9B\xBD.jar";  // 魔法王国.jar

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: cobaltrix-cli [--settings FILE] [--packer NAME] [ARCHIVE.jar ...]\n"
                 "\n"
                 "Converts Java ME game archives for other phones. Each ARCHIVE.jar gives\n"
                 "ARCHIVE_new.jar and .jad descriptors beside it; the source is never changed.\n"
                 "Names that do not end in .jar are skipped. Without an archive the demo game\n"
                 "that comes with the program is converted.\n"
                 "\n"
                 "  --settings FILE  use a 948-byte settings record file instead of the\n"
                 "                   settings saved by the desktop program\n"
                 "  --packer NAME    pack with kzip (our packer), 7za or winrar this time\n"
                 "  --help           show this text\n"
                 "  --version        show the version\n"
                 "\n"
                 "Ctrl+C stops after the archive being converted. Exit status: 0 when every\n"
                 "archive converted, 1 when any did not, 2 for a usage error.\n");
}

// Progress goes to standard error when that is a terminal; Ctrl+C becomes
// an abort request, which the batch run takes between archives.
class ConsoleObserver : public BatchRunObserver {
public:
    explicit ConsoleObserver(bool showProgress) : showProgress_(showProgress) {}

    void ShowCurrentFile(const std::string& text) override { current_ = text; }
    void ShowProgress(int done, int total) override {
        if (InterruptRequested()) abortRequested = 1;
        if (!showProgress_) return;
        std::fprintf(stderr, "\r\033[K[%d / %d] %s", done, total, done < total ? current_.c_str() : "");
        if (done == total) std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    bool ConfirmAbort() override {
        std::fprintf(stderr, "\nStopped: the remaining archives are not converted.\n");
        return true;
    }

private:
    bool showProgress_;
    std::string current_;
};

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

}  // namespace

int main(int argc, char** argv) {
    std::string settingsFile;
    int packer = -1;
    std::vector<std::string> archives;
    bool namedFiles = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            PrintUsage(stdout);
            return kExitConverted;
        } else if (!optionsEnded && arg == "--version") {
            std::printf("%s\n", versionText.c_str());
            return kExitConverted;
        } else if (!optionsEnded && arg == "--settings") {
            if (++i == argc) {
                std::fprintf(stderr, "cobaltrix-cli: --settings needs a file\n");
                return kExitUsage;
            }
            settingsFile = argv[i];
        } else if (!optionsEnded && arg == "--packer") {
            const std::string name = ++i < argc ? argv[i] : "";
            packer = name == "kzip" ? ARCHIVER_KZIP
                     : name == "7za" ? ARCHIVER_7ZIP
                     : name == "winrar" ? ARCHIVER_WINRAR
                                        : -1;
            if (packer < 0) {
                std::fprintf(stderr, "cobaltrix-cli: --packer takes kzip, 7za or winrar\n");
                return kExitUsage;
            }
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "cobaltrix-cli: unknown option %s\n", PrintableText(arg).c_str());
            PrintUsage(stderr);
            return kExitUsage;
        } else if (HasJarExtension(arg)) {
            // The conversion runs its tools in another folder: paths must be full.
            archives.push_back(MakeFullPath(arg));
            namedFiles = true;
        } else {
            std::fprintf(stderr, "cobaltrix-cli: skipping %s (not a .jar archive)\n",
                         PrintableText(arg).c_str());
            namedFiles = true;
        }
    }
    if (archives.empty() && namedFiles) {
        std::fprintf(stderr, "cobaltrix-cli: no .jar archive to convert\n");
        return kExitUsage;
    }
    if (archives.empty()) {
        const std::string demo = ExecutableFolder() + kDemoGame;
        if (!PathExists(demo)) {
            std::fprintf(stderr, "cobaltrix-cli: the demo game is missing (%s)\n", demo.c_str());
            return kExitUsage;
        }
        archives.push_back(demo);
    }
    if (archives.size() > MAX_FILE_LIST) {
        std::fprintf(stderr, "cobaltrix-cli: only the first %zu archives are converted\n", MAX_FILE_LIST);
        archives.resize(MAX_FILE_LIST);
    }

    StdoutLogView view;
    LogPanel::SetView(&view);
    LoadPinyinTable();
    if (settingsFile.empty()) {
        LoadSettings();
    } else {
        appFolder = ExecutableFolder();
        if (!LoadSettingsFile(settingsFile)) {
            std::fprintf(stderr, "cobaltrix-cli: %s is not a %zu-byte settings record\n",
                         settingsFile.c_str(), CONFIG_RECORD_SIZE);
            return kExitUsage;
        }
        PrepareLoadedPacker();
    }
    if (packer >= 0) {
        configRecord.archiverKind = packer;
        PrepareLoadedPacker();
    }

    CatchInterrupts();
    SetMessagePump([] {
        if (InterruptRequested()) abortRequested = 1;
    });
    ConsoleObserver observer(StandardErrorIsTerminal());
    busyFlag = 1;
    const BatchResult result = RunBatch(archives, observer);
    busyFlag = 0;
    LogPanel::Append("\r\n", true);
    LogPanel::SetView(nullptr);

    const bool allConverted =
        result.started && result.successes == static_cast<int>(result.results.size());
    return allConverted ? kExitConverted : kExitFailed;
}
