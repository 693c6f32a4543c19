#pragma once

#include <cstdint>
#include <vector>

#include "HiddenSurfaceLine.h"
#include "OversampledLine.h"

namespace miragedots {

// A hidden-surface line made N times as wide and blended back to the
// picture's width. The virtual line's depth is the one the oversampled
// walk uses (OversampledSynthesizer): virtual pixel v, centred at
// (v + 0.5) / N output pixels, takes the depth line interpolated linearly
// between the centres of the output pixels either side, rounded to the
// nearest 16-bit level (halves up), and held beyond the first and last
// pixels' centres. The geometry is made for the factor: E and s N times
// as wide.
//
// The virtual line is linked as an ordinary one, then coloured right to
// left. A dot keeps the size of an output pixel: a free virtual pixel
// continues the dot of the free pixel to its right while that dot covers
// fewer than N virtual pixels, else it starts a new dot, one draw of the
// generator; a linked pixel shows its partner's dot. A dual-image dot
// shows the background pixel at column (the virtual column where it
// starts, its rightmost) / N. Output pixel x is the mean of virtual pixels
// N x .. N x + N - 1, each channel rounded to the nearest level (halves
// up).
class HiddenSurfaceOversampler {
public:
    // depth: 16-bit levels, no margin. Writes width grey bytes
    // (colors.grey) or 3 width bytes (blue, green, red). Returns the dots
    // drawn, the generator steps taken.
    uint32_t Synthesize(const uint16_t* depth, int width, int factor, const HiddenSurfaceGeometry& geometry,
                        const DotRule& rule, const OversampleColors& colors, RandomGenerator& random, uint8_t* out);

    // The last line's virtual levels and links.
    const std::vector<uint16_t>& virtualLevels() const { return levels_; }
    const std::vector<int32_t>& virtualSame() const { return synthesizer_.same(); }

private:
    HiddenSurfaceSynthesizer synthesizer_;
    std::vector<uint16_t> levels_;
    std::vector<uint32_t> dots_;    // of each virtual pixel
    std::vector<uint32_t> colors_;  // of each dot, blue | green << 8 | red << 16
};

}  // namespace miragedots
