#pragma once

#include <cstdio>

#include "job/JobReporting.h"

namespace miragedots::cli {

// Every message box becomes one "CAPTION: TEXT" entry on stderr.
class StderrMessages : public MessageReporter {
public:
    void ReportError(const Message& message) override;
    int count = 0;
};

// A progress bar on a terminal; silent when disabled.
class TerminalProgress : public ProgressReporter {
public:
    explicit TerminalProgress(bool enabled) : enabled_(enabled) {}
    void ClearStatusLine() override;
    void ShowProgress(int lineIndex, int height) override;

private:
    bool enabled_;
    bool drawn_ = false;
    int shownPercent_ = -1;
};

}  // namespace miragedots::cli
