// Process-wide folders, tool paths, packer arguments and run flags, shared by
// the conversion, the batch run and the windows. Folder paths end in the
// system's separator ('/', or '\' on Windows).
#pragma once

#include <cstdint>
#include <string>

extern std::string tempFolder;       // TEMP made absolute, else FallbackTempFolder()
extern std::string WorkFolder;       // tempFolder + "/Tarnlock/" ("\Tarnlock\" on Windows)
extern std::string kzipProgram;      // WorkFolder + "zip.com"
extern std::string sevenZipProgram;  // WorkFolder + "7za.exe"
extern const std::string kzipArguments;      // "/r /v /y /rn"
extern const std::string sevenZipArguments;  // "a -tzip -y -r --"
extern const std::string winrarArguments;    // "a -afzip -r -ibck -m5 -o+ " (ends with a blank)
extern std::string packerProgram;    // set by SelectPacker
extern std::string packerArguments;  // set by SelectPacker
// Worker threads of our packer (kind 0), passed to it as "/tN" after the
// packer arguments when not 0; 0, the default, lets it take one per core
// and leaves the command line as it is. A front end that converts several
// archives at once sets it with PackerThreadsPerConversion, so that the
// packers together use no more threads than there are cores.
extern unsigned packerThreads;
extern const std::string homePageUrl;
extern const std::string versionText;  // "Cobaltrix v0.60a"
extern std::string appFolder;          // folder of the running program, set at start-up
// The unpack folder of the archive being converted: WorkFolder + the
// archive's file name + '/'. Set by the conversion of one archive.
extern std::string JobFolder;
// Where every output of this run goes, with a trailing '/'; empty: beside
// each source (or in its output sub-folder). Set by the command line.
extern std::string outputFolderOverride;

extern std::uint8_t busyFlag;          // a batch run is active
extern std::uint8_t abortRequested;    // the user asked to stop the batch run
extern std::uint8_t subfolderThisRun;  // outputs of this run go into outputFolderName

// The packerThreads for `conversionsAtOnce` conversions sharing `cores`
// cores: each gets an equal share, and at least one thread.
unsigned PackerThreadsPerConversion(unsigned conversionsAtOnce, unsigned cores);

// Sets tempFolder, then WorkFolder, then the two tool paths from the
// environment. Runs during static initialisation; tests call it again after
// changing TEMP.
void InitProcessFolders();
// Sets tempFolder to `temp` and derives WorkFolder and the tool paths from
// it, as InitProcessFolders does from the environment.
void UseTempFolder(std::string temp);

// Creates WorkFolder for this user alone (mode 0700), and tempFolder first
// when it is this user's private default. A WorkFolder that is a symbolic
// link, is not a folder or belongs to another user counts as one that
// cannot be created.
bool CreateWorkFolder();
// Makes `folder` the WorkFolder for the time being (a pinned path of the
// same folder), with the tool paths and the selected packer following it.
void MoveWorkFolder(const std::string& folder);

// Creates tempFolder when it is this user's private default (mode 0700);
// false when that fails.
bool PrepareTempFolder();
