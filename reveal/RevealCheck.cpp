#include "reveal/RevealCheck.h"

#include <algorithm>

#include "engine/SeparationTable.h"

namespace miragedots {

RevealCheck::RevealCheck(const GenerationSettings& settings) : patternWidth_(settings.patternWidth)
{
    const SeparationTable table = BuildSeparationTable(settings);
    const bool inverted = settings.viewingMode == ViewingMode::Converging;
    const int maximum = DepthMaximumOf(settings.depthMapping);
    for (int d = 0; d < 256; ++d) separationOf_[static_cast<size_t>(d)] = table[inverted ? (~d & maximum) : d];
}

void RevealCheck::AddRow(const uint8_t* source, const uint8_t* revealed, int width)
{
    const int reach = patternWidth_;
    // lastChange: the latest x at which the separation differs from x - 1.
    // A pixel counts when no change lies within reach on either side.
    int lastChange = -reach - 1;
    int nextChange = 0;
    auto separationAt = [&](int x) { return separationOf_[source[x]]; };
    auto findNextChange = [&](int from) {
        int x = std::max(from, 1);
        while (x < width && separationAt(x) == separationAt(x - 1)) ++x;
        return x;  // width when none
    };
    nextChange = findNextChange(1);
    for (int x = 0; x < width; ++x) {
        if (x == nextChange) {
            lastChange = x;
            nextChange = findNextChange(x + 1);
        }
        // A change at c separates c - 1 and c: both sides keep their distance.
        if (x < reach || x >= width - reach) continue;
        if (x - lastChange < reach || nextChange - 1 - x < reach) continue;
        ++counted_;
        matching_ += separationOf_[revealed[x]] == separationAt(x);
    }
}

}  // namespace miragedots
