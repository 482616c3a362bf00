// Definitions of the process-wide state. They live in one file so that their
// initialisation order is the order written here.
#include "app/ProcessState.h"

#include "platform/Environment.h"
#include "platform/FileSystem.h"

std::string tempFolder;
std::string WorkFolder;
std::string kzipProgram;
std::string sevenZipProgram;
const std::string kzipArguments = "/r /v /y /rn";
const std::string sevenZipArguments = "a -tzip -y -r --";
const std::string winrarArguments = "a -afzip -r -ibck -m5 -o+ ";
std::string packerProgram;
std::string packerArguments;
const std::string homePageUrl = "https://cobaltrix.github.io/";
const std::string versionText = "Cobaltrix v0.60a";
std::string appFolder;
std::string JobFolder;

std::uint8_t busyFlag = 0;
std::uint8_t abortRequested = 0;
std::uint8_t subfolderThisRun = 1;

namespace {
bool tempFolderIsPrivateDefault = false;
}  // namespace

void InitProcessFolders() {
    // The root of the file system is not writable here, so unlike a bare
    // drive root a folder of this user's under "/tmp" is the last resort.
    std::string temp = GetEnvironment("TEMP").value_or("");
    if (temp.empty()) temp = GetEnvironment("TMPDIR").value_or("");
    tempFolderIsPrivateDefault = temp.empty();
    if (temp.empty()) temp = PrivateTempFolder();
    // The tools run in other folders: a relative TEMP would name another
    // place for each of them.
    if (temp.front() != '/') temp = MakeFullPath(temp);
    while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
    tempFolder = temp;
    WorkFolder = (tempFolder == "/" ? "" : tempFolder) + "/Tarnlock/";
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
