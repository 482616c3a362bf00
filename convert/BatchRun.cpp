// The batch run's core: everything but the window. The front end shows the
// progress and answers the abort question through BatchRunObserver.
#include "convert/BatchRun.h"

#include <cstdio>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "convert/Archivers.h"
#include "convert/FolderWalker.h"
#include "convert/JarConversion.h"
#include "convert/TextHelpers.h"
#include "convert/Utf8Gbk.h"
#include "platform/AnsiText.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "resources/Resources.h"

namespace {

constexpr char kHelperPackage[] = "Tarnlockcom.zip";

// Beside WorkFolder, not in it: the run deletes and recreates WorkFolder.
std::string LockPath() { return tempFolder + kPathSeparator + "Tarnlock.lock"; }

bool WriteHelperPackage() {
    const auto package = LoadResourceData(
        RT_BINDATA, configRecord.midp1Mode ? IDR_NOKIA_ORDINARY_ZIP : IDR_NOKIA_ENHANCED_ZIP);
    if (package.empty()) return false;
    return WriteWholeFile(WorkFolder + kHelperPackage, package.data(), package.size());
}

bool TriStateThisRun(std::int32_t setting, std::size_t fileCount) {
    return setting == TRI_ON || (setting == TRI_MULTI_FILE && fileCount > 1);
}

// Removes WorkFolder. Where others could swap the folders on its way, it
// is emptied through a pinned path first, so that what is removed is the
// folder that was checked; by name, then, only an empty folder can go.
bool RemoveWorkFolder() {
    if (!PathCanBeSwapped(WorkFolder)) return DeleteTree(WorkFolder);
    const std::string pinned = PinFolder(WorkFolder);
    if (pinned.empty()) return false;
    EmptyPinnedFolder(pinned);
    UnpinFolder(pinned);
    return RemoveEmptyFolder(WorkFolder);
}

// For the length of a run, a WorkFolder whose path others could swap (a
// TEMP inside a folder another user may write) is used through a pinned
// path, so every file of the run is opened in the folder that was checked.
class WorkFolderPin {
public:
    ~WorkFolderPin() { Release(); }
    bool Pin() {
        if (!PathCanBeSwapped(WorkFolder)) return true;
        named_ = WorkFolder;
        pinned_ = PinFolder(WorkFolder);
        if (pinned_.empty()) return false;
        MoveWorkFolder(pinned_);
        return true;
    }
    // The run's own path to the folder; "" when it is not pinned.
    const std::string& Pinned() const { return pinned_; }
    void Release() {
        if (pinned_.empty()) return;
        MoveWorkFolder(named_);
        UnpinFolder(pinned_);
        pinned_.clear();
    }

private:
    std::string named_;
    std::string pinned_;
};

// The tools' output of a run that failed stays beside WorkFolder, so the
// failure can be read; the next failed run replaces it.
std::string KeptToolsLogPath() { return tempFolder + kPathSeparator + TOOL_OUTPUT_LOG_NAME; }

void RemoveRunFiles(WorkFolderPin& pin, bool keepToolsLog = false) {
    // Only a folder this run has made its own: a link planted in its place
    // when it could not be made is left alone.
    if (!pin.Pinned().empty() || IsOwnFolder(WorkFolder)) {
        if (keepToolsLog && PathExists(WorkFolder + TOOL_OUTPUT_LOG_NAME))
            MoveFileReplace(WorkFolder + TOOL_OUTPUT_LOG_NAME, KeptToolsLogPath());
        DeleteFileAt(WorkFolder + kHelperPackage);
        DeleteFileAt(WorkFolder + "unzip.com");
        DeleteFileAt(kzipProgram);
        DeleteFileAt(sevenZipProgram);
    }
    // Through the run's own path: the folder's name may lead elsewhere by now.
    if (!pin.Pinned().empty()) EmptyPinnedFolder(pin.Pinned());
    pin.Release();
    RemoveWorkFolder();
}

}  // namespace

void NoteIfTempIsFull() {
    constexpr std::int64_t kNearlyFull = 1 << 20;
    const std::int64_t free = FreeSpace(tempFolder);
    if (free >= 0 && free < kNearlyFull) {
        LogPanel::Append("临时目录空间不足:\r\n  " + PrintableText(tempFolder) + "\r\n", false);
    }
}

bool HasJarExtension(std::string_view path) {
    return path.size() >= 4 && EqualsIgnoreCase(path.substr(path.size() - 4), ".jar");
}

std::string ShortenPathForDisplay(std::string_view path) {
    constexpr std::size_t kShown = 75;
    // Count characters, not bytes, and never cut a UTF-8 sequence.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < path.size();) {
        starts.push_back(i);
        std::uint32_t cp = 0;
        const std::size_t n = DecodeUtf8(path, i, cp);
        i += n == 0 ? 1 : n;
    }
    if (starts.size() <= kShown) return std::string(path);
    return "..." + std::string(path.substr(starts[starts.size() - kShown]));
}

BatchResult RunBatch(const std::vector<std::string>& fileList, BatchRunObserver& observer) {
    BatchResult batch;
    const std::size_t fileCount = std::min(fileList.size(), MAX_FILE_LIST);
    batch.results.assign(fileCount, 0);

    StartBatchLog();

    // The tools' command lines quote paths inside WorkFolder.
    if (!QuotablePath(tempFolder)) {
        LogPanel::Append("临时目录的路径中含有双引号，工具无法使用，请换一个TEMP:\r\n  " +
                             PrintableText(tempFolder) + "\r\n",
                         true);
        return batch;
    }
    if (!PrepareTempFolder()) {
        LogPanel::Append("无法写入临时目录！\r\n  " + PrintableText(tempFolder) + "\r\n", true);
        return batch;
    }
    FileLock lock;
    switch (lock.TryAcquire(LockPath())) {
        case FileLock::Result::Acquired: break;
        case FileLock::Result::HeldElsewhere:
            LogPanel::Append("另一个Cobaltrix正在使用临时目录，请等它完成后再试:\r\n  " +
                                 PrintableText(tempFolder) + "\r\n",
                             true);
            return batch;
        case FileLock::Result::CannotOpen:
            LogPanel::Append("无法写入临时目录！\r\n  " + PrintableText(tempFolder) + "\r\n", true);
            return batch;
    }

    // Never empty a WorkFolder that is someone else's (or a link to one).
    if (PathExists(WorkFolder) && !IsOwnFolder(WorkFolder)) {
        const std::string line =
            "无法写入临时目录！工作目录属于另一个用户或不是文件夹，"
            "请把TEMP设为您自己的目录:\r\n  ";
        LogPanel::Append(line + PrintableText(WorkFolder) + "\r\n", true);
        return batch;
    }
    RemoveWorkFolder();
    std::string toolProblem;
    WorkFolderPin pin;
    if (!CreateWorkFolder() || !pin.Pin() || !ProvideToolFiles(toolProblem) ||
        !WriteHelperPackage()) {
        LogPanel::Append("无法写入临时目录！\r\n", false);
        NoteIfTempIsFull();
        LogPanel::Append(toolProblem, true);
        RemoveRunFiles(pin);
        return batch;
    }
    batch.started = true;

    const int total = static_cast<int>(fileCount);
    observer.ShowProgress(0, total);
    summaryThisRun = TriStateThisRun(configRecord.summaryOnly, fileCount) ? 1 : 0;
    subfolderThisRun = TriStateThisRun(configRecord.outputToSubfolder, fileCount) ? 1 : 0;

    for (std::size_t i = 0; i < fileCount; ++i) {
        observer.ShowCurrentFile(ShortenPathForDisplay(PrintableText(fileList[i])));
        if (JarConversion::Run(fileList[i])) {
            batch.results[i] = 1;
            ++batch.successes;
        }
        observer.ShowProgress(static_cast<int>(i + 1), total);
        if (abortRequested) {
            abortRequested = 0;
            if (observer.ConfirmAbort()) break;
        }
    }

    AppendBatchSummary(fileList, batch);

    RemoveRunFiles(pin, batch.successes != static_cast<int>(fileCount));
    return batch;
}

void StartBatchLog() {
    LogPanel::Clear();
    LogPanel::Append("Let's go...\r\n", true);
}

void AppendBatchSummary(const std::vector<std::string>& fileList, const BatchResult& batch) {
    LogPanel::Append("\r\n=======================================\r\n", false);
    const std::size_t fileCount = batch.results.size();
    const std::size_t successes = static_cast<std::size_t>(batch.successes);
    if (fileCount > 1 && successes != 0 && successes != fileCount) {
        const bool listSuccesses = 2 * successes < fileCount;
        LogPanel::Append(listSuccesses ? "成功处理了以下文件:\r\n" : "以下文件处理失败或没进行处理:\r\n",
                         false);
        for (std::size_t i = 0; i < fileCount; ++i) {
            if ((batch.results[i] == 1) == listSuccesses) {
                LogPanel::Append(PrintableText(fileList[i]) + "\r\n", false);
            }
        }
    }
    char summary[128];
    std::snprintf(summary, sizeof summary, "\r\n一共处理了 %i 个文件，成功 %i 个\r\n",
                  static_cast<int>(fileCount), batch.successes);
    LogPanel::Append(summary, true);
    if (!overflowLog.empty()) LogPanel::Append("按住Ctrl左键点击窗体可查看完整的log", true);
}

bool RemoveWorkFolderIfUnused() {
    FileLock lock;
    if (lock.TryAcquire(LockPath()) != FileLock::Result::Acquired) return false;
    return IsOwnFolder(WorkFolder) && RemoveWorkFolder();
}
