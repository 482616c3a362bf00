// Definitions of the process-wide state. They live in one file so that their
// initialisation order is the order written here.
#include "app/ProcessState.h"

#include <algorithm>
#include <utility>

#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"

std::string tempFolder;
std::string WorkFolder;
std::string kzipProgram;
std::string sevenZipProgram;
const std::string kzipArguments = "/r /v /y /rn";
const std::string sevenZipArguments = "a -tzip -y -r --";
const std::string winrarArguments = "a -afzip -r -ibck -m5 -o+ ";
std::string packerProgram;
std::string packerArguments;
unsigned packerThreads = 0;
const std::string homePageUrl = "https://cobaltrix.github.io/";
const std::string versionText = "Cobaltrix v0.60a";
std::string appFolder;
std::string JobFolder;
std::string outputFolderOverride;

std::uint8_t busyFlag = 0;
std::uint8_t abortRequested = 0;
std::uint8_t subfolderThisRun = 1;

namespace {
bool tempFolderIsPrivateDefault = false;
}  // namespace

unsigned PackerThreadsPerConversion(unsigned conversionsAtOnce, unsigned cores) {
    return std::max(1u, cores / std::max(1u, conversionsAtOnce));
}

void InitProcessFolders() {
    std::string temp = GetEnvironment("TEMP").value_or("");
    UseTempFolder(std::move(temp));
}

void UseTempFolder(std::string temp) {
    if (temp.empty()) temp = FallbackTempFolder();
    // A folder of this user's alone, which the run creates first.
    tempFolderIsPrivateDefault = temp == PrivateTempFolder();
    // The tools run in other folders: a relative TEMP would name another
    // place for each of them.
    if (const std::string full = MakeFullPath(temp); !full.empty()) temp = full;
    while (temp.size() > 1 && IsPathSeparator(temp.back())) temp.pop_back();
    tempFolder = temp;
    const bool root = temp.size() == 1 && IsPathSeparator(temp[0]);
    WorkFolder = (root ? "" : tempFolder) + kPathSeparator + "Tarnlock" + kPathSeparator;
    kzipProgram = WorkFolder + "zip.com";
    sevenZipProgram = WorkFolder + "7za.exe";
}

void MoveWorkFolder(const std::string& folder) {
    const bool kzip = packerProgram == kzipProgram;
    const bool sevenZip = packerProgram == sevenZipProgram;
    WorkFolder = folder;
    kzipProgram = WorkFolder + "zip.com";
    sevenZipProgram = WorkFolder + "7za.exe";
    if (kzip) packerProgram = kzipProgram;
    if (sevenZip) packerProgram = sevenZipProgram;
}

namespace {
// Static initialisation: before any window exists and before the settings are read.
const bool foldersInitialised = (InitProcessFolders(), true);
}  // namespace

bool PrepareTempFolder() {
    return !tempFolderIsPrivateDefault || CreatePrivateFolder(tempFolder);
}

bool CreateWorkFolder() {
    return PrepareTempFolder() && CreatePrivateFolder(WorkFolder);
}
