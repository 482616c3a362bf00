// Converting several archives at a time. The conversion keeps its state in
// process-wide variables (WorkFolder, JobFolder, the settings, the log), so
// each archive is converted by a child process of this program in a private
// temporary area of its own, with its log captured; the parent prints each
// archive's log whole, in list order, and then the summary, so the output
// reads as that of a run of one archive at a time.
#pragma once

#include <string>
#include <vector>

#include "convert/BatchRun.h"

// The parent's side: converts `archives` (full paths) with the live
// settings, at most `jobs` at a time. Archives whose outputs would land on
// the same file are never converted at the same time, and in list order.
BatchResult RunInParallel(const std::vector<std::string>& archives, int jobs,
                          BatchRunObserver& observer);

// The child's side: converts `archive` alone in the temporary area that
// UseTempFolder set up, and prints only that archive's log. Returns the
// exit status: 0 converted, 1 not, 3 when the run could not start.
int RunJobArchive(const std::string& archive);
