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
        if (recipe_.medianLength > 1) MedianAlong(filled_, medianCounts_, recipe_.medianLength);
    }
    const int margin = recipe_.margin;
    for (int x = 0; x < width; ++x) {
        separations[x] = recipe_.toLevels->LevelOf(filled_[static_cast<size_t>(std::min(x + margin, width - 1))]);
    }
}

// A count per separation slides along the line with the median, which moves
// little from one pixel to the next.
void MedianAlong(std::vector<uint16_t>& separations, std::vector<int>& counts, int length)
{
    const int width = static_cast<int>(separations.size());
    if (width == 0) return;
    const int half = length / 2;
    int largest = 0;  // in a loop the compiler vectorizes, unlike std::max_element's
    for (const uint16_t separation : separations) largest = std::max(largest, int(separation));
    counts.assign(static_cast<size_t>(largest) + 1, 0);
    // The window's pixels from `first` on are those of x; those before
    // `first` have been replaced already, so their values wait in `leaving`.
    uint16_t leaving[kLongestMedian + 1];
    int n = 0;
    int median = separations[0];
    int below = 0;  // the window's separations smaller than the median
    const auto add = [&](int value) {
        ++counts[static_cast<size_t>(value)], ++n;
        if (value < median) ++below;
    };
    for (int u = 0; u <= std::min(half, width - 1); ++u) add(separations[static_cast<size_t>(u)]);
    for (int x = 0; x < width; ++x) {
        const bool entering = x > 0 && x + half < width;
        const bool going = x - half - 1 >= 0;
        // Mostly the pixel entering the window holds what the one leaving
        // it held, and the median stays.
        if (entering && going &&
            separations[static_cast<size_t>(x + half)] == leaving[(x - half - 1) % (kLongestMedian + 1)]) {
            leaving[x % (kLongestMedian + 1)] = separations[static_cast<size_t>(x)];
            separations[static_cast<size_t>(x)] = static_cast<uint16_t>(median);
            continue;
        }
        if (entering) add(separations[static_cast<size_t>(x + half)]);
        if (going) {
            const int value = leaving[(x - half - 1) % (kLongestMedian + 1)];
            --counts[static_cast<size_t>(value)], --n;
            if (value < median) --below;
        }
        const int rank = n / 2;
        while (below > rank) below -= counts[static_cast<size_t>(--median)];
        while (below + counts[static_cast<size_t>(median)] <= rank) below += counts[static_cast<size_t>(median++)];
        leaving[x % (kLongestMedian + 1)] = separations[static_cast<size_t>(x)];
        separations[static_cast<size_t>(x)] = static_cast<uint16_t>(median);
    }
}

}  // namespace miragedots
