#include "shell/SwatchDrawing.h"

#include <QPainter>

namespace miragedots::shell {
namespace {

// A rectangle filled with the colour inside a black one-pixel outline; the
// outline covers left to right - 1 and top to bottom - 1.
void OutlinedRect(QPainter& painter, const PanelRect& r, const QColor& fill)
{
    FillPanelRect(painter, r, Qt::black);
    FillPanelRect(painter, PanelRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, fill);
}

// Every other pixel of the rectangle's edge, starting at its top left
// corner, in black.
void DottedFocusRect(QPainter& painter, const PanelRect& r)
{
    for (int x = r.left; x < r.right; ++x) {
        for (int y = r.top; y < r.bottom; ++y) {
            const bool edge = x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
            if (edge && (x - r.left + y - r.top) % 2 == 0) painter.fillRect(x, y, 1, 1, Qt::black);
        }
    }
}

}  // namespace

void DrawSwatch(QPainter& painter, const PanelColors& colors, const PanelRect& item, const SwatchLook& look)
{
    const int L = item.left, T = item.top, R = item.right, B = item.bottom;
    OutlinedRect(painter, item, colors.face);
    if (!look.pressed) {
        DrawPolyline(painter, colors.highlight, {{L + 1, B - 3}, {L + 1, T}});
        DrawPolyline(painter, colors.highlight, {{L + 2, B - 3}, {L + 2, T}});
        DrawPolyline(painter, colors.highlight, {{L + 3, T + 1}, {R - 1, T + 1}});
        DrawPolyline(painter, colors.highlight, {{L + 3, T + 2}, {R - 2, T + 2}});
        DrawPolyline(painter, colors.shadow, {{R - 2, T + 1}, {R - 2, B - 1}});
        DrawPolyline(painter, colors.shadow, {{R - 3, T + 2}, {R - 3, B - 1}});
        DrawPolyline(painter, colors.shadow, {{R - 4, B - 2}, {L, B - 2}});
        DrawPolyline(painter, colors.shadow, {{R - 4, B - 3}, {L + 1, B - 3}});
        OutlinedRect(painter, PanelRect{L + 6, T + 6, R - 6, B - 6}, look.color);
        if (look.focused) DottedFocusRect(painter, PanelRect{L + 4, T + 4, R - 4, B - 4});
        return;
    }
    // The two-pixel shadow: the line through (L + 2, ...) and the pixel
    // column and row before it.
    DrawPolyline(painter, colors.shadow, {{L + 1, B - 2}, {L + 1, T + 1}, {R - 2, T + 1}});
    DrawPolyline(painter, colors.shadow, {{L + 2, B - 2}, {L + 2, T + 2}, {R - 2, T + 2}});
    OutlinedRect(painter, PanelRect{L + 7, T + 7, R - 5, B - 5}, look.color);
    if (look.focused) DottedFocusRect(painter, PanelRect{L + 5, T + 5, R - 3, B - 3});
}

}  // namespace miragedots::shell
