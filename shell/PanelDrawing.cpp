/*
 * Paints the panel's lines, frames and text in colours taken from the palette. The frames are
 * polylines, and a polyline is a row of one-pixel-thick filled rectangles, so the painter's pen
 * has no part in them. Nothing is kept between calls, but drawing text leaves its font and pen set
 * on the painter.
 */
#include "shell/PanelDrawing.h"

#include <cstdlib>

#include <QFontMetrics>
#include <QPainter>

namespace miragedots::shell {

PanelColors PanelColors::From(const QPalette& palette)
{
    return PanelColors{palette.color(QPalette::Button), palette.color(QPalette::Dark),
                       palette.color(QPalette::Light), palette.color(QPalette::WindowText),
                       palette.color(QPalette::Shadow)};
}

void DrawPolyline(QPainter& painter, const QColor& color, std::initializer_list<QPoint> points)
{
    const QPoint* previous = nullptr;
    for (const QPoint& point : points) {
        if (previous != nullptr) {
            const QPoint from = *previous;
            if (from.y() == point.y() && from.x() != point.x()) {
                // Going left, the fill starts one pixel past the end point, so the start pixel is
                // painted and the end pixel is not: from x = 10 to 5 it covers 6 to 10, from 5 to
                // 10 it covers 5 to 9.
                const int left = from.x() < point.x() ? from.x() : point.x() + 1;
                painter.fillRect(left, from.y(), std::abs(point.x() - from.x()), 1, color);
            } else if (from.x() == point.x() && from.y() != point.y()) {
                const int top = from.y() < point.y() ? from.y() : point.y() + 1;
                painter.fillRect(from.x(), top, 1, std::abs(point.y() - from.y()), color);
            }
        }
        previous = &point;
    }
}

void FillPanelRect(QPainter& painter, const PanelRect& rect, const QColor& color)
{
    painter.fillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, color);
}

void DrawSunkenFrame(QPainter& painter, const PanelColors& colors, const PanelRect& r)
{
    // The lines share no pixel: the shadow stops just short of the top right corner, where the
    // highlight starts, and the highlight stops just short of the bottom left corner, where the
    // shadow started.
    DrawPolyline(painter, colors.shadow, {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}});
    DrawPolyline(painter, colors.highlight, {{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}});
}

void DrawGroupFrame(QPainter& painter, const PanelColors& colors, const PanelRect& r, const QString& caption,
                    const QFont& font)
{
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    DrawPolyline(painter, colors.shadow, {{L, T}, {L, B}, {R, B}, {R, T}, {L, T}});
    DrawPolyline(painter, colors.highlight,
                 {{L + 1, T + 1}, {L + 1, B + 1}, {R + 1, B + 1}, {R + 1, T + 1}, {L + 1, T + 1}});
    // Drawn last, because the caption's background has to cover the part of the top edge it
    // interrupts.
    DrawOpaqueText(painter, {L + 10, T - 6}, caption, font, Qt::black, colors.face);
}

void DrawOpaqueText(QPainter& painter, QPoint topLeft, const QString& text, const QFont& font, const QColor& color,
                    const QColor& background)
{
    if (text.isEmpty()) return;
    const QFontMetrics metrics(font);
    painter.fillRect(topLeft.x(), topLeft.y(), metrics.horizontalAdvance(text), metrics.height(), background);
    painter.setFont(font);
    painter.setPen(color);
    // drawText places the baseline, so the ascent is added to bring the top of the cell to
    // topLeft.
    painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), text);
}

}  // namespace miragedots::shell
