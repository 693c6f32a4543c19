#pragma once

#include <cstdint>
#include <vector>

#include "reveal/SeparationCounts.h"
#include "reveal/SeparationLevels.h"
#include "reveal/TolerantMatch.h"

namespace miragedots {

// How a searched line's separations become its depth levels.
//
// With settings (`withSettings`) the levels lie where our own generator's
// depth map had them: its pixel x drove the pair whose right-hand pixel is
// x + margin, and the pixels whose match failed the check take the nearest
// certain one to their left.
//
// Without settings the generator's convention is unknown: each pixel's best
// separation within `plausible` (0, no separation fitting, is none), where
// it steps smoothly along the line (see MarkUsable in LineLevels.cpp), is
// placed where the two eyes' rays meet, at the middle of its pair
// (CyclopeanSeparations); places no such pair reaches (strips seen by one
// eye only, chance matches) take the farther of their two sides,
// the line's ends (within half a separation of its sides) the far plane,
// the largest separation `toLevels` stretches over; then the line takes
// the median of `medianLength` separations along it (1 for none, at most
// kLongestMedian).
struct LineRecipe {
    const SeparationLevels* toLevels = nullptr;
    int margin = 0;  // with settings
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
    void TurnWithSettings(uint16_t* separations, const uint8_t* certain);
    void TurnWithoutSettings(uint16_t* separations, const uint8_t* certain);

    LineRecipe recipe_;
    SeparationCounts counts_;
    std::vector<uint16_t> filled_;
    LineMatches matches_;  // without settings: the line as CyclopeanSeparations takes it
    std::vector<float> placed_;
    std::vector<int> medianCounts_;
};

// Each of the line's `width` separations (at most kPatternWidthRange.maximum)
// replaced, in `medians`, by the median of the `length` around it (fewer at
// the line's ends; of an even count the upper middle one; length at most
// kLongestMedian): single wrong matches go, steps between planes stay where
// they are. `counts` is scratch.
void MedianAlong(const uint16_t* separations, uint16_t* medians, int width, int length, std::vector<int>& counts);

}  // namespace miragedots
