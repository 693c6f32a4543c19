#pragma once

#include <cstdint>
#include <vector>

#include "reveal/SeparationCounts.h"
#include "reveal/SeparationLevels.h"

namespace miragedots {

// How a searched line's separations become its depth levels.
struct LineRecipe {
    const SeparationLevels* toLevels = nullptr;
    // Pixel x of the depth map drove stereogram pixel x + margin.
    int margin = 0;
    // Without settings: separations outside this range are chance matches,
    // and the line takes the median of this many separations along it (1
    // for none, at most kLongestMedian). With settings (`withSettings`),
    // the pixels whose match failed the check take the nearest certain one
    // to their left.
    bool withSettings = false;
    SearchRange plausible{1, kPatternWidthRange.maximum};
    int medianLength = 1;
};

// Turns one searched line at a time into levels, with its own scratch, and
// tallies its certain separations; one per searching thread.
class LineLevels {
public:
    LineLevels(int width, const LineRecipe& recipe);

    // Counts the line's certain separations, then rewrites `separations`
    // as the line's levels (0 to 255).
    void Turn(uint16_t* separations, const uint8_t* certain);

    const SeparationCounts& counts() const { return counts_; }

private:
    LineRecipe recipe_;
    SeparationCounts counts_;
    std::vector<uint16_t> filled_;
    std::vector<uint8_t> matched_;
    std::vector<int> medianCounts_;
};

// Each of the line's `width` separations (at most kPatternWidthRange.maximum)
// replaced, in `medians`, by the median of the `length` around it (fewer at
// the line's ends; of an even count the upper middle one; length at most
// kLongestMedian): single wrong matches go, steps between planes stay where
// they are. `counts` is scratch.
void MedianAlong(const uint16_t* separations, uint16_t* medians, int width, int length, std::vector<int>& counts);

}  // namespace miragedots
