#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "shell/PanelLayout.h"

namespace miragedots::shell {

// The dialogs are laid out in dialog units of the face they are lettered
// in: a quarter of its average character width across, an eighth of its
// height down. The templates were drawn for a face of 6 x 13 base units; a
// wider face widens the dialog with its text, so that what fitted still
// fits. Each value is converted on its own, truncating.
struct DialogBaseUnits {
    int x;
    int y;
    bool operator==(const DialogBaseUnits&) const = default;
};
constexpr int DialogUnitsToX(int units, DialogBaseUnits base) { return units * base.x / 4; }
constexpr int DialogUnitsToY(int units, DialogBaseUnits base) { return units * base.y / 8; }

// A face's base units as the templates' platform measures them: the
// advance of the 52 letters A to Z and a to z, over 26, plus one, halved
// (the average letter width, rounded), and the height of a line.
DialogBaseUnits BaseUnitsOf(const QFont& font);
// Those of the dialogs' face (MakeDialogFont), measured the first time
// they are asked for; the face never changes.
DialogBaseUnits DialogFontBaseUnits();

// A control's place in a dialog template, in dialog units.
struct DialogPlace {
    int x;
    int y;
    int width;
    int height;

    QRect pixels(DialogBaseUnits base = DialogFontBaseUnits()) const
    {
        return QRect(DialogUnitsToX(x, base), DialogUnitsToY(y, base), DialogUnitsToX(width, base),
                     DialogUnitsToY(height, base));
    }
    // The same place as a panel rectangle: right and bottom just outside.
    PanelRect panelRect() const
    {
        const QRect r = pixels();
        return PanelRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
};

// A dialog's client area in dialog units.
struct DialogExtent {
    int width;
    int height;

    QSize pixels(DialogBaseUnits base = DialogFontBaseUnits()) const
    {
        return QSize(DialogUnitsToX(width, base), DialogUnitsToY(height, base));
    }
};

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
