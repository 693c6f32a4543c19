// Faces of many corners cut into triangles, held to what a cut inside the
// outline must give whatever way it is cut: the triangles' areas add up to
// the face's (shoelace formula), each triangle's centroid lies inside the
// face (crossing count), n - 2 of them, turning as the face turns; convex
// faces keep the fan from their first corner; damaged faces give no crash.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "scene/PolygonTriangles.h"

namespace miragedots::scene {
namespace {

struct Point2 {
    double x;
    double y;
};
using Outline = std::vector<Point2>;
using Triangles = std::vector<std::array<uint32_t, 3>>;

double ShoelaceArea(const Outline& outline)
{
    double twice = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point2 a = outline[i], b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

// Crossing count: a ray to +x from q crosses the outline an odd number of
// times when q is inside.
bool Inside(const Outline& outline, Point2 q)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point2 a = outline[i], b = outline[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

// A comb of `teeth` teeth of width 1 and height 2 on a base of height 1,
// 4 x teeth corners, counter-clockwise; teeth = 2 is a U.
Outline Comb(int teeth)
{
    Outline comb = {{0, 0}, {2.0 * teeth - 1, 0}};
    for (int k = teeth - 1; k >= 0; --k) {
        comb.push_back({2.0 * k + 1, 3});
        comb.push_back({2.0 * k, 3});
        if (k > 0) {
            comb.push_back({2.0 * k, 1});
            comb.push_back({2.0 * k - 1, 1});
        }
    }
    return comb;
}

Outline Star(int points, double outer, double inner)
{
    Outline star;
    for (int k = 0; k < 2 * points; ++k) {
        const double angle = M_PI * k / points;
        const double r = k % 2 == 0 ? outer : inner;
        star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return star;
}

// `outline` starting at its corner `first`.
Outline From(Outline outline, size_t first)
{
    std::rotate(outline.begin(), outline.begin() + static_cast<long>(first), outline.end());
    return outline;
}

// Every corner of `outline` twice over, as some exporters write them.
Outline Doubled(const Outline& outline)
{
    Outline doubled;
    for (const Point2 p : outline) doubled.insert(doubled.end(), {p, p});
    return doubled;
}

// Where a face is put in space: its plane's origin and two unit axes at
// right angles, so that areas stay as they are in the plane.
struct Placement {
    const char* name;
    double origin[3];
    double u[3];
    double v[3];
};

const Placement kPlacements[] = {
    {"facing +z", {0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
    {"facing -x", {-3, 1, 2}, {0, 0, 1}, {0, 1, 0}},
    {"facing -y", {2, 7, -1}, {1, 0, 0}, {0, 0, 1}},
    {"tilted", {1, -2, 3}, {1.0 / 3, 2.0 / 3, 2.0 / 3}, {2.0 / 3, 1.0 / 3, -2.0 / 3}},
};

std::vector<Vec3> Placed(const Outline& outline, const Placement& at)
{
    std::vector<Vec3> corners;
    for (const Point2 p : outline) {
        double q[3];
        for (int i = 0; i < 3; ++i) q[i] = at.origin[i] + p.x * at.u[i] + p.y * at.v[i];
        corners.push_back({float(q[0]), float(q[1]), float(q[2])});
    }
    return corners;
}

struct Cross3 {
    double x, y, z;
};

Cross3 TwiceAreaVector(const Vec3& a, const Vec3& b, const Vec3& c)
{
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

// Checks the cut of `outline` put at `at`, corners in the outline's order
// or the reverse: n - 2 triangles of distinct corners, their areas adding
// up to the outline's, each (but one of no area) with its centroid inside
// and turning as the face does.
void ExpectCutInside(const Outline& outline, const Placement& at, bool reversed)
{
    Outline ordered = outline;
    if (reversed) std::reverse(ordered.begin(), ordered.end());
    const std::vector<Vec3> corners = Placed(ordered, at);
    Triangles triangles;
    CutPolygon(corners, triangles);
    ASSERT_EQ(triangles.size(), corners.size() - 2);

    // The face's normal as placed: u x v, turned over when reversed (the
    // outlines are counter-clockwise).
    const double sign = reversed ? -1 : 1;
    const double normal[3] = {sign * (at.u[1] * at.v[2] - at.u[2] * at.v[1]), sign * (at.u[2] * at.v[0] - at.u[0] * at.v[2]),
                              sign * (at.u[0] * at.v[1] - at.u[1] * at.v[0])};
    const double area = ShoelaceArea(outline);
    double total = 0;
    int outside = 0;
    int turnedOver = 0;
    for (const auto& t : triangles) {
        ASSERT_TRUE(t[0] < corners.size() && t[1] < corners.size() && t[2] < corners.size());
        ASSERT_TRUE(t[0] != t[1] && t[1] != t[2] && t[0] != t[2]);
        const Vec3 &a = corners[t[0]], &b = corners[t[1]], &c = corners[t[2]];
        const Cross3 twice = TwiceAreaVector(a, b, c);
        const double triangleArea = std::sqrt(twice.x * twice.x + twice.y * twice.y + twice.z * twice.z) / 2;
        total += triangleArea;
        if (triangleArea < 1e-6 * area) continue;
        if (twice.x * normal[0] + twice.y * normal[1] + twice.z * normal[2] <= 0) ++turnedOver;
        // The centroid back in the outline's plane.
        const double centroid[3] = {(double(a.x) + b.x + c.x) / 3 - at.origin[0], (double(a.y) + b.y + c.y) / 3 - at.origin[1],
                                    (double(a.z) + b.z + c.z) / 3 - at.origin[2]};
        const Point2 q = {centroid[0] * at.u[0] + centroid[1] * at.u[1] + centroid[2] * at.u[2],
                          centroid[0] * at.v[0] + centroid[1] * at.v[1] + centroid[2] * at.v[2]};
        if (!Inside(outline, q)) ++outside;
    }
    EXPECT_NEAR(total, area, 1e-5 * area);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(turnedOver, 0);
}

Triangles FanOf(size_t n)
{
    Triangles fan;
    for (uint32_t k = 1; k + 1 < n; ++k) fan.push_back({0, k, k + 1});
    return fan;
}

struct Shape {
    const char* name;
    Outline outline;
};

// Convex faces are cut as the fan from their first corner, as they always
// were, so that every model made of them gives the same picture.
TEST(PolygonTriangles, ConvexFacesKeepTheFan)
{
    const Shape shapes[] = {
        {"triangle", {{0, 0}, {3, 0}, {1, 2}}},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"pentagon", {{0, 0}, {2, -0.5}, {3, 1}, {1.5, 2.5}, {-0.5, 1.5}}},
        {"quad with a corner on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {"quad with a corner twice", {{0, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}}},
        {"48-gon", Star(24, 1, 1)},
    };
    for (const Shape& shape : shapes) {
        for (const Placement& at : kPlacements) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(std::string(shape.name) + ", " + at.name + (reversed ? ", reversed" : ""));
                Outline ordered = shape.outline;
                if (reversed) std::reverse(ordered.begin(), ordered.end());
                Triangles triangles;
                CutPolygon(Placed(ordered, at), triangles);
                EXPECT_EQ(triangles, FanOf(ordered.size()));
                ExpectCutInside(shape.outline, at, reversed);
            }
        }
    }
}

// Concave faces, each of which the fan from its first corner would cut
// across a notch (but the L from its reflex corner, which sees the whole),
// in every plane and both windings.
TEST(PolygonTriangles, ConcaveFacesAreCutInsideTheirOutline)
{
    const Outline ell = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    const Shape shapes[] = {
        {"L", ell},
        {"L from the end of an arm", From(ell, 2)},
        {"L from its reflex corner", From(ell, 3)},
        {"dart", {{0, 0}, {2, 1}, {0, 2}, {0.5, 1}}},
        {"dart from its reflex corner", {{0.5, 1}, {0, 0}, {2, 1}, {0, 2}}},
        {"U", Comb(2)},
        {"U from a reflex corner", From(Comb(2), 4)},
        {"comb", Comb(5)},
        {"star", Star(5, 2, 0.8)},
        {"star of many points", Star(40, 3, 2.5)},
        {"L with corners on its edges", {{0, 0}, {2, 0}, {4, 0}, {4, 1}, {2.5, 1}, {1, 1}, {1, 2}, {1, 3}, {0.5, 3}, {0, 3}, {0, 1.5}}},
        {"L with corners twice", {{0, 0}, {4, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}}},
        {"L from the end of an arm, every corner twice", Doubled(From(ell, 2))},
        {"spiral", {{0, 0}, {5, 0}, {5, 5}, {1, 5}, {1, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 4}, {4, 4}, {4, 1}, {0, 1}}},
    };
    for (const Shape& shape : shapes) {
        for (const Placement& at : kPlacements) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(std::string(shape.name) + ", " + at.name + (reversed ? ", reversed" : ""));
                ExpectCutInside(shape.outline, at, reversed);
            }
        }
    }
}

// Faces of random corners around a point (one in each of n equal sectors,
// so that the point sees every edge, at distances anything from 0.2 to 3),
// each from a random corner: simple outlines with reflex corners anywhere,
// most of which the fan from the first corner cuts across.
TEST(PolygonTriangles, RandomFacesAroundAPointAreCutInside)
{
    std::mt19937 random(20270105);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int face = 0; face < 200; ++face) {
        const int n = 4 + face % 29;
        Outline outline;
        for (int k = 0; k < n; ++k) {
            const double angle = 2 * M_PI * (k + unit(random)) / n;
            const double r = 0.2 + 2.8 * unit(random);
            outline.push_back({r * std::cos(angle), r * std::sin(angle)});
        }
        outline = From(outline, random() % outline.size());
        SCOPED_TRACE("face " + std::to_string(face) + " of " + std::to_string(n) + " corners");
        ExpectCutInside(outline, kPlacements[face % 4], face % 8 >= 4);
    }
}

// Faces that have no inside to cut along: no crash, at most n - 2
// triangles of distinct corners the face has.
TEST(PolygonTriangles, DamagedFacesGiveNoCrash)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<Vec3> corners;
    } cases[] = {
        {"no corners", {}},
        {"two corners", {{0, 0, 0}, {1, 0, 0}}},
        {"corners on a line", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}, {-1, -1, -1}}},
        {"the same point five times", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}},
        {"bow tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"star drawn in one line", {{2, 0, 0}, {-1.6f, 1.2f, 0}, {0.6f, -1.9f, 0}, {0.6f, 1.9f, 0}, {-1.6f, -1.2f, 0}}},
        {"L folded over itself", {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {-1, 1, 0}, {1, 3, 0}, {0, 3, 0}}},
        {"a corner at infinity", {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {inf, 3, 0}, {0, 3, 0}}},
        {"a corner not a number", {{0, 0, 0}, {4, 0, 0}, {nan, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}},
        {"huge and tiny", {{0, 0, 0}, {3e38f, 0, 0}, {3e38f, 1e-30f, 0}, {1, 1e-38f, 0}, {1, 3e38f, 0}, {0, 3e38f, 0}}},
    };
    const auto expectSound = [](const std::vector<Vec3>& corners) {
        Triangles triangles = {{7, 7, 7}};
        CutPolygon(corners, triangles);
        EXPECT_LE(triangles.size(), corners.size() < 3 ? 0 : corners.size() - 2);
        for (const auto& t : triangles) {
            EXPECT_TRUE(t[0] < corners.size() && t[1] < corners.size() && t[2] < corners.size());
            EXPECT_TRUE(t[0] != t[1] && t[1] != t[2] && t[0] != t[2]);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSound(c.corners);
    }
    // Corners thrown anywhere on a grid of 4 x 4 x 2 points: outlines that
    // cross themselves, fold back, repeat corners and run along lines.
    std::mt19937 random(5);
    for (int face = 0; face < 500; ++face) {
        std::vector<Vec3> corners;
        for (size_t k = 0; k < 4 + random() % 37; ++k)
            corners.push_back({float(random() % 4), float(random() % 4), float(random() % 2) * 0.01f});
        SCOPED_TRACE("thrown face " + std::to_string(face));
        expectSound(corners);
    }
}

// A face of as many corners as are cut along the outline is cut inside it
// (in a moment: the cut takes time in the square of the corners); one of
// more keeps the fan.
TEST(PolygonTriangles, LargeFacesAreCutInsideUpToTheirLimit)
{
    const Outline largest = Comb(int(kMaxOutlinedCorners / 4));
    ASSERT_EQ(largest.size(), kMaxOutlinedCorners);
    for (const bool reversed : {false, true}) ExpectCutInside(largest, kPlacements[3], reversed);

    const Outline beyond = Comb(int(kMaxOutlinedCorners / 4) + 1);
    Triangles triangles;
    CutPolygon(Placed(beyond, kPlacements[0]), triangles);
    EXPECT_EQ(triangles, FanOf(beyond.size()));
}

}  // namespace
}  // namespace miragedots::scene
