#include "shell/FocusFrame.h"

#include <QPainter>

namespace miragedots::shell {

void DrawFocusFrame(QPainter& painter, const QRect& frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // Dot by dot rather than a dashed pen, so the dots fall on every other
    // pixel whatever the pen's dash rounding.
    const int left = frame.left();
    const int top = frame.top();
    const int right = frame.right();
    const int bottom = frame.bottom();
    painter.setPen(Qt::black);
    for (int x = left; x <= right; x += 2) {
        painter.drawPoint(x, top);
        painter.drawPoint(x, bottom);
    }
    for (int y = top; y <= bottom; y += 2) {
        painter.drawPoint(left, y);
        painter.drawPoint(right, y);
    }
    painter.restore();
}

}  // namespace miragedots::shell
