#pragma once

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

// Each line's separations replaced by the median of it and the lines above
// and below (those of the picture's edge, or missing, taken as the line
// itself): a mismatch one line high goes. Lines come in order, each with
// its row; only those `wanted` are given out, to `emit`, once the next row
// is in (or at Finish).
class VerticalMedian {
public:
    explicit VerticalMedian(std::function<bool(int row)> wanted) : wanted_(std::move(wanted)) {}
    using Emit = std::function<Status(const std::vector<float>&)>;
    Status Add(int row, const std::vector<float>& separations, const Emit& emit);
    Status Finish(const Emit& emit);

private:
    Status EmitMiddle(const std::vector<float>* above, const std::vector<float>& line, const std::vector<float>* below,
                      const Emit& emit);
    std::function<bool(int)> wanted_;
    // The last two lines received and their rows (-2 for none).
    std::vector<float> older_, newer_;
    int olderRow_ = -2, newerRow_ = -2;
    std::vector<float> middle_;
};

// The median of `length` values around each (fewer at the ends).
void MedianOfFloats(std::vector<float>& values, int length);

// A line's separations as levels 0 (far) to 255 (near).
void LevelsOf(const std::vector<float>& separations, const CleanRecipe& recipe, uint8_t* levels);

}  // namespace miragedots
