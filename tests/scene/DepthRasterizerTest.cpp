// The rasteriser's coverage: the top-left fill rule, shared edges and
// triangles that reach far past the picture.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/DepthRasterizer.h"

namespace miragedots::scene {
namespace {

// A vertex at picture coordinates (pixels, y downwards), exact in fixed point.
ScreenVertex At(double x, double y, double nearness = 0)
{
    return ScreenVertex{std::llround(x * kSubpixelSteps), std::llround(y * kSubpixelSteps), nearness};
}

int CoveredPixels(const NearnessBuffer& buffer)
{
    int count = 0;
    for (int y = 0; y < buffer.height(); ++y)
        for (int x = 0; x < buffer.width(); ++x) count += buffer.CoverageAt(x, y) > 0;
    return count;
}

// A square whose corners are pixel centres, split along either diagonal and
// drawn in either winding: the rule takes its left and top edges and leaves
// the right and bottom ones, so it covers the pixels x, y in [2, 10) once
// each and nothing else, the diagonal's centres included exactly once.
TEST(FillRule, SquareSplitAlongADiagonalCoversEachPixelOnce)
{
    struct Split {
        const char* name;
        bool otherDiagonal;
        bool reversed;
    };
    for (const Split split : {Split{"main diagonal", false, false}, Split{"main diagonal reversed", false, true},
                              Split{"other diagonal", true, false}, Split{"other diagonal reversed", true, true}}) {
        SCOPED_TRACE(split.name);
        NearnessBuffer buffer(14, 13);
        buffer.CountCoverage();
        const ScreenVertex a = At(2.5, 2.5), b = At(10.5, 2.5), c = At(10.5, 10.5), d = At(2.5, 10.5);
        if (!split.otherDiagonal) {
            if (split.reversed) { buffer.Draw(a, c, b); buffer.Draw(a, d, c); }
            else { buffer.Draw(a, b, c); buffer.Draw(a, c, d); }
        } else {
            if (split.reversed) { buffer.Draw(b, a, d); buffer.Draw(b, d, c); }
            else { buffer.Draw(b, d, a); buffer.Draw(b, c, d); }
        }
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 14; ++x) {
                const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
                ASSERT_EQ(buffer.CoverageAt(x, y), inside ? 1 : 0) << "pixel " << x << "," << y;
            }
    }
}

// A fan of triangles about a centre on a pixel centre, its spokes through
// pixel centres at every angle: the disc they make is covered without a gap
// or a double, whatever the slopes of the shared edges.
TEST(FillRule, FanAboutAPixelCentreLeavesNoGapAndNoDouble)
{
    NearnessBuffer buffer(40, 40);
    buffer.CountCoverage();
    const int spokes = 23;
    std::vector<ScreenVertex> rim;
    for (int i = 0; i < spokes; ++i) {
        const double angle = 2 * 3.14159265358979 * i / spokes;
        rim.push_back(At(std::round(20 + 15 * std::cos(angle)) + 0.5, std::round(20 + 15 * std::sin(angle)) + 0.5));
    }
    const ScreenVertex centre = At(20.5, 20.5);
    for (int i = 0; i < spokes; ++i) buffer.Draw(centre, rim[static_cast<size_t>(i)], rim[static_cast<size_t>((i + 1) % spokes)]);
    int doubles = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) doubles += buffer.CoverageAt(x, y) > 1;
    EXPECT_EQ(doubles, 0);
    EXPECT_EQ(buffer.CoverageAt(20, 20), 1);  // the shared vertex itself, once
    // Every pixel within 10 of the centre lies inside the polygon.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (std::hypot(x - 20, y - 20) < 10) { ASSERT_EQ(buffer.CoverageAt(x, y), 1) << x << "," << y; }
}

TEST(FillRule, DegenerateTrianglesCoverNothing)
{
    NearnessBuffer buffer(10, 10);
    buffer.CountCoverage();
    buffer.Draw(At(1.5, 1.5), At(1.5, 1.5), At(1.5, 1.5));  // a point
    buffer.Draw(At(1.5, 1.5), At(5.5, 5.5), At(8.5, 8.5));  // a line through centres
    buffer.Draw(At(0, 3.5), At(9, 3.5), At(4, 3.5));        // a horizontal line on a row of centres
    EXPECT_EQ(CoveredPixels(buffer), 0);
}

// A triangle reaching a thousand pictures past the edges is clipped to the
// picture: every pixel covered once, depth interpolated across it.
TEST(FillRule, HugeTriangleCoversThePictureOnce)
{
    NearnessBuffer buffer(17, 9);
    buffer.CountCoverage();
    buffer.Draw(At(-20000, -20000, 1), At(40000, -20000, 1), At(-20000, 40000, 1));
    EXPECT_EQ(CoveredPixels(buffer), 17 * 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x) {
            EXPECT_EQ(buffer.CoverageAt(x, y), 1);
            EXPECT_FLOAT_EQ(buffer.At(x, y), 1.0f);
        }
}

// The nearest surface wins, whichever is drawn first; depth is linear in
// the picture across a triangle (here the plane nearness = x + 2 y).
TEST(DepthTest, NearestSurfaceKeptAndDepthInterpolated)
{
    for (const bool nearFirst : {true, false}) {
        NearnessBuffer buffer(20, 20);
        const auto farPlane = [&] { buffer.Draw(At(0, 0, 0), At(40, 0, 40), At(0, 40, 80)); };
        const auto nearSquare = [&] {
            buffer.Draw(At(5, 5, 100), At(10, 5, 100), At(10, 10, 100));
            buffer.Draw(At(5, 5, 100), At(10, 10, 100), At(5, 10, 100));
        };
        if (nearFirst) { nearSquare(); farPlane(); }
        else { farPlane(); nearSquare(); }
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool square = x >= 5 && x < 10 && y >= 5 && y < 10;
                const double plane = (x + 0.5) + 2 * (y + 0.5);
                if (square) { ASSERT_FLOAT_EQ(buffer.At(x, y), 100.0f); }
                else if (x + y < 39) { ASSERT_NEAR(buffer.At(x, y), plane, 1e-4) << x << "," << y; }
            }
    }
}

}  // namespace
}  // namespace miragedots::scene
