// The independent readers every produced archive must satisfy, run as real
// processes: Info-ZIP's unzip -t, 7-Zip's test and the JDK's JarFile.
#pragma once

#include <string>
#include <vector>

// Runs `args` in `workFolder` (the current folder when empty) and returns
// its exit status, -1 when it could not be started. Its output goes to
// `outputFile`, or nowhere when that is empty.
int RunProgram(const std::vector<std::string>& args, const std::string& workFolder = "",
               const std::string& outputFile = "");

bool UnzipTestPasses(const std::string& archive);
bool SevenZipTestPasses(const std::string& archive);

// Opens each archive with java.util.jar.JarFile, reads every entry to its
// end and the manifest's main attributes. `scratchFolder` receives the
// checker's source and its report; `report` gets the report's text.
bool JdkReadsEveryEntry(const std::vector<std::string>& archives, const std::string& scratchFolder,
                        std::string& report);

// The files (not folders, not links) below `folder`, as '/'-separated
// relative paths, sorted.
std::vector<std::string> FilesBelow(const std::string& folder);

std::string ReadText(const std::string& path);
