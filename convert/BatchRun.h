// The batch run over a list of archives, shared by the desktop program and
// the headless front end: it prepares WorkFolder with the tools and the
// helper package, converts the archives one after another, lets the user
// stop between archives, writes a summary and cleans up.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t MAX_FILE_LIST = 1024;

// What the run asks of the front end that started it.
class BatchRunObserver {
public:
    virtual ~BatchRunObserver() = default;
    // The archive being converted, already shortened for display.
    virtual void ShowCurrentFile(const std::string& text) = 0;
    // `done` of `total` archives converted; the counter reads "done / total".
    virtual void ShowProgress(int done, int total) = 0;
    // Asked after an archive when abortRequested was set (it is cleared
    // first): true ends the run, false goes on with the next archive.
    virtual bool ConfirmAbort() = 0;
};

struct BatchResult {
    std::vector<int> results;  // 1 for each archive that converted, else 0
    int successes = 0;
    bool started = false;      // false when WorkFolder could not be prepared
};

// Runs the conversions of `fileList` (at most MAX_FILE_LIST paths). It
// holds a lock in the temporary folder for the whole run, so a second
// program sharing that folder refuses instead of destroying this run's
// work, and it removes WorkFolder itself before it returns: front ends
// must not remove it again afterwards.
BatchResult RunBatch(const std::vector<std::string>& fileList, BatchRunObserver& observer);

// The run's log around the archives, for runs that convert them elsewhere:
// the greeting, and the summary of `batch` over `fileList` (the smaller
// group of archives listed, the counts).
void StartBatchLog();
void AppendBatchSummary(const std::vector<std::string>& fileList, const BatchResult& batch);

// Removes WorkFolder unless a batch run (of this or another program) is
// using it. For the main window's close.
bool RemoveWorkFolderIfUnused();

// Appends a line saying that the temporary folder is full, when it nearly
// is: tools and writes report a full disk only as some failure.
void NoteIfTempIsFull();

// True when `path` ends in ".jar", in any case.
bool HasJarExtension(std::string_view path);

// The path as the current-file text shows it: whole up to 75 characters,
// else "..." and its last 75 characters.
std::string ShortenPathForDisplay(std::string_view path);
