#include "reveal/LineLevels.h"

#include <algorithm>
#include <cstdlib>

#include "reveal/CleanLine.h"
#include "reveal/RevealDepth.h"

namespace miragedots {

LineLevels::LineLevels(int width, const LineRecipe& recipe) : recipe_(recipe)
{
    const size_t count = static_cast<size_t>(std::max(width, 0));
    recipe_.medianLength = std::clamp(recipe_.medianLength, 1, kLongestMedian);
    filled_.resize(count);
    if (!recipe_.withSettings) {
        matches_.separation.resize(count);
        matches_.usable.resize(count);
        matches_.rightward.assign(count, 0);  // every pixel's partner lies to its left
        placed_.reserve(count);
    }
}

void LineLevels::Turn(uint16_t* separations, const uint8_t* certain)
{
    if (recipe_.withSettings) {
        TurnWithSettings(separations, certain);
    } else {
        TurnWithoutSettings(separations, certain);
    }
}

void LineLevels::TurnWithSettings(uint16_t* separations, const uint8_t* certain)
{
    const int width = static_cast<int>(filled_.size());
    counts_.Add(separations, certain, width);
    std::copy(separations, separations + width, filled_.begin());
    FillUncertain(filled_.data(), certain, width);
    // Forward in place: pixel x reads x + margin, not yet overwritten.
    const int margin = recipe_.margin;
    for (int x = 0; x < width; ++x) separations[x] = recipe_.toLevels->LevelOf(filled_[static_cast<size_t>(std::min(x + margin, width - 1))]);
}

namespace {

// Without settings, the pixels whose match places depth: those within the
// range searched (0 is no match) in a run of at least kLeastSmoothRun
// pixels whose separations step by at most kLargestSmoothStep from one to
// the next (a plane or a slope), and the certain ones in such a run of at
// least kLeastCertainRun. A pixel seen by one eye only (a fresh dot, in our
// own pictures beside an object's right edge) matches nothing: its best
// separation is a chance one, and those jump from pixel to pixel, a few of
// them certain by chance in a picture of two-colour dots. On a smooth slope
// of another program's picture few pass the check, since no one separation
// holds over the window, but their separations step smoothly.
constexpr int kLeastSmoothRun = 2 * SearchWindow{}.halfLength + 1;
constexpr int kLeastCertainRun = 3;
constexpr int kLargestSmoothStep = 2;

void MarkUsable(const uint16_t* separations, const uint8_t* certain, int width, SearchRange plausible,
                std::vector<uint8_t>& usable)
{
    const auto inRange = [&](int x) { return separations[x] >= plausible.smallest && separations[x] <= plausible.largest; };
    for (int x = 0; x < width;) {
        if (!inRange(x)) {
            usable[static_cast<size_t>(x)] = 0;
            ++x;
            continue;
        }
        int end = x + 1;
        while (end < width && inRange(end) && std::abs(separations[end] - separations[end - 1]) <= kLargestSmoothStep) ++end;
        const int run = end - x;
        for (int u = x; u < end; ++u) {
            usable[static_cast<size_t>(u)] = run >= kLeastSmoothRun || (certain[u] && run >= kLeastCertainRun);
        }
        x = end;
    }
}

}  // namespace

void LineLevels::TurnWithoutSettings(uint16_t* separations, const uint8_t* certain)
{
    const int width = static_cast<int>(matches_.usable.size());
    counts_.Add(separations, certain, width);
    std::copy(separations, separations + width, matches_.separation.begin());
    MarkUsable(separations, certain, width, recipe_.plausible, matches_.usable);
    // The line's ends take the far plane, the largest separation of the
    // stretch. The median is the one along whole separations below, rather
    // than CyclopeanSeparations' own over floats.
    const float farthest = static_cast<float>(recipe_.toLevels->range().largest);
    CyclopeanSeparations(matches_, width, 1, farthest, placed_);
    // Whole, positive separations, fills and all: a cast rounds them.
    for (int x = 0; x < width; ++x) filled_[static_cast<size_t>(x)] = static_cast<uint16_t>(placed_[static_cast<size_t>(x)] + 0.5f);
    const uint16_t* turned = filled_.data();
    if (recipe_.medianLength > 1) {
        MedianAlong(filled_.data(), separations, width, recipe_.medianLength, medianCounts_);
        turned = separations;
    }
    for (int x = 0; x < width; ++x) separations[x] = recipe_.toLevels->LevelOf(turned[x]);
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
