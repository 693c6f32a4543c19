#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Status.h"

#include "reveal/TolerantMatch.h"

namespace miragedots {

// How a tolerantly matched line becomes depth.
struct CleanRecipe {
    // Isolated mismatches go under a median of this many pixels (odd).
    int medianLength = 9;
    // Separations from `nearest` (level 255) to `farthest` (level 0),
    // those beyond either clamped.
    double nearest = 0;
    double farthest = 1;
};

// Each pixel's separation put where the two eyes' rays meet, halfway
// between the pixel and its partner; positions no usable match reaches
// (strips seen by one eye only, mismatches) take the farther of the
// separations either side of them, since what hides them is the nearer
// surface, but for a gap from a far surface on its left to a nearer one
// on its right (at least as wide as the gap), whose step is put in its
// middle (stereograms' generators differ there: the far side's or the
// near side's); then a median along the line. Writes `width` separations.
// The line's ends (within half a separation of its sides, which no pair's
// middle reaches) take `fallback`, the far plane's separation.
void CyclopeanSeparations(const LineMatches& matches, int width, int medianLength, float fallback,
                          std::vector<float>& separations);

// The most lines above and below a VerticalMedian takes.
inline constexpr int kLongestVerticalHalf = 3;

// Each line's separations replaced by the median of it and the
// `halfHeight` lines above and below (1 to kLongestVerticalHalf; those
// beyond the picture's edge, or missing, taken as the line itself): a
// mismatch up to halfHeight lines high goes, and a step's edge keeps to
// the rows most of its neighbours put it on. Lines come in order, each
// with its row; only those `wanted` are given out, to `emit`, once the
// rows below them are in (or at Finish).
class VerticalMedian {
public:
    explicit VerticalMedian(std::function<bool(int row)> wanted, int halfHeight = 1)
        : wanted_(std::move(wanted)), halfHeight_(std::clamp(halfHeight, 1, kLongestVerticalHalf))
    {
    }
    using Emit = std::function<Status(const std::vector<float>&)>;
    Status Add(int row, const std::vector<float>& separations, const Emit& emit);
    Status Finish(const Emit& emit);

private:
    struct Line {
        int row;
        std::vector<float> separations;
    };
    // Gives out the oldest line not given out yet, from the lines held.
    Status EmitNext(const Emit& emit);
    std::function<bool(int)> wanted_;
    int halfHeight_;
    // The lines received and not yet let go of, oldest first; the first
    // `emitted_` of them are given out (kept for the lines below them).
    std::vector<Line> held_;
    size_t emitted_ = 0;
    std::vector<float> middle_;
};

// The median of `length` values around each (fewer at the ends).
void MedianOfFloats(std::vector<float>& values, int length);

// A line's separations as levels 0 (far) to 255 (near).
void LevelsOf(const std::vector<float>& separations, const CleanRecipe& recipe, uint8_t* levels);

}  // namespace miragedots
