#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace miragedots::scene {

// Triangles on the picture in sub-pixel fixed point: kSubpixelSteps steps
// a pixel, x to the right and y downwards from the picture's top-left
// corner; pixel (x, y) is sampled at its centre. Integer edge functions
// make coverage exact, and so the same on every machine.
inline constexpr int kSubpixelBits = 8;
inline constexpr int64_t kSubpixelSteps = int64_t{1} << kSubpixelBits;

struct ScreenVertex {
    int64_t x = 0;  // fixed point
    int64_t y = 0;
    double nearness = 0;  // interpolated linearly on the picture; larger is nearer
};

// A float buffer that keeps, for every pixel, the largest nearness of the
// triangles covering it. Pixels no triangle covers keep kEmpty.
class NearnessBuffer {
public:
    static constexpr float kEmpty = -3.0e38f;

    NearnessBuffer(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    float At(int x, int y) const { return values_[Index(x, y)]; }

    // Rasterises one triangle (either winding) with the top-left fill rule:
    // a pixel centre on an edge shared by two triangles belongs to exactly
    // one of them. Vertices must lie within a few picture sizes of the
    // picture (the fitting puts them inside it); a degenerate triangle
    // (no area) covers nothing.
    void Draw(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);

    // Keeps, pixel by pixel, the nearer of this buffer and `other` (of the
    // same size): buffers drawn apart, on threads, join into the one a single
    // buffer would hold, since the nearest of a set is the same in any order.
    void KeepNearest(const NearnessBuffer& other);

    // The nearness of every pixel, row after row from the top, handed
    // over: the buffer is left empty, of no pixels.
    std::vector<float> TakeValues()
    {
        width_ = 0;
        height_ = 0;
        return std::move(values_);
    }

    // How many triangles covered each pixel, counting every one drawn (for
    // the fill rule's tests): kept only when asked for at construction.
    void CountCoverage() { coverage_.assign(values_.size(), 0); }
    int CoverageAt(int x, int y) const { return coverage_[Index(x, y)]; }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }

    int width_;
    int height_;
    std::vector<float> values_;
    std::vector<int> coverage_;
};

}  // namespace miragedots::scene
