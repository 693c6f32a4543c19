#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/GenerationSettings.h"
#include "job/FrameSequence.h"
#include "job/GenerateStereogram.h"
#include "job/JobReporting.h"

namespace miragedots::cli {

// Every message box becomes one "CAPTION: TEXT" entry on stderr, followed
// by the FileReasonLine of a message that says which file and why.
class StderrMessages : public MessageReporter {
public:
    void ReportError(const Message& message) override;
    // "miragedots-cli: warning: TEXT".
    void ReportWarning(const std::string& text) override;
    int count = 0;
};

// What --stats writes to standard output after a run, one line:
// "echo score: 1234 of 786432 pixels (0.157 %), hidden-surface removal off".
std::string EchoScoreLine(const EchoTally& echoes, const GenerationSettings& settings);

// The line under a file's error that names the file and the system's
// reason (errno's), or another: "  PATH: REASON".
std::string FileReasonLine(const std::string& path, int error);
std::string FileReasonLine(const std::string& path, const std::string& reason);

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

// The line a frame sequence shows: the frames done of all, and while some
// are done and some are left, the time left at the rate so far, rounded to
// the second: "frame 3 of 10, about 0:14 left".
std::string FrameProgressText(int done, int total, double elapsedSeconds);

// FrameProgressText on a terminal, redrawn in place; silent when disabled.
class TerminalFrameProgress : public FrameProgress {
public:
    explicit TerminalFrameProgress(bool enabled) : enabled_(enabled) {}
    void ShowFrames(int done, int total) override;
    void ClearFrames() override;

private:
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace miragedots::cli
