// The batch run's front-end side on a terminal: progress on standard error
// when that is a terminal, and Ctrl+C turned into an abort request, which
// the run takes between archives.
#pragma once

#include <string>

#include "convert/BatchRun.h"

class ConsoleObserver : public BatchRunObserver {
public:
    explicit ConsoleObserver(bool showProgress) : showProgress_(showProgress) {}

    void ShowCurrentFile(const std::string& text) override { current_ = text; }
    void ShowProgress(int done, int total) override;
    bool ConfirmAbort() override;

private:
    bool showProgress_;
    std::string current_;
};
