// The camera and the z-buffer on shapes whose depth has a formula: a
// sphere, a box face-on and turned, views and perspective, and models that
// hold unusable triangles.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene/RenderModel.h"
#include "testkit/ModelFixtures.h"

namespace miragedots::scene {
namespace {

RenderRequest Request(int width, int height, ModelView view = {})
{
    RenderRequest request;
    request.width = width;
    request.height = height;
    request.view = view;
    return request;
}

int Covered(const DepthPicture& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) count += picture.HasSurface(x, y);
    return count;
}

// Fitted into 201 x 201 with a margin of 5 % (10.05 pixels), a sphere of
// any radius is a disc of radius 90.45 about the middle, and its depth is
// the height of the sphere over its box's back: 90.45 + sqrt(90.45^2 - r^2).
TEST(RenderModel, SphereIsADiscWhoseDepthFollowsTheSphere)
{
    const double rho = (201 - 2 * 0.05 * 201) / 2;
    const double middle = 201 / 2.0;
    // A coarse sphere drawn on one thread, a fine one (240000 triangles)
    // drawn in parts on several and joined.
    struct Tessellation {
        int rings;
        int segments;
    };
    for (const Tessellation t : {Tessellation{96, 192}, Tessellation{300, 400}}) {
        SCOPED_TRACE(t.rings);
        const DepthPicture picture = RenderModel(testkit::MakeSphere(3.0f, t.rings, t.segments), Request(201, 201));
        ASSERT_EQ(picture.width, 201);
        EXPECT_NEAR(picture.fullHigh, 2 * rho, 1e-3);
        double worst = 0;
        for (int y = 0; y < 201; ++y) {
            for (int x = 0; x < 201; ++x) {
                const double r = std::hypot(x + 0.5 - middle, y + 0.5 - middle);
                if (r < rho - 1) { ASSERT_TRUE(picture.HasSurface(x, y)) << x << "," << y; }
                if (r > rho + 0.5) { ASSERT_FALSE(picture.HasSurface(x, y)) << x << "," << y; }
                if (r < 0.9 * rho) worst = std::max(worst, std::abs(picture.At(x, y) - (rho + std::sqrt(rho * rho - r * r))));
            }
        }
        // The facets lie inside the sphere by at most rho (1 - cos(pi / rings)).
        EXPECT_LT(worst, 0.15);
    }
}

// A box 4 wide, 2 high and 1 deep seen face-on in 300 x 200: scaled by 70
// into the 280 x 180 room within the margin, a flat rectangle of 280 x 140
// at the middle, 70 pixels in front of the box's back.
TEST(RenderModel, BoxFaceOnIsAFlatRectangleOfItsAspect)
{
    const DepthPicture picture = RenderModel(testkit::MakeBox(4, 2, 1), Request(300, 200));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool inside = x >= 10 && x < 290 && y >= 30 && y < 170;
            ASSERT_EQ(picture.HasSurface(x, y), inside) << x << "," << y;
            if (inside) { ASSERT_FLOAT_EQ(picture.At(x, y), 70.0f); }
        }
    EXPECT_FLOAT_EQ(picture.fullHigh, 70.0f);
}

// A tall box in a wide picture keeps its proportions: the height sets the scale.
TEST(RenderModel, TallBoxKeepsItsProportions)
{
    const DepthPicture picture = RenderModel(testkit::MakeBox(1, 3, 1), Request(400, 100));
    // Room 390 x 90: scale 30, so 30 x 90 pixels about the middle.
    EXPECT_EQ(Covered(picture), 30 * 90);
    EXPECT_TRUE(picture.HasSurface(185, 5));
    EXPECT_FALSE(picture.HasSurface(184, 50));
    EXPECT_FALSE(picture.HasSurface(215, 50));
}

// A cube turned 45 degrees about the vertical shows two faces meeting at
// its front edge: two ramps of slope 1 (depth in pixels, as x), falling
// from the edge in the middle, at the box's front, to its side edges,
// half-way back.
TEST(RenderModel, CubeTurned45DegreesShowsTwoRamps)
{
    ModelView view;
    view.yaw = 45;
    const DepthPicture picture = RenderModel(testkit::MakeBox(2, 2, 2), Request(241, 121, view));
    // The turned box is 2 sqrt 2 wide, high 2: the height sets the scale,
    // 108.9 / 2, and the width is 154.0 pixels about 120.5.
    const double scale = (121 - 2 * 6.05) / 2;
    const double halfWidth = std::sqrt(2.0) * scale;
    EXPECT_NEAR(picture.fullHigh, 2 * halfWidth, 1e-3);
    for (int x = 0; x < 241; ++x) {
        const double u = x + 0.5 - 120.5;
        if (std::abs(u) < halfWidth - 1) {
            ASSERT_TRUE(picture.HasSurface(x, 60));
            EXPECT_NEAR(picture.At(x, 60), 2 * halfWidth - std::abs(u), 1e-3) << x;
        } else if (std::abs(u) > halfWidth + 1) {
            EXPECT_FALSE(picture.HasSurface(x, 60));
        }
    }
}

// Views turn the model before it is fitted: a box long in x seen after a
// yaw of 90 shows its small side; a pitch of -90 stands a Z-up model up; a
// roll of 90 turns its outline on the picture.
TEST(RenderModel, ViewsTurnTheModelFirst)
{
    struct Case {
        const char* name;
        ModelView view;
        int expectedWidth;   // of the covered area on the middle row
        int expectedHeight;  // on the middle column
    };
    // Box 4 x 2 x 1 in 300 x 200 (room 280 x 180).
    const Case cases[] = {
        {"face-on", ModelView{}, 280, 140},
        {"yaw 90: its 1 x 2 side, scale 90", ModelView{90, 0, 0, 0}, 90, 180},
        {"pitch -90: its 4 x 1 bottom, scale 70", ModelView{0, -90, 0, 0}, 280, 70},
        {"roll 90: upright, scale 45", ModelView{0, 0, 90, 0}, 90, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DepthPicture picture = RenderModel(testkit::MakeBox(4, 2, 1), Request(300, 200, c.view));
        int width = 0, height = 0;
        for (int x = 0; x < 300; ++x) width += picture.HasSurface(x, 100);
        for (int y = 0; y < 200; ++y) height += picture.HasSurface(150, y);
        EXPECT_EQ(width, c.expectedWidth);
        EXPECT_EQ(height, c.expectedHeight);
    }
}

// Under perspective a cube face-on shows only its front face (the sides
// recede behind its edges), flat at the front of the box, and fills the
// room within the margin; the sphere stays a disc about the middle.
TEST(RenderModel, PerspectiveSeesTheFrontFaceAndASphereAsADisc)
{
    ModelView view;
    view.fieldOfView = 50;
    const DepthPicture cube = RenderModel(testkit::MakeBox(2, 2, 2), Request(200, 200, view));
    EXPECT_EQ(Covered(cube), 180 * 180);
    EXPECT_NEAR(cube.At(100, 100), cube.fullHigh, 1e-3);
    EXPECT_NEAR(cube.At(11, 11), cube.fullHigh, 1e-3);

    const DepthPicture sphere = RenderModel(testkit::MakeSphere(1, 64, 128), Request(200, 200, view));
    int left = 200, right = -1;
    for (int x = 0; x < 200; ++x)
        if (sphere.HasSurface(x, 100)) left = std::min(left, x), right = std::max(right, x);
    int top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        if (sphere.HasSurface(100, y)) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_EQ(left + right, 199);
    EXPECT_EQ(top + bottom, 199);
    EXPECT_NEAR(right - left, bottom - top, 1);
    // Nearest at the middle, falling off towards the rim.
    EXPECT_GT(sphere.At(100, 100), sphere.At(60, 100));
    EXPECT_GT(sphere.At(60, 100), sphere.At(30, 100));
}

// Triangles with a NaN or infinite vertex, or an index past the vertices,
// are left out with nothing else changed; a model of only such triangles
// is an empty picture.
TEST(RenderModel, UnusableTrianglesAreDropped)
{
    const Mesh box = testkit::MakeBox(4, 2, 1);
    Mesh spoiled = box;
    const uint32_t first = static_cast<uint32_t>(spoiled.vertices.size());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    spoiled.vertices.push_back({nan, 0, 0});
    spoiled.vertices.push_back({0, inf, 0});
    spoiled.vertices.push_back({0, 0, -inf});
    spoiled.vertices.push_back({100, 100, 100});
    spoiled.triangles.push_back({0, 1, first});
    spoiled.triangles.push_back({first + 1, first + 3, 2});
    spoiled.triangles.push_back({first + 2, 3, first + 3});
    spoiled.triangles.push_back({0, first + 3, first + 99});
    const DepthPicture expected = RenderModel(box, Request(300, 200));
    const DepthPicture picture = RenderModel(spoiled, Request(300, 200));
    ASSERT_EQ(picture.depth.size(), expected.depth.size());
    for (size_t i = 0; i < picture.depth.size(); ++i) {
        if (std::isnan(expected.depth[i])) { ASSERT_TRUE(std::isnan(picture.depth[i])) << i; }
        else { ASSERT_EQ(picture.depth[i], expected.depth[i]) << i; }
    }

    Mesh nothing;
    nothing.vertices = {{nan, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    nothing.triangles = {{0, 1, 2}, {1, 2, 7}};
    EXPECT_EQ(Covered(RenderModel(nothing, Request(50, 40))), 0);
    EXPECT_EQ(DropUnusableTriangles(nothing), 2u);
}

// A flat model (no depth), a line of triangles (no area) and one vertex far
// out all make pictures without fault: flat models at the box's back, an
// outlier shrinking the rest to a point.
TEST(RenderModel, DegenerateAndFarFlungModels)
{
    Mesh flat;
    flat.vertices = {{0, 0, 5}, {2, 0, 5}, {0, 1, 5}};
    flat.triangles = {{0, 1, 2}};
    const DepthPicture square = RenderModel(flat, Request(100, 100));
    EXPECT_GT(Covered(square), 1000);
    EXPECT_EQ(square.At(30, 60), 0.0f);

    Mesh line;
    line.vertices = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    line.triangles = {{0, 1, 2}};
    EXPECT_EQ(Covered(RenderModel(line, Request(64, 64))), 0);

    Mesh far = testkit::MakeBox(1, 1, 1);
    far.vertices.push_back({3e37f, 3e37f, -3e37f});
    far.triangles.push_back({0, 1, static_cast<uint32_t>(far.vertices.size() - 1)});
    const DepthPicture sliver = RenderModel(far, Request(64, 64));
    EXPECT_LT(Covered(sliver), 64 * 64);
    EXPECT_TRUE(std::isfinite(sliver.fullHigh));
}

// The turntable frames keep one fitting: a box turned 90 degrees as a
// frame is its side, at the same scale as the face-on frame, so the width
// on the picture follows the turn while the height stays.
TEST(RenderModel, TurntableFramesShareOneFitting)
{
    RenderRequest request = Request(300, 200);
    request.turntable = true;
    int heights[2] = {0, 0}, widths[2] = {0, 0};
    float fronts[2] = {0, 0};
    for (const int frame : {0, 1}) {
        request.turn = 90.0 * frame;
        const DepthPicture picture = RenderModel(testkit::MakeBox(4, 2, 1), request);
        for (int x = 0; x < 300; ++x) widths[frame] += picture.HasSurface(x, 100);
        for (int y = 0; y < 200; ++y) heights[frame] += picture.HasSurface(150, y);
        fronts[frame] = picture.fullHigh;
    }
    // The box at every turn: a square of side sqrt(17) (its diagonal) by 2
    // high; room 280 x 180: scale 280 / sqrt(17).
    const double scale = 280 / std::sqrt(17.0);
    EXPECT_NEAR(widths[0], 4 * scale, 1);
    EXPECT_NEAR(widths[1], 1 * scale, 1);
    EXPECT_EQ(heights[0], heights[1]);
    EXPECT_NEAR(heights[0], 2 * scale, 1);
    EXPECT_EQ(fronts[0], fronts[1]);
}

}  // namespace
}  // namespace miragedots::scene
