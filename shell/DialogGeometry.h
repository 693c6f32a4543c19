#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "shell/PanelLayout.h"

namespace miragedots::shell {

// The dialogs are laid out in dialog units of their 8-point sans-serif
// face, whose base units are 6 x 13 pixels: a quarter of the average
// character width across, an eighth of its height down. Each value is
// converted on its own, truncating.
constexpr int DialogUnitsToX(int units) { return units * 6 / 4; }
constexpr int DialogUnitsToY(int units) { return units * 13 / 8; }

// A control's place in a dialog template, in dialog units.
struct DialogPlace {
    int x;
    int y;
    int width;
    int height;

    constexpr QRect pixels() const
    {
        return QRect(DialogUnitsToX(x), DialogUnitsToY(y), DialogUnitsToX(width), DialogUnitsToY(height));
    }
    // The same place as a panel rectangle: right and bottom just outside.
    constexpr PanelRect panelRect() const
    {
        const QRect r = pixels();
        return PanelRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
};

constexpr QSize DialogClientSize(int width, int height)
{
    return QSize(DialogUnitsToX(width), DialogUnitsToY(height));
}

// A rectangle's frame, two pixels out at the left and top: where the
// dialogs draw the sunken frame around a control.
constexpr PanelRect SunkenFrameAround(const PanelRect& control)
{
    return PanelRect{control.left - 2, control.top - 2, control.right, control.bottom};
}

// Where a window of this size stands centred on the screen, or on another
// window; divisions truncate.
constexpr QPoint CentredOnScreen(const QRect& screen, const QSize& size)
{
    return screen.topLeft() + QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
}
constexpr QPoint CentredOnWindow(const QRect& window, const QSize& size)
{
    return QPoint(window.left() + window.width() / 2 - size.width() / 2,
                  window.top() + window.height() / 2 - size.height() / 2);
}

}  // namespace miragedots::shell
