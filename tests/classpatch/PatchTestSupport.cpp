// Helpers of the class-file engine's tests.
#include "classpatch/PatchTestSupport.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "convert/FolderWalker.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

LogCapture::LogCapture() {
    LogPanel::Reset();
    LogPanel::SetView(&view_);
    summaryThisRun = 0;
}

LogCapture::~LogCapture() {
    LogPanel::SetView(nullptr);
    LogPanel::Reset();
}

std::string LogCapture::Text() {
    LogPanel::Append("", true);
    return view_.GetText();
}

std::string TestWorkRoot() {
    const std::string root = CLASSPATCH_TEST_WORK;
    CreateFolder(root);
    return root + "/";
}

ScratchFolder::ScratchFolder(const std::string& name) {
    path_ = TestWorkRoot() + name + "-" + std::to_string(getpid()) + "/";
    DeleteTree(path_);
    CreateFolder(path_);
}

ScratchFolder::~ScratchFolder() {
    DeleteTree(path_);
}

InMemoryPatch PatchInMemory(const Bytes& input, const PatchOptions& options,
                            ClassHierarchyTable* hierarchy) {
    ClassHierarchyTable ownTable;
    ClassPatcher patcher(hierarchy != nullptr ? *hierarchy : ownTable);
    LogCapture log;
    ClassImage image;
    image.Assign(input.data(), input.size());
    InMemoryPatch patch;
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
    const int code = status == WaitStatus::Exited ? child.exitCode : -1;
    CloseChild(child);
    return code;
}
