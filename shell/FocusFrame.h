#pragma once

#include <QRect>

class QPainter;

namespace miragedots::shell {

// The dotted focus frame of the panel's buttons: every other pixel of the
// rectangle's edge, in black, so the focused control shows from the start,
// before any key has been pressed.
void DrawFocusFrame(QPainter& painter, const QRect& frame);

}  // namespace miragedots::shell
