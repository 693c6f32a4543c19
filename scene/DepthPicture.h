#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace miragedots::scene {

// The depth of a synthesised source (a rendered model, drawn text): one
// float a pixel, rows from the top, larger values nearer the viewer. A
// pixel where no surface lies holds NaN, which the run takes as the far
// plane. Any generator fills one; the job reads it as it reads a PFM depth
// map, without rounding before the separation table.
struct DepthPicture {
    int width = 0;
    int height = 0;
    std::vector<float> depth;  // width x height, row 0 the top one
    // The depth the scene could span at most (a model's turned bounding
    // box, from its back to its front), in the picture's own units: what
    // `--depth-range full` means for it.
    float fullLow = 0;
    float fullHigh = 1;

    static constexpr float kNoSurface = std::numeric_limits<float>::quiet_NaN();

    void Resize(int w, int h)
    {
        width = w;
        height = h;
        depth.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kNoSurface);
    }
    float& At(int x, int y) { return depth[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    float At(int x, int y) const
    {
        return depth[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    bool HasSurface(int x, int y) const { return !std::isnan(At(x, y)); }
};

}  // namespace miragedots::scene
