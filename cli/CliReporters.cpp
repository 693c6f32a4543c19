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

}  // namespace miragedots::cli
