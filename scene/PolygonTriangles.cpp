#include "PolygonTriangles.h"

#include <algorithm>
#include <cmath>

namespace miragedots::scene {
namespace {

using Triangle = std::array<uint32_t, 3>;

// A corner in the face's plane.
struct Point {
    double x = 0;
    double y = 0;
};

bool operator==(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Twice the signed area of the triangle o, a, b: positive when it turns
// counter-clockwise.
double Cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

double Coordinate(const Vec3& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// How the face is seen in its plane: along the Newell normal's largest
// axis, the other two axes kept in cyclic order (x, y), (y, z) or (z, x),
// the second negated where the normal points down that axis, so that the
// face turns counter-clockwise in the plane whichever way it faces.
// Coordinates are taken from the first corner, which keeps them small.
class PlaneView {
public:
    explicit PlaneView(std::span<const Vec3> corners) : corners_(corners)
    {
        double normal[3] = {0, 0, 0};
        const size_t n = corners.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec3& a = corners[i];
            const Vec3& b = corners[i + 1 == n ? 0 : i + 1];
            const double ax = double(a.x) - corners[0].x, ay = double(a.y) - corners[0].y, az = double(a.z) - corners[0].z;
            const double bx = double(b.x) - corners[0].x, by = double(b.y) - corners[0].y, bz = double(b.z) - corners[0].z;
            normal[0] += (ay - by) * (az + bz);
            normal[1] += (az - bz) * (ax + bx);
            normal[2] += (ax - bx) * (ay + by);
        }
        int drop = 2;
        if (std::abs(normal[0]) > std::abs(normal[drop])) drop = 0;
        if (std::abs(normal[1]) > std::abs(normal[drop])) drop = 1;
        flat_ = std::isfinite(normal[0]) && std::isfinite(normal[1]) && std::isfinite(normal[2]) &&
                std::abs(normal[drop]) > 0;
        u_ = (drop + 1) % 3;
        v_ = (drop + 2) % 3;
        sign_ = normal[drop] < 0 ? -1 : 1;
    }

    // Whether the face has a plane: false when its corners are on a line
    // or one is not finite.
    bool flat() const { return flat_; }

    Point At(size_t k) const
    {
        const Vec3& p = corners_[k];
        const Vec3& o = corners_[0];
        return {Coordinate(p, u_) - Coordinate(o, u_), sign_ * (Coordinate(p, v_) - Coordinate(o, v_))};
    }

private:
    std::span<const Vec3> corners_;
    bool flat_ = false;
    int u_ = 0;
    int v_ = 1;
    double sign_ = 1;
};

// A corner whose edges turn by less than this (in radians, about) counts
// as straight: the corners are floats, so a smaller turn is rounding.
constexpr double kStraight = 1e-7;

// Whether the face, counter-clockwise in its plane, is convex: every corner
// turns left or goes straight on (within rounding; repeated corners are
// passed over). An outline that turns left everywhere yet goes round twice,
// a star drawn in one line, crosses itself: it has no inside to keep to,
// and takes the fan too.
bool IsConvex(const PlaneView& plane, size_t n)
{
    const auto edge = [&](size_t k) {
        const Point a = plane.At(k);
        const Point b = plane.At(k + 1 == n ? 0 : k + 1);
        return Point{b.x - a.x, b.y - a.y};
    };
    Point previous;
    for (size_t k = n; k-- > 0;) {
        previous = edge(k);
        if (previous.x != 0 || previous.y != 0) break;
    }
    for (size_t k = 0; k < n; ++k) {
        const Point e = edge(k);
        if (e.x == 0 && e.y == 0) continue;
        const double cross = previous.x * e.y - previous.y * e.x;
        const double dot = previous.x * e.x + previous.y * e.y;
        const double straight = kStraight * std::sqrt((previous.x * previous.x + previous.y * previous.y) * (e.x * e.x + e.y * e.y));
        if (cross < -straight || (cross <= straight && dot < 0)) return false;
        previous = e;
    }
    return true;
}

// The fan over the corners that remain, from the first of them.
void AddFan(const std::vector<uint32_t>& next, uint32_t first, std::vector<Triangle>& triangles)
{
    for (uint32_t k = next[first]; next[k] != first; k = next[k]) triangles.push_back({first, k, next[k]});
}

// Ear clipping over a face counter-clockwise in its plane: a corner whose
// triangle with its two neighbours turns left and holds no other corner
// that could stand in the way (one that does not turn left: a reflex or a
// straight corner, the only kind an outline can bring inside an ear), or
// whose triangle has no area, is cut off, until three corners remain.
// Every corner keeps whether it is an ear, and only the two neighbours of a
// corner cut off can change, so the whole costs the square of the corners.
// Where no ear remains (an outline that crosses itself) what remains is
// cut as a fan.
void ClipEars(const std::vector<Point>& points, std::vector<Triangle>& triangles)
{
    const uint32_t n = static_cast<uint32_t>(points.size());
    std::vector<uint32_t> previous(n), next(n);
    for (uint32_t i = 0; i < n; ++i) {
        previous[i] = i == 0 ? n - 1 : i - 1;
        next[i] = i + 1 == n ? 0 : i + 1;
    }
    std::vector<uint8_t> blocking(n), ear(n);
    const auto turnsLeft = [&](uint32_t i) { return Cross(points[previous[i]], points[i], points[next[i]]) > 0; };
    const auto isEar = [&](uint32_t i) {
        const Point a = points[previous[i]], b = points[i], c = points[next[i]];
        // A corner of no area (repeated, on a straight edge, the tip of a
        // fold) is cut off as it is: the outline stays where it was.
        const double turn = Cross(a, b, c);
        if (turn == 0) return true;
        if (turn < 0) return false;
        for (uint32_t r = next[next[i]]; r != previous[i]; r = next[r]) {
            const Point p = points[r];
            if (!blocking[r] || p == a || p == b || p == c) continue;
            if (Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0) return false;
        }
        return true;
    };
    for (uint32_t i = 0; i < n; ++i) blocking[i] = !turnsLeft(i);
    for (uint32_t i = 0; i < n; ++i) ear[i] = isEar(i);

    uint32_t remaining = n;
    uint32_t cursor = 0;
    while (remaining > 3) {
        // The next ear from the cursor on, looked at again before it is cut
        // (a neighbour that began to turn right, in an outline that crosses
        // itself, may have come to stand in its way).
        uint32_t i = cursor;
        uint32_t looked = 0;
        for (; looked < remaining; ++looked, i = next[i]) {
            if (ear[i]) ear[i] = isEar(i);
            if (ear[i]) break;
        }
        if (looked == remaining) break;
        const uint32_t a = previous[i], c = next[i];
        triangles.push_back({a, i, c});
        next[a] = c;
        previous[c] = a;
        --remaining;
        blocking[a] = !turnsLeft(a);
        blocking[c] = !turnsLeft(c);
        ear[a] = isEar(a);
        ear[c] = isEar(c);
        cursor = c;
    }
    uint32_t first = cursor;
    for (uint32_t k = next[cursor]; k != cursor; k = next[k]) first = std::min(first, k);
    AddFan(next, first, triangles);
}

}  // namespace

void CutPolygon(std::span<const Vec3> corners, std::vector<Triangle>& triangles)
{
    triangles.clear();
    const size_t n = corners.size();
    if (n < 3) return;
    triangles.reserve(n - 2);
    const auto fan = [&] {
        for (uint32_t k = 1; k + 1 < n; ++k) triangles.push_back({0, k, k + 1});
    };
    if (n == 3 || n > kMaxOutlinedCorners) return fan();
    const PlaneView plane(corners);
    if (!plane.flat() || IsConvex(plane, n)) return fan();
    std::vector<Point> points(n);
    for (size_t k = 0; k < n; ++k) points[k] = plane.At(k);
    ClipEars(points, triangles);
}

}  // namespace miragedots::scene
