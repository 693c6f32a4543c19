#pragma once

#include <cstdint>
#include <vector>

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
// between the pixel and its partner; positions no trusted match reaches
// (strips seen by one eye only, mismatches) take the farther of the
// separations either side of them, since what hides them is the nearer
// surface; then a median along the line. Writes `width` separations.
// A line without a trusted match at all is `fallback` throughout.
void CyclopeanSeparations(const LineMatches& matches, int width, int medianLength, float fallback,
                          std::vector<float>& separations);

// The median of `length` values around each (fewer at the ends).
void MedianOfFloats(std::vector<float>& values, int length);

// A line's separations as levels 0 (far) to 255 (near).
void LevelsOf(const std::vector<float>& separations, const CleanRecipe& recipe, uint8_t* levels);

}  // namespace miragedots
