#pragma once

#include <QColor>

#include "shell/PanelDrawing.h"
#include "shell/PanelLayout.h"

class QPainter;

namespace miragedots::shell {

// How a colour swatch button is drawn on request: the whole button, every
// time, over its item rectangle.
struct SwatchLook {
    QColor color;
    bool pressed = false;
    bool focused = false;
};

// A raised button face with a black outline and a framed colour patch in
// its middle; pressed, the lit edges go, a two-pixel shadow runs along the
// left and top, and the patch moves a pixel right and down. The focus shows
// as a dotted rectangle inside the edges.
void DrawSwatch(QPainter& painter, const PanelColors& colors, const PanelRect& item, const SwatchLook& look);

}  // namespace miragedots::shell
