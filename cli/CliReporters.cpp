#include "CliReporters.h"

#include <string>

namespace miragedots::cli {

void StderrMessages::ReportError(const Message& message)
{
    std::fprintf(stderr, "%s: %s\n", message.caption.c_str(), message.text.c_str());
    ++count;
}

void TerminalProgress::ClearStatusLine()
{
    if (!enabled_ || !drawn_) return;
    std::fputs("\r\033[K", stderr);
    drawn_ = false;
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

void TerminalFrameProgress::ShowFrames(int done, int total)
{
    if (!enabled_ || total <= 0) return;
    std::string left = "";
    if (done > 0 && done < total) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const long long seconds = static_cast<long long>(elapsed / done * (total - done) + 0.5);
        char text[64];
        std::snprintf(text, sizeof text, ", about %lld:%02lld left", seconds / 60, seconds % 60);
        left = text;
    }
    std::fprintf(stderr, "\r\033[Kframe %d of %d%s", done, total, left.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace miragedots::cli
