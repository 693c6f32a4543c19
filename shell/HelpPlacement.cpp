/*
 * Computes where the help window goes from plain rectangles, without touching a window.
 */
#include "shell/HelpPlacement.h"

#include <algorithm>

namespace miragedots::shell {
namespace {

constexpr int kGap = 8;  // pixels between the two windows

}  // namespace

QRect HelpPlacement(const QRect& mainFrame, const QSize& help, const QRect& screen)
{
    const int width = std::min(help.width(), screen.width());
    const int height = std::min(help.height(), screen.height());
    // QRect::right() is the last pixel inside, hence the + 1 below. On a 1920-pixel screen
    // starting at 0, a main window ending at 899 leaves 1012, and help opens at 908.
    const int roomRight = screen.right() - mainFrame.right() - kGap;
    const int roomLeft = mainFrame.left() - screen.left() - kGap;
    int x = 0;
    if (roomRight >= width) x = mainFrame.right() + 1 + kGap;
    else if (roomLeft >= width) x = mainFrame.left() - kGap - width;
    else if (roomRight >= roomLeft) x = screen.right() + 1 - width;  // overlapping as little as the screen allows
    else x = screen.left();
    // The height was capped above, so the upper bound cannot fall below the lower one, as
    // std::clamp requires.
    const int y = std::clamp(mainFrame.top(), screen.top(), screen.bottom() + 1 - height);
    return QRect(x, y, width, height);
}

}  // namespace miragedots::shell
