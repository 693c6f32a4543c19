#include "reveal/LineLevels.h"

#include <algorithm>

#include "reveal/RevealDepth.h"

namespace miragedots {

LineLevels::LineLevels(int width, const LineRecipe& recipe)
    : recipe_(recipe), filled_(static_cast<size_t>(std::max(width, 0))), matched_(static_cast<size_t>(std::max(width, 0)))
{
    recipe_.medianLength = std::clamp(recipe_.medianLength, 1, kLongestMedian);
}

void LineLevels::Turn(uint16_t* separations, const uint8_t* certain)
{
    const int width = static_cast<int>(filled_.size());
    counts_.Add(separations, certain, width);
    std::copy(separations, separations + width, filled_.begin());
    const uint16_t* turned = filled_.data();  // the separations the levels come from
    if (recipe_.withSettings) {
        FillUncertain(filled_.data(), certain, width);
    } else {
        // A match outside the range found in the whole picture is a chance
        // one.
        const SearchRange plausible = recipe_.plausible;
        for (int x = 0; x < width; ++x) {
            matched_[static_cast<size_t>(x)] = separations[x] >= plausible.smallest && separations[x] <= plausible.largest;
        }
        FillUncertain(filled_.data(), matched_.data(), width);
        if (recipe_.medianLength > 1) {
            MedianAlong(filled_.data(), separations, width, recipe_.medianLength, medianCounts_);
            turned = separations;
        }
    }
    // Forward in place: pixel x reads x + margin, not yet overwritten.
    const int margin = recipe_.margin;
    for (int x = 0; x < width; ++x) separations[x] = recipe_.toLevels->LevelOf(turned[std::min(x + margin, width - 1)]);
}

// A count per separation slides along the line with the median, which moves
// little from one pixel to the next; where the pixel entering the window
// holds what the one leaving it held, it stays.
void MedianAlong(const uint16_t* separations, uint16_t* medians, int width, int length, std::vector<int>& counts)
{
    if (width <= 0) return;
    const int half = std::clamp(length, 1, kLongestMedian) / 2;
    counts.assign(static_cast<size_t>(kPatternWidthRange.maximum) + 1, 0);
    int n = 0;
    int median = separations[0];
    int below = 0;  // the window's separations smaller than the median
    const auto add = [&](int value) {
        ++counts[static_cast<size_t>(value)], ++n;
        if (value < median) ++below;
    };
    const auto remove = [&](int value) {
        --counts[static_cast<size_t>(value)], --n;
        if (value < median) --below;
    };
    const auto settle = [&] {
        const int rank = n / 2;
        while (below > rank) below -= counts[static_cast<size_t>(--median)];
        while (below + counts[static_cast<size_t>(median)] <= rank) below += counts[static_cast<size_t>(median++)];
    };
    for (int u = 0; u <= std::min(half, width - 1); ++u) add(separations[u]);
    settle();
    medians[0] = static_cast<uint16_t>(median);
    for (int x = 1; x < width; ++x) {
        const bool entering = x + half < width;
        const bool going = x - half - 1 >= 0;
        if (entering && going) {
            const int in = separations[x + half];
            const int out = separations[x - half - 1];
            if (in != out) {
                add(in);
                remove(out);
                settle();
            }
        } else {
            if (entering) add(separations[x + half]);
            if (going) remove(separations[x - half - 1]);
            settle();
        }
        medians[x] = static_cast<uint16_t>(median);
    }
}

}  // namespace miragedots
