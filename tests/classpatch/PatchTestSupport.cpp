// Helpers of the class-file engine's tests.
#include "classpatch/PatchTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "convert/FolderWalker.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

LogCapture::LogCapture() {
    // Starts from an empty log with this capture's view attached and the summary counter at zero,
    // so nothing from an earlier patch shows in Text.
    LogPanel::Reset();
    LogPanel::SetView(&view_);
    summaryThisRun = 0;
}

LogCapture::~LogCapture() {
    // The view is detached before view_ is destroyed with this object, so later appends do not
    // reach it.
    LogPanel::SetView(nullptr);
    LogPanel::Reset();
}

std::string LogCapture::Text() {
    // The empty append with the true argument comes before reading, so lines still staged are in
    // view_ when its text is taken.
    LogPanel::Append("", true);
    return view_.GetText();
}

std::string TestWorkRoot() {
    const std::string root = CLASSPATCH_TEST_WORK;
    CreateFolder(root);
    return root + "/";
}

ScratchFolder::ScratchFolder(const std::string& name) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    path_ = TestWorkRoot() + name + "-" + std::to_string(getpid()) + "/";
    // A folder left behind by an earlier run under the same name is removed before the fresh one
    // is made.
    DeleteTree(path_);
    CreateFolder(path_);
}

ScratchFolder::~ScratchFolder() {
    DeleteTree(path_);
}

InMemoryPatch PatchInMemory(const Bytes& input, const PatchOptions& options,
                            ClassHierarchyTable* hierarchy) {
    ClassHierarchyTable ownTable;
    // A caller's table keeps the class hierarchy across several calls; without one each call
    // starts from an empty table.
    ClassPatcher patcher(hierarchy != nullptr ? *hierarchy : ownTable);
    // The capture starts before the patch and is read after it, so every line the patch logs is in
    // patch.log.
    LogCapture log;
    ClassImage image;
    image.Assign(input.data(), input.size());
    InMemoryPatch patch;
    // The patch works on image, and the bytes copied afterwards are the image as the patch left
    // it, grown or not.
    patch.outcome = patcher.PatchImage(image, options);
    patch.bytes.assign(image.Data(), image.Data() + image.Size());
    patch.log = log.Text();
    return patch;
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
    return WriteWholeFile(path, bytes.data(), bytes.size());
}

Bytes ReadBytes(const std::string& path) {
    std::vector<std::uint8_t> data;
    ReadWholeFile(path, data);
    return data;
}

int RunProgram(const std::vector<std::string>& args, const std::string& workFolder,
               const std::string& outputFile) {
    ChildProcess child;
    if (!StartProcess(args, workFolder, outputFile, child)) return -1;
    const WaitStatus status = WaitForChild(child, 600000);
    // Anything but a normal exit, including the wait running out, gives -1, as a failed start
    // does.
    const int code = status == WaitStatus::Exited ? child.exitCode : -1;
    CloseChild(child);
    return code;
}

std::string CompiledJavaFixtures() {
    namespace fs = std::filesystem;
    std::vector<std::string> sources;
    // Only files ending in .java under the fixture folder are compiled; other files do not take
    // part in the hash.
    for (const auto& entry : fs::recursive_directory_iterator(CLASSPATCH_JAVA_SOURCES))
        if (entry.path().extension() == ".java") sources.push_back(entry.path().string());
    // Sorted so the hash does not depend on the order the directory is listed in.
    std::sort(sources.begin(), sources.end());
    // The sources' names and contents name the cache, so an edit recompiles.
    std::uint64_t hash = 1469598103934665603ull;
    for (const auto& source : sources) {
        const Bytes text = ReadBytes(source);
        // Each source's path and then its contents are folded in byte by byte with an xor and a
        // multiply, so a renamed file changes the hash as well.
        for (const char ch : source + std::string(text.begin(), text.end()))
            hash = (hash ^ static_cast<std::uint8_t>(ch)) * 1099511628211ull;
    }
    const std::string classes = TestWorkRoot() + "java-" + std::to_string(hash) + "/";
    // A folder with this hash already exists, so javac is not run again.
    if (IsFolder(classes)) return classes;

    // Compiled beside and renamed into place: test processes running at
    // the same time never see a half-written folder.
    const std::string building =
        classes.substr(0, classes.size() - 1) + ".tmp" + std::to_string(getpid()) + "/";
    DeleteTree(building);
    // Class files are built for release 8 into the building folder, with warnings off; javac's
    // output goes to javac-output.txt in the work root.
    std::vector<std::string> args = {"javac", "--release", "8", "-nowarn", "-d", building};
    args.insert(args.end(), sources.begin(), sources.end());
    const int code = RunProgram(args, "", TestWorkRoot() + "javac-output.txt");
    if (code != 0) {
        DeleteTree(building);
        return "";
    }
    std::error_code error;
    fs::rename(building, classes, error);
    if (error) DeleteTree(building);  // another process was first
    // The folder exists when either this rename or another process's put it there; the result is
    // empty only when neither did.
    return IsFolder(classes) ? classes : "";
}

bool CopyTree(const std::string& from, const std::string& to) {
    std::error_code error;
    // The error_code form reports a failure in the result instead of throwing.
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
    return !error;
}

bool JavapReadsAll(const std::vector<std::string>& classFiles, const std::string& outputFile) {
    std::vector<std::string> args = {"javap", "-v", "-p"};
    args.insert(args.end(), classFiles.begin(), classFiles.end());
    // True only when javap exits with 0 after reading every file in one run.
    return RunProgram(args, "", outputFile) == 0;
}
