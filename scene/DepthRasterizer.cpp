#include "DepthRasterizer.h"

#include <algorithm>
#include <utility>

namespace miragedots::scene {
namespace {

// Beyond this many fixed-point steps from the picture's corner (2^22
// pixels) the edge functions' products could leave 64 bits; the fitting
// never puts a vertex there, and such a triangle is left out rather than
// drawn wrongly.
constexpr int64_t kCoordinateLimit = int64_t{1} << 30;

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Twice the signed area of (from, to, p); positive when p lies on the
// inner side of the edge of a triangle wound with positive area.
int64_t Edge(const ScreenVertex& from, const ScreenVertex& to, int64_t px, int64_t py)
{
    return (to.x - from.x) * (py - from.y) - (to.y - from.y) * (px - from.x);
}

// The top-left rule: with y downwards and the inside where the edge
// function is positive, a top edge runs rightwards horizontally and a left
// edge runs upwards. A pixel centre exactly on an edge belongs to the
// triangle only on such edges; elsewhere the edge value must be above 0,
// which for integers is a bias of -1.
int64_t Bias(const ScreenVertex& from, const ScreenVertex& to)
{
    const int64_t dx = to.x - from.x;
    const int64_t dy = to.y - from.y;
    const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
    return topLeft ? 0 : -1;
}

bool WithinLimits(const ScreenVertex& v)
{
    return v.x > -kCoordinateLimit && v.x < kCoordinateLimit && v.y > -kCoordinateLimit && v.y < kCoordinateLimit;
}

}  // namespace

NearnessBuffer::NearnessBuffer(int width, int height)
    : width_(width), height_(height), values_(static_cast<size_t>(width) * static_cast<size_t>(height), kEmpty)
{
}

void NearnessBuffer::KeepNearest(const NearnessBuffer& other)
{
    for (size_t i = 0; i < values_.size(); ++i) values_[i] = std::max(values_[i], other.values_[i]);
}

void NearnessBuffer::Draw(const ScreenVertex& a, const ScreenVertex& first, const ScreenVertex& second)
{
    if (!WithinLimits(a) || !WithinLimits(first) || !WithinLimits(second)) return;
    int64_t area = Edge(a, first, second.x, second.y);
    if (area == 0) return;
    const bool flip = area < 0;
    const ScreenVertex& b = flip ? second : first;
    const ScreenVertex& c = flip ? first : second;
    if (flip) area = -area;

    const int64_t half = kSubpixelSteps / 2;
    const int64_t minX = std::min({a.x, b.x, c.x});
    const int64_t maxX = std::max({a.x, b.x, c.x});
    const int64_t minY = std::min({a.y, b.y, c.y});
    const int64_t maxY = std::max({a.y, b.y, c.y});
    // The pixels whose centres (x + 1/2, y + 1/2) lie within the box.
    const int64_t x0 = std::max<int64_t>(0, CeilDiv(minX - half, kSubpixelSteps));
    const int64_t x1 = std::min<int64_t>(width_ - 1, FloorDiv(maxX - half, kSubpixelSteps));
    const int64_t y0 = std::max<int64_t>(0, CeilDiv(minY - half, kSubpixelSteps));
    const int64_t y1 = std::min<int64_t>(height_ - 1, FloorDiv(maxY - half, kSubpixelSteps));
    if (x0 > x1 || y0 > y1) return;

    const int64_t px = x0 * kSubpixelSteps + half;
    const int64_t py = y0 * kSubpixelSteps + half;
    // Edge values at the first centre, biased; and their steps a pixel.
    int64_t row0 = Edge(b, c, px, py) + Bias(b, c);
    int64_t row1 = Edge(c, a, px, py) + Bias(c, a);
    int64_t row2 = Edge(a, b, px, py) + Bias(a, b);
    const int64_t stepX0 = -(c.y - b.y) * kSubpixelSteps, stepY0 = (c.x - b.x) * kSubpixelSteps;
    const int64_t stepX1 = -(a.y - c.y) * kSubpixelSteps, stepY1 = (a.x - c.x) * kSubpixelSteps;
    const int64_t stepX2 = -(b.y - a.y) * kSubpixelSteps, stepY2 = (b.x - a.x) * kSubpixelSteps;
    const double bias0 = static_cast<double>(Bias(b, c));
    const double bias1 = static_cast<double>(Bias(c, a));
    const double bias2 = static_cast<double>(Bias(a, b));
    const double areaValue = static_cast<double>(area);

    for (int64_t y = y0; y <= y1; ++y) {
        int64_t w0 = row0, w1 = row1, w2 = row2;
        for (int64_t x = x0; x <= x1; ++x) {
            if ((w0 | w1 | w2) >= 0) {
                // The barycentric weights are the unbiased edge values.
                const double nearness = ((static_cast<double>(w0) - bias0) * a.nearness +
                                         (static_cast<double>(w1) - bias1) * b.nearness +
                                         (static_cast<double>(w2) - bias2) * c.nearness) /
                                        areaValue;
                const size_t index = Index(static_cast<int>(x), static_cast<int>(y));
                const float value = static_cast<float>(nearness);
                if (value > values_[index]) values_[index] = value;
                if (!coverage_.empty()) ++coverage_[index];
            }
            w0 += stepX0;
            w1 += stepX1;
            w2 += stepX2;
        }
        row0 += stepY0;
        row1 += stepY1;
        row2 += stepY2;
    }
}

}  // namespace miragedots::scene
