/*
 * Turns messages, scores and progress into text for a terminal. Errors, warnings and progress go
 * straight to stderr, while the functions that return a string leave the writing to their caller.
 * Both progress classes redraw a single line and remember in drawn_ whether there is one to erase.
 */
#include "CliReporters.h"

#include <cstring>
#include <string>

namespace miragedots::cli {

void StderrMessages::ReportError(const Message& message)
{
    std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
    if (!message.fileReason.empty())
        std::fprintf(stderr, "%s\n", FileReasonLine(message.filePath, message.fileReason).c_str());
    // Counts errors only; warnings leave it unchanged.
    ++count;
}

std::string EchoScoreLine(const EchoTally& echoes, const GenerationSettings& settings)
{
    const char* mode = settings.hiddenSurface ? "on" : "off";
    if (!echoes.counted) return std::string("echo score: not counted for oversampled runs, hidden-surface removal ") + mode + "\n";
    // A run without pixels scores 0 instead of dividing by zero.
    const double percent = echoes.pixels == 0 ? 0.0 : 100.0 * static_cast<double>(echoes.echoes) / static_cast<double>(echoes.pixels);
    char line[200];
    std::snprintf(line, sizeof line, "echo score: %llu of %llu pixels (%.3f %%), hidden-surface removal %s\n",
                  static_cast<unsigned long long>(echoes.echoes), static_cast<unsigned long long>(echoes.pixels),
                  percent, mode);
    return line;
}

std::string FileReasonLine(const std::string& path, int error) { return FileReasonLine(path, std::strerror(error)); }

std::string FileReasonLine(const std::string& path, const std::string& reason) { return "  " + path + ": " + reason; }

void StderrMessages::ReportWarning(const std::string& text)
{
    std::fprintf(stderr, "miragedots-cli: warning: %s\n", text.c_str());
}

void TerminalProgress::ClearStatusLine()
{
    if (!enabled_ || !drawn_) return;
    std::fputs("\r\033[K", stderr);
    drawn_ = false;
    // Forgetting the percentage makes the next ShowProgress draw again, even if it has not
    // changed.
    shownPercent_ = -1;
}

void TerminalProgress::ShowProgress(int lineIndex, int height)
{
    if (!enabled_ || height <= 0) return;
    const int done = lineIndex + 1;
    const int percent = static_cast<int>(100LL * done / height);
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    constexpr int kBarWidth = 40;
    const int filled = static_cast<int>(static_cast<long long>(kBarWidth) * done / height);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kBarWidth - filled), '.');
    std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), percent);
    std::fflush(stderr);
    drawn_ = true;
}

void TerminalFrameProgress::ClearFrames()
{
    if (!enabled_ || !drawn_) return;
    std::fputs("\r\033[K", stderr);
    drawn_ = false;
}

std::string FrameProgressText(int done, int total, double elapsedSeconds)
{
    char text[96];
    // Excluding 0 avoids a division by zero. With 3 of 10 done after 6 seconds, 2 seconds each for
    // 7 frames gives 0:14.
    if (done > 0 && done < total) {
        const long long seconds = static_cast<long long>(elapsedSeconds / done * (total - done) + 0.5);
        std::snprintf(text, sizeof text, "frame %d of %d, about %lld:%02lld left", done, total, seconds / 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "frame %d of %d", done, total);
    }
    return text;
}

void TerminalFrameProgress::ShowFrames(int done, int total)
{
    if (!enabled_ || total <= 0) return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Erases the line first, since a shorter text would leave the end of the old one standing.
    std::fprintf(stderr, "\r\033[K%s", FrameProgressText(done, total, elapsed).c_str());
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace miragedots::cli
