/*
 * Draws the panel into an image and compares single pixels with the colours that PanelColors
 * derives from the panel's own palette. The fixture takes one picture before the test body runs,
 * and the pixel helpers read that picture, so a test that changes the panel has to call Repaint
 * before looking again. Positions on the hint line are counted up from the panel's height. One
 * progress test looks at no pixels but counts paint events against the clock.
 */
#include <chrono>

#include <QEvent>
#include <QPalette>

#include "shell/PanelDrawing.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

QRgb Rgb(const QColor& color) { return color.rgb() & RGB_MASK; }

class PanelPaintTest : public ShellTest {
protected:
    void SetUp() override
    {
        colors_ = shell::PanelColors::From(panel().palette());
        bottom_ = panel().height();
        image_ = PanelImage();
    }
    // Colours compared as 8-bit RGB, as the panel's pixels hold them.
    QRgb At(int x, int y) const { return image_.pixel(x, y) & RGB_MASK; }
    void Repaint() { image_ = PanelImage(); }

    // Pixels in the rectangle (right and bottom included) that have the colour.
    int Count(int left, int top, int right, int bottom, const QColor& color) const
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) count += At(x, y) == Rgb(color) ? 1 : 0;
        return count;
    }

    // Takes anything with a grey value under 96, so smoothed text counts without matching one
    // exact colour.
    int CountDark(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) count += qGray(At(x, y)) < 96 ? 1 : 0;
        return count;
    }

    shell::PanelColors colors_;
    int bottom_ = 0;
    QImage image_;
};

TEST_F(PanelPaintTest, RaisedPanelIsLitTopLeftAndShadedBottomRight)
{
    EXPECT_EQ(At(6, 100), Rgb(colors_.highlight));
    EXPECT_EQ(At(100, 6), Rgb(colors_.highlight));
    EXPECT_EQ(At(6, 376), Rgb(colors_.highlight));  // the lit line starts there; the shaded one ends short of it
    EXPECT_EQ(At(362, 6), Rgb(colors_.shadow));     // and the other way round here
    EXPECT_EQ(At(362, 100), Rgb(colors_.shadow));
    EXPECT_EQ(At(100, 376), Rgb(colors_.shadow));
    EXPECT_EQ(At(363, 100), Rgb(colors_.face));
}

TEST_F(PanelPaintTest, NameBoxesAndFieldFramesAreSunken)
{
    // Two corners show which line wins: the bottom left one belongs to the shaded side and the top
    // right one to the lit side. Drawing the edges in another order could swap them.
    for (const shell::PanelRect& r : shell::kNameBoxes) {
        EXPECT_EQ(At(r.left, r.top + 5), Rgb(colors_.shadow));
        EXPECT_EQ(At(r.left + 5, r.top), Rgb(colors_.shadow));
        EXPECT_EQ(At(r.left, r.bottom), Rgb(colors_.shadow));
        EXPECT_EQ(At(r.right, r.top), Rgb(colors_.highlight));
        EXPECT_EQ(At(r.right, r.top + 5), Rgb(colors_.highlight));
        EXPECT_EQ(At(r.left + 5, r.bottom), Rgb(colors_.highlight));
        // Empty at start.
        EXPECT_EQ(Count(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, colors_.face),
                  (r.right - r.left - 1) * (r.bottom - r.top - 1));
    }
    for (const shell::PanelRect& r : shell::kFieldFrames) {
        EXPECT_EQ(At(r.left, r.top + 3), Rgb(colors_.shadow));
        EXPECT_EQ(At(r.right, r.top + 3), Rgb(colors_.highlight));
        EXPECT_EQ(At(r.left + 2, r.bottom), Rgb(colors_.highlight));
    }
}

TEST_F(PanelPaintTest, OutputStyleGroupIsEtchedAndItsTitleInterruptsTheTopEdge)
{
    // An etched line is a shaded pixel with a lit one directly right of it or below it. The top
    // edge at row 252 is shaded at 25 and at 200 but has a gap between them, where the title
    // stands.
    EXPECT_EQ(At(20, 300), Rgb(colors_.shadow));
    EXPECT_EQ(At(21, 300), Rgb(colors_.highlight));
    EXPECT_EQ(At(347, 300), Rgb(colors_.shadow));
    EXPECT_EQ(At(348, 300), Rgb(colors_.highlight));
    EXPECT_EQ(At(100, 361), Rgb(colors_.shadow));
    EXPECT_EQ(At(100, 362), Rgb(colors_.highlight));
    EXPECT_EQ(At(25, 252), Rgb(colors_.shadow));
    EXPECT_EQ(At(200, 252), Rgb(colors_.shadow));
    EXPECT_LT(Count(31, 252, 100, 252, colors_.shadow), 10);
    EXPECT_GT(Count(30, 246, 120, 260, Qt::black), 20);  // "Output Style" in black
}

TEST_F(PanelPaintTest, StyleIconSitsInAFourPixelFrame)
{
    // The frame begins at 270, 287 and the icon at 274, 291, four pixels in. The icon covers 32
    // pixels, up to 305 across and 322 down, so the frame goes on at 306 and 323 and ends at 309
    // and 326.
    EXPECT_EQ(At(270, 287), Rgb(colors_.shadow));
    EXPECT_EQ(At(273, 300), Rgb(colors_.shadow));
    EXPECT_EQ(At(309, 326), Rgb(colors_.shadow));
    EXPECT_EQ(At(290, 323), Rgb(colors_.shadow));
    EXPECT_EQ(At(310, 300), Rgb(colors_.face));
    const QImage icon = QImage(":/icons/MirageIcon1.png").convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 32; x += 5) EXPECT_EQ(At(274 + x, 291 + y), icon.pixel(x, y) & RGB_MASK);
}

TEST_F(PanelPaintTest, HintLineFrameAlongTheBottom)
{
    const int b = bottom_;
    const int r = panel().width();
    EXPECT_EQ(At(0, b - 26), Rgb(colors_.frame));
    EXPECT_EQ(At(r - 1, b - 26), Rgb(colors_.frame));
    EXPECT_EQ(At(100, b - 25), Rgb(colors_.highlight));
    EXPECT_EQ(At(100, b - 22), Rgb(colors_.shadow));
    EXPECT_EQ(At(5, b - 10), Rgb(colors_.shadow));
    EXPECT_EQ(At(r - 6, b - 10), Rgb(colors_.highlight));
    EXPECT_EQ(At(100, b - 3), Rgb(colors_.highlight));
    EXPECT_GT(CountDark(10, b - 20, 200, b - 5), 10);  // the hint's text
}

TEST_F(PanelPaintTest, ActiveLabelsInWindowTextInactiveInShadow)
{
    // "Pattern Width", "Pixel Density", "Pixels/Inch" active; "Depth Factor" not.
    const int tops[] = {145, 171, 197, 223};
    // The entries match the tops above, so the false one is the row at 197. Its label must have no
    // pixel at all in the text colour, since a label drawn in both colours would pass the shadow
    // count.
    const bool active[] = {true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        const int top = tops[i];
        if (active[i]) {
            EXPECT_GT(Count(172, top, 280, top + 13, colors_.text), 10) << i;
        } else {
            EXPECT_GT(Count(172, top, 280, top + 13, colors_.shadow), 10) << i;
            EXPECT_EQ(Count(172, top, 280, top + 13, colors_.text), 0) << i;
        }
    }
}

// Counts the paintings of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(PanelPaintTest, ProgressBarFor200Lines)
{
    const int b = bottom_;
    panel().ClearStatusLine();
    panel().ShowProgress(0, 200);
    EXPECT_EQ(shellState().progressWidth, 2);
    Repaint();
    // The left frame is at 6 and the right one at 6 plus the width. A width of 2 leaves one shaded
    // column at 7; with 452 the fill runs to 457 and the frame stands at 458.
    EXPECT_EQ(At(6, b - 21), Rgb(colors_.frame));
    EXPECT_EQ(At(8, b - 21), Rgb(colors_.frame));
    EXPECT_EQ(At(8, b - 12), Rgb(colors_.frame));
    EXPECT_EQ(At(7, b - 12), Rgb(colors_.shadow));
    EXPECT_EQ(At(7, b - 4), Rgb(colors_.frame));
    EXPECT_EQ(At(9, b - 12), Rgb(colors_.face));

    panel().ShowProgress(199, 200);
    EXPECT_EQ(shellState().progressWidth, 452);
    Repaint();
    EXPECT_EQ(At(457, b - 12), Rgb(colors_.shadow));
    EXPECT_EQ(At(458, b - 12), Rgb(colors_.frame));
    EXPECT_EQ(At(459, b - 12), Rgb(colors_.face));
    EXPECT_EQ(At(468, b - 12), Rgb(colors_.face));
}

TEST_F(PanelPaintTest, ProgressBarFor1000LinesStartsAtTheThirdLine)
{
    const int b = bottom_;
    panel().ClearStatusLine();
    panel().ShowProgress(0, 1000);
    panel().ShowProgress(1, 1000);
    EXPECT_EQ(shellState().statusLine, shell::StatusLine::Cleared);
    Repaint();
    EXPECT_EQ(At(6, b - 12), Rgb(colors_.face));
    panel().ShowProgress(2, 1000);
    EXPECT_EQ(shellState().statusLine, shell::StatusLine::Progress);
    EXPECT_EQ(shellState().progressWidth, 1);
    Repaint();
    EXPECT_EQ(At(6, b - 12), Rgb(colors_.frame));
    EXPECT_EQ(At(7, b - 12), Rgb(colors_.frame));
    EXPECT_EQ(At(8, b - 12), Rgb(colors_.face));
}

// A run's repaints reach the display at once, so the bar is repainted a few
// dozen times a second at most, whatever the line count: its first
// appearance at once, the full bar always, and between them at most one
// repaint per repaint interval of the calls' own time.
TEST_F(PanelPaintTest, ProgressRepaintsAFewTimesASecond)
{
    constexpr int kIntervalMs = 25;
    for (const int lines : {200, 1000, 32767}) {
        // Clearing takes the state away from Progress, where the previous round left it. Otherwise
        // firstBarPaints would be read on the first call, bar or no bar.
        panel().ClearStatusLine();
        PaintCounter counter;
        panel().installEventFilter(&counter);
        const auto start = std::chrono::steady_clock::now();
        int firstBarPaints = -1;
        for (int line = 0; line < lines; ++line) {
            panel().ShowProgress(line, lines);
            // The count is read as soon as the call returns, so a value of 1 means that the bar
            // was painted inside ShowProgress and not left to the event loop.
            if (firstBarPaints < 0 && shellState().statusLine == shell::StatusLine::Progress)
                firstBarPaints = counter.paints;
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        panel().removeEventFilter(&counter);
        EXPECT_EQ(firstBarPaints, 1) << lines;
        EXPECT_EQ(shellState().progressWidth, 452) << lines;
        EXPECT_GE(counter.paints, 2) << lines;  // the first bar and the full one
        // The limit grows with the time the loop took, so a slow machine is allowed more paints:
        // 60 ms give 2 + 60 / 25, which is 4.
        EXPECT_LE(counter.paints, 2 + elapsed.count() / kIntervalMs) << lines;
    }
}

TEST_F(PanelPaintTest, ClearStatusLineEmptiesTheHintLine)
{
    panel().ClearStatusLine();
    Repaint();
    const int b = bottom_;
    // Count includes both edges, so columns 6 to 468 make 463 and the rows make 18.
    EXPECT_EQ(Count(6, b - 21, 468, b - 4, colors_.face), 463 * 18);
}

}  // namespace
}  // namespace miragedots::testing
