#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "shell/DialogGeometry.h"
#include "shell/PanelDrawing.h"
#include "shell/PanelFonts.h"
#include "shell/SwatchDrawing.h"

namespace miragedots::testing {
namespace {

using shell::PanelColors;
using shell::PanelRect;

// Distinct colours, so that every pixel tells which step drew it.
const PanelColors kColors{QColor(200, 200, 200), QColor(100, 100, 100), QColor(250, 250, 250), Qt::black,
                          QColor(10, 10, 10)};
const QColor kBackdrop(1, 2, 3);
const QColor kSwatch(0, 0, 128);

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackdrop);
    return image;
}

// Dialog units are quarters of the face's average letter width and eighths
// of its height, each value truncated on its own: with the 6 x 13 base
// units the templates were drawn for, and with a face a pixel wider.
TEST(DialogGeometryTest, DialogUnitsToPixels)
{
    const shell::DialogBaseUnits drawnFor{6, 13}, wider{7, 13};
    EXPECT_EQ((shell::DialogExtent{240, 159}.pixels(drawnFor)), QSize(360, 258));
    EXPECT_EQ((shell::DialogExtent{190, 164}.pixels(drawnFor)), QSize(285, 266));
    EXPECT_EQ((shell::DialogExtent{148, 114}.pixels(drawnFor)), QSize(222, 185));
    EXPECT_EQ((shell::DialogPlace{67, 104, 157, 10}.pixels(drawnFor)), QRect(100, 169, 235, 16));
    EXPECT_EQ((shell::DialogExtent{190, 164}.pixels(wider)), QSize(332, 266));
    EXPECT_EQ((shell::DialogPlace{52, 21, 47, 112}.pixels(wider)), QRect(91, 34, 82, 182));
    EXPECT_EQ(shell::CentredOnScreen(QRect(0, 0, 1024, 768), QSize(361, 259)), QPoint(331, 254));
    EXPECT_EQ(shell::CentredOnWindow(QRect(100, 50, 475, 435), QSize(285, 266)), QPoint(195, 134));
}

// The dialogs' face measured as the templates' platform measures one: its
// letters' advances added up one by one, and its line (DejaVu Sans at 11
// pixels: 13).
TEST(DialogGeometryTest, BaseUnitsAreThoseOfTheDialogFace)
{
    const QFont face = shell::MakeDialogFont();
    const QFontMetrics metrics(face);
    int letters = 0;
    for (char c = 'A'; c <= 'Z'; ++c) letters += metrics.horizontalAdvance(QChar(c)) + metrics.horizontalAdvance(QChar(c + 32));
    const shell::DialogBaseUnits units = shell::DialogFontBaseUnits();
    EXPECT_EQ(units.x, (letters / 26 + 1) / 2);
    EXPECT_EQ(units.y, 13);
    EXPECT_EQ(units, shell::BaseUnitsOf(face));
}

// A swatch of 21 x 22 pixels (14 x 14 dialog units) at (0, 0): L = 0,
// T = 0, R = 21, B = 22.
TEST(DrawSwatchTest, PixelsOfEachState)
{
    struct Probe {
        int x;
        int y;
        QColor up;    // not pressed
        QColor down;  // pressed
    };
    const QColor face = kColors.face, light = kColors.highlight, dark = kColors.shadow, black = Qt::black;
    const Probe probes[] = {
        {0, 0, black, black},      // the outline
        {20, 21, black, black},    // its far corner: R - 1, B - 1
        {1, 1, light, dark},       // (L + 1, T + 1): lit edge; pressed, the wide shadow
        {1, 19, light, dark},      // (L + 1, B - 3)
        {2, 10, light, dark},      // (L + 2, ...)
        {1, 20, dark, dark},       // (L + 1, B - 2): the dark bottom edge; pressed, the shadow's first point
        {1, 21, black, black},     // the outline under it
        {19, 1, dark, face},       // (R - 2, T + 1): the dark edge is drawn over the lit one
        {20, 1, black, black},
        {19, 5, dark, face},       // (R - 2, ...): dark edge
        {18, 5, dark, face},       // (R - 3, ...)
        {10, 20, dark, face},      // (.., B - 2)
        {10, 19, dark, face},      // (.., B - 3)
        {2, 2, light, dark},       // (L + 2, T + 2): the wide shadow's inner corner
        {3, 3, face, face},
        {18, 1, light, dark},      // (R - 3, T + 1): the end of both top edges
        {6, 6, black, face},       // the patch's outline
        {7, 7, kSwatch, black},    // inside the patch; pressed, the moved patch's outline
        {14, 15, black, kSwatch},  // (R - 7, B - 7): the patch's far outline; pressed, inside
        {15, 16, face, black},     // pressed patch's far outline at (R - 6, B - 6)
    };
    for (const bool pressed : {false, true}) {
        QImage image = Canvas(21, 22);
        QPainter painter(&image);
        shell::DrawSwatch(painter, kColors, PanelRect{0, 0, 21, 22}, shell::SwatchLook{kSwatch, pressed, false});
        painter.end();
        for (const Probe& p : probes) {
            EXPECT_EQ(image.pixelColor(p.x, p.y), pressed ? p.down : p.up)
                << (pressed ? "pressed" : "up") << " at " << p.x << "," << p.y;
        }
    }
}

TEST(DrawSwatchTest, FocusRectangleInsideTheEdges)
{
    struct Case {
        bool pressed;
        int left;  // the dotted rectangle's top left corner
    };
    for (const Case c : {Case{false, 4}, Case{true, 5}}) {
        QImage image = Canvas(21, 22);
        QPainter painter(&image);
        shell::DrawSwatch(painter, kColors, PanelRect{0, 0, 21, 22}, shell::SwatchLook{kSwatch, c.pressed, true});
        painter.end();
        EXPECT_EQ(image.pixelColor(c.left, c.left), Qt::black) << c.pressed;
        EXPECT_EQ(image.pixelColor(c.left + 1, c.left), kColors.face) << c.pressed;  // dotted
        EXPECT_EQ(image.pixelColor(c.left + 2, c.left), Qt::black) << c.pressed;
        EXPECT_EQ(image.pixelColor(c.left - 1, c.left - 1), kColors.face) << c.pressed;
    }
}

TEST(DrawGroupFrameTest, EtchedRectangleWithItsCaption)
{
    QImage image = Canvas(120, 80);
    QPainter painter(&image);
    image.fill(kColors.face);
    shell::DrawGroupFrame(painter, kColors, PanelRect{10, 20, 100, 70}, QStringLiteral("Group"),
                          shell::MakeLabelFont());
    painter.end();
    struct Probe {
        int x;
        int y;
        QColor color;
    };
    const Probe probes[] = {
        {10, 40, kColors.shadow},  {11, 40, kColors.highlight}, {100, 40, kColors.shadow},
        {101, 40, kColors.highlight}, {60, 70, kColors.shadow}, {60, 71, kColors.highlight},
        {10, 20, kColors.shadow},  {11, 21, kColors.highlight}, {101, 71, kColors.highlight},
        {9, 40, kColors.face},     {12, 40, kColors.face},      {95, 20, kColors.shadow},
    };
    for (const Probe& p : probes) EXPECT_EQ(image.pixelColor(p.x, p.y), p.color) << p.x << "," << p.y;
    // The caption interrupts the top edge from x = 20 on, in black.
    int black = 0;
    for (int x = 20; x < 60; ++x)
        for (int y = 14; y < 28; ++y) black += image.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(black, 10);
    EXPECT_NE(image.pixelColor(20, 20), kColors.shadow);
}

}  // namespace
}  // namespace miragedots::testing
