#pragma once

#include <QRect>

namespace miragedots::shell {

// Where the help window opens: beside the main window (to its right, or to
// its left when there is no room on the right), its top level with the
// main window's, and wholly on the screen; no larger than the screen.
// `mainFrame` is the main window with its frame; `help` the help window's
// wanted size.
QRect HelpPlacement(const QRect& mainFrame, const QSize& help, const QRect& screen);

}  // namespace miragedots::shell
