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

// Reads `archive` as a phone's class loader would, through
// java.util.jar.JarInputStream, and lists every entry it yields as
// "name size crc32" (decimal, the CRC of the bytes read), one line each, in
// archive order; the manifest, which the stream takes for itself, as
// "(manifest)" first. Empty when Java fails.
std::string JarInputStreamListing(const std::string& archive, const std::string& scratchFolder);

// The listing JarInputStreamListing gives for a faithful archive of
// `folder`'s files, in the order of `names`.
std::string ExpectedJarListing(const std::string& folder, const std::vector<std::string>& names);

// The files (not folders, not links) below `folder`, as '/'-separated
// relative paths, sorted.
std::vector<std::string> FilesBelow(const std::string& folder);

std::string ReadText(const std::string& path);
