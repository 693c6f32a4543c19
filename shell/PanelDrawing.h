#pragma once

#include <initializer_list>

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QString>

#include "shell/PanelLayout.h"

class QPainter;

namespace miragedots::shell {

// The system colours the panel is drawn in, read from the palette when
// drawing.
struct PanelColors {
    QColor face;       // button face: panel, boxes, hint line
    QColor shadow;     // button shadow: sunken edges, inactive labels, the bar
    QColor highlight;  // button highlight: lit edges
    QColor text;       // window text: active labels
    QColor frame;      // window frame: the hint line's top edge, the bar's outline

    static PanelColors From(const QPalette& palette);
};

// A one-pixel line through the points, each segment horizontal or vertical
// and drawn without its end point.
void DrawPolyline(QPainter& painter, const QColor& color, std::initializer_list<QPoint> points);

// Fills left to right - 1 and top to bottom - 1.
void FillPanelRect(QPainter& painter, const PanelRect& rect, const QColor& color);

// Shadow on the left and top edges, highlight on the right and bottom ones.
void DrawSunkenFrame(QPainter& painter, const PanelColors& colors, const PanelRect& rect);

// The etched group frame: a shadow rectangle with a highlight one a pixel
// right and below, its caption in the font, black on the button face,
// interrupting the top edge from (left + 10, top - 6).
void DrawGroupFrame(QPainter& painter, const PanelColors& colors, const PanelRect& rect, const QString& caption,
                    const QFont& font);

// Text whose cell has its top left corner at the point, on an opaque
// background.
void DrawOpaqueText(QPainter& painter, QPoint topLeft, const QString& text, const QFont& font, const QColor& color,
                    const QColor& background);

}  // namespace miragedots::shell
