// Staging, flushing and overflow of the log.
#include "app/LogPanel.h"

#include <algorithm>

std::string overflowLog;
std::size_t logShownChars = 0;
std::uint8_t summaryThisRun = 1;
std::uint8_t logPassThrough = 1;

namespace {
// Appended but not yet shown. A std::string has no fixed capacity, so the
// only bound that matters is the 10,000-character reset below.
std::string logStaging;
long logInsertPoint = 0;
LogTextView* logView = nullptr;
}  // namespace

void MemoryLogView::SetSelection(long start, long end) {
    const long size = static_cast<long>(text_.size());
    selStart_ = std::clamp(start, 0L, size);
    selEnd_ = std::clamp(end, selStart_, size);
}

void MemoryLogView::ReplaceSelection(std::string_view text) {
    text_.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_),
                  text);
    selStart_ += static_cast<long>(text.size());
    selEnd_ = selStart_;
}

void MemoryLogView::GetSelection(long& start, long& end) const {
    start = selStart_;
    end = selEnd_;
}

void MemoryLogView::ClearText() {
    text_.clear();
    selStart_ = selEnd_ = 0;
}

void LogPanel::SetView(LogTextView* view) { logView = view; }

LogTextView* LogPanel::View() { return logView; }

void LogPanel::Append(std::string_view text, bool flush) {
    if (summaryThisRun == 1 && logPassThrough == 0) return;

    logStaging.append(text);
    // Past 10,000 staged characters the count starts again: without a flush
    // the staged text is lost; with one it is still shown, but not counted.
    bool counted = true;
    if (logStaging.size() > LOG_STAGING_LIMIT) {
        if (!flush) {
            logStaging.clear();
            return;
        }
        counted = false;
    }
    if (!flush) return;

    const std::size_t staged = counted ? logStaging.size() : 0;
    if (logShownChars + staged > LOG_VISIBLE_LIMIT) {
        if (logView != nullptr) {
            overflowLog += logView->GetText();
            logView->ClearText();
        }
        logInsertPoint = 0;
        logShownChars = 0;
    } else {
        logShownChars += staged;
    }

    if (logView != nullptr) {
        logView->SetSelection(logInsertPoint, logInsertPoint);
        logView->ScrollCaretIntoView();
        logView->ReplaceSelection(logStaging);
        long end = 0;
        logView->GetSelection(logInsertPoint, end);
    }
    logStaging.clear();
}

void LogPanel::Clear() {
    logStaging.clear();
    if (logView != nullptr) logView->ClearText();
    logShownChars = 0;
    overflowLog.clear();
    logInsertPoint = 0;
}

void LogPanel::Reset() {
    Clear();
    summaryThisRun = 1;
    logPassThrough = 1;
}
