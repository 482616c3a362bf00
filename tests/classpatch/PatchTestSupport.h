// Shared helpers of the class-file engine's tests: log capture, scratch
// folders in the build tree, in-memory and on-disk patching, and running
// the JDK's tools on fixtures.
#pragma once

#include <string>
#include <vector>

#include "app/LogPanel.h"
#include "classpatch/ClassFileBuilder.h"
#include "classpatch/ClassHierarchyTable.h"
#include "classpatch/ClassPatcher.h"

// Collects everything appended to the log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // The text so far, staged lines included.
    std::string Text();

private:
    MemoryLogView view_;
};

// A fresh folder below the build tree, removed again at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    const std::string& Path() const { return path_; }  // ends in '/'

private:
    std::string path_;
};

struct InMemoryPatch {
    PatchOutcome outcome;
    Bytes bytes;  // the image after the patch
    std::string log;
};

InMemoryPatch PatchInMemory(const Bytes& input, const PatchOptions& options,
                            ClassHierarchyTable* hierarchy = nullptr);

bool WriteBytes(const std::string& path, const Bytes& bytes);
Bytes ReadBytes(const std::string& path);

// Runs a program (looked up in PATH) and waits for it; its output goes to
// `outputFile` when given. Returns the exit code, -1 when it did not run.
int RunProgram(const std::vector<std::string>& args, const std::string& workFolder,
               const std::string& outputFile = "");

// The folder where the tests keep what they make.
std::string TestWorkRoot();

// Compiles the Java fixtures (tests/classpatch/java) with javac once per
// version of their sources and returns the folder of the class files
// (ending in '/'); empty when javac failed.
std::string CompiledJavaFixtures();

// Copies a folder tree.
bool CopyTree(const std::string& from, const std::string& to);

// True when javap -v reads every one of `classFiles` (run in one process).
bool JavapReadsAll(const std::vector<std::string>& classFiles, const std::string& outputFile);
