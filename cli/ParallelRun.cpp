// Several archives at a time, one child process per archive.
#include "cli/ParallelRun.h"

#include <algorithm>
#include <cstdio>

#include "app/ConfigRecord.h"
#include "app/GameKeysSetting.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"
#include "cli/StdoutLogView.h"
#include "convert/FolderWalker.h"
#include "convert/TextHelpers.h"
#include "platform/AnsiText.h"
#include "platform/Console.h"
#include "platform/Environment.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "platform/Process.h"

namespace {

constexpr int kJobNotStarted = 3;
// A child's wait slice: short, so a finished archive's log shows at once.
constexpr int kWaitSliceMs = 100;

struct Job {
    std::string folder;  // the child's private temporary area
    ChildProcess child;
    bool running = false;
    bool done = false;
    bool startFailed = false;
};

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of(kPathSeparators);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where the archive's outputs land, up to the "_new" ending: two archives
// with the same key would write the same files.
std::string OutputKey(const std::string& archive) {
    std::string name = archive.substr(FolderOf(archive).size());
    if (configRecord.renameChineseNames) ToPinyinInitials(name);
    return (outputFolderOverride.empty() ? FolderOf(archive) : outputFolderOverride) + name;
}

// The settings every job runs with: the live record with the choices that
// depend on the number of archives made for the whole list, since each
// child sees one archive only.
ConfigRecord JobSettings(std::size_t fileCount) {
    ConfigRecord record;
    GetConfigRecord(record);
    for (std::int32_t* choice : {&record.summaryOnly, &record.outputToSubfolder}) {
        if (*choice == TRI_MULTI_FILE) *choice = fileCount > 1 ? TRI_ON : TRI_OFF;
    }
    return record;
}

// The child's command line: the one place where a job's settings are
// prepared.
std::vector<std::string> JobCommandLine(const std::string& area, const std::string& settingsFile,
                                        const std::string& archive) {
    std::vector<std::string> args = {RestartablePath(), "--job-area", area, "--settings",
                                     settingsFile};
    if (!outputFolderOverride.empty()) {
        args.push_back("--output-dir");
        args.push_back(outputFolderOverride);
    }
    if (packerThreads > 0) {
        args.push_back("--packer-threads");
        args.push_back(std::to_string(packerThreads));
    }
    // The choice kept outside the settings record travels on its own.
    if (gameKeysAuto) {
        args.push_back("--game-keys");
        args.push_back("auto");
    }
    args.push_back("--");
    args.push_back(archive);
    return args;
}

bool StartJob(Job& job, const std::string& settingsFile, const std::string& archive) {
    if (!CreatePrivateFolder(job.folder)) return false;
    job.running = StartProcess(JobCommandLine(job.folder, settingsFile, archive), "",
                               job.folder + "log.txt", job.child);
    return job.running;
}

// Prints a finished job's log as the child wrote it.
void PrintJobLog(const Job& job) {
    if (job.startFailed) {
        LogPanel::Append("无法写入临时目录！\r\n  " + job.folder + "\r\n", true);
        return;
    }
    std::vector<std::uint8_t> log;
    ReadWholeFile(job.folder + "log.txt", log);
    std::fwrite(log.data(), 1, log.size(), stdout);
    std::fflush(stdout);
}

// The child's log view: only the archive's own text reaches standard
// output; the greeting and the summary of its one-archive run are the
// parent's to write. Text from before the archive is kept for a run that
// could not start.
class JobLogView : public StdoutLogView {
public:
    enum class Phase { Preparing, Archive, Summary };
    void SetPhase(Phase phase) { phase_ = phase; }
    const std::string& Preparation() const { return preparation_; }

    void ReplaceSelection(std::string_view text) override {
        if (phase_ == Phase::Archive) StdoutLogView::ReplaceSelection(text);
        if (phase_ == Phase::Preparing) preparation_ += text;
    }

private:
    Phase phase_ = Phase::Preparing;
    std::string preparation_;
};

class JobObserver : public BatchRunObserver {
public:
    explicit JobObserver(JobLogView& view) : view_(view) {}
    void ShowCurrentFile(const std::string&) override {
        view_.SetPhase(JobLogView::Phase::Archive);
    }
    void ShowProgress(int done, int) override {
        if (done == 0) return;
        // The archive's last lines may still be staged: show them as its own.
        LogPanel::Append("", true);
        view_.SetPhase(JobLogView::Phase::Summary);
    }
    bool ConfirmAbort() override { return false; }

private:
    JobLogView& view_;
};

}  // namespace

BatchResult RunInParallel(const std::vector<std::string>& archives, int jobs,
                          BatchRunObserver& observer) {
    BatchResult batch;
    const std::size_t fileCount = std::min(archives.size(), MAX_FILE_LIST);
    batch.results.assign(fileCount, 0);
    StartBatchLog();

    const std::string area = CreateUniquePrivateFolder(tempFolder + kPathSeparator + "Tarnlock-jobs.");
    const ConfigRecord settings = JobSettings(fileCount);
    const std::string settingsFile = area + "settings.cfg";
    if (area.empty() || !WriteWholeFile(settingsFile, &settings, sizeof settings)) {
        LogPanel::Append("无法写入临时目录！\r\n  " + tempFolder + "\r\n", true);
        if (!area.empty()) DeleteTree(area);
        return batch;
    }
    batch.started = true;

    std::vector<Job> list(fileCount);
    std::vector<std::string> keys(fileCount);
    for (std::size_t i = 0; i < fileCount; ++i) {
        list[i].folder = area + std::to_string(i) + kPathSeparator;
        keys[i] = OutputKey(archives[i]);
    }
    const int total = static_cast<int>(fileCount);
    observer.ShowProgress(0, total);

    std::size_t next = 0, printed = 0;
    int running = 0;
    bool stopping = false;
    while (printed < fileCount) {
        // Start what may start: a free slot, and no running archive with
        // the same outputs (the later one must write last, as in list order).
        while (!stopping && next < fileCount && running < jobs) {
            bool clash = false;
            for (std::size_t j = printed; j < next; ++j)
                clash = clash || (list[j].running && EqualsIgnoreCase(keys[j], keys[next]));
            if (clash) break;
            observer.ShowCurrentFile(ShortenPathForDisplay(archives[next]));
            if (StartJob(list[next], settingsFile, archives[next])) {
                ++running;
            } else {
                list[next].done = list[next].startFailed = true;
            }
            ++next;
        }
        // Print the finished archives at the head of the list.
        while (printed < next && list[printed].done) {
            PrintJobLog(list[printed]);
            ++printed;
            observer.ShowProgress(static_cast<int>(printed), total);
        }
        if (abortRequested && !stopping) {
            abortRequested = 0;
            stopping = observer.ConfirmAbort();
        }
        if (running == 0) {
            if (stopping || next == fileCount) break;
            continue;
        }
        std::vector<ChildProcess*> children;
        std::vector<std::size_t> owners;
        for (std::size_t j = printed; j < next; ++j) {
            if (!list[j].running) continue;
            children.push_back(&list[j].child);
            owners.push_back(j);
        }
        WaitForAnyChild(children, kWaitSliceMs);
        for (std::size_t k = 0; k < children.size(); ++k) {
            Job& job = list[owners[k]];
            if (!job.child.exited) continue;
            CloseChild(job.child);
            job.running = false;
            job.done = true;
            --running;
            if (job.child.exitCode == 0) {
                batch.results[owners[k]] = 1;
                ++batch.successes;
            }
        }
        if (InterruptRequested()) abortRequested = 1;
    }

    AppendBatchSummary(archives, batch);
    DeleteTree(area);
    return batch;
}

int RunJobArchive(const std::string& archive) {
    JobLogView view;
    LogTextView* previous = LogPanel::View();
    LogPanel::SetView(&view);
    JobObserver observer(view);
    const BatchResult result = RunBatch({archive}, observer);
    LogPanel::SetView(previous);
    if (!result.started) {
        std::fputs(view.Preparation().c_str(), stdout);
        return kJobNotStarted;
    }
    return result.successes == 1 ? 0 : 1;
}
