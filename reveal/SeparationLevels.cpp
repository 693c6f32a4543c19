/*
 * Fills a table from every separation up to the pattern width's maximum to a depth level, once, so
 * that a later lookup is a plain array read. The table comes either from inverting the settings'
 * own table or, without settings, from a linear stretch between two separations. Both ways also
 * set the range worth searching, and only the inversion can turn on the spreading of levels that
 * GreyOf applies.
 */
#include "reveal/SeparationLevels.h"

#include <algorithm>
#include <cmath>

namespace miragedots {

SeparationLevels SeparationLevels::Inverting(const GenerationSettings& settings)
{
    SeparationLevels levels;
    const SeparationTable table = BuildSeparationTable(settings);
    constexpr int kNone = -1;
    std::array<int, kPatternWidthRange.maximum + 1> found;
    found.fill(kNone);
    int smallest = kPatternWidthRange.maximum;
    int largest = 1;
    for (int d = kDepthLevelCount - 1; d >= 0; --d) {  // downward: the smallest level wins
        const int s = table[d];
        // Separations outside the array are left out here, since s indexes found directly.
        if (s < 1 || s > kPatternWidthRange.maximum) continue;
        found[static_cast<size_t>(s)] = d;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
    }
    // The two are still crossed only when the table gave no usable separation; the range then
    // becomes 1 to 1.
    if (smallest > largest) smallest = largest;
    levels.range_ = SearchRange{smallest, largest};
    const bool inverted = settings.viewingMode == ViewingMode::Converging;
    const int maximum = DepthMaximumOf(settings.depthMapping);
    // The nearest separation the table holds at or below each one, and at
    // or above it.
    std::array<int, kPatternWidthRange.maximum + 1> below;
    std::array<int, kPatternWidthRange.maximum + 1> above;
    // Each sweep carries along the last separation the table holds, so both neighbours of every s
    // are known without a search per separation.
    for (int s = 0, last = kNone; s <= kPatternWidthRange.maximum; ++s) {
        if (s >= 1 && found[static_cast<size_t>(s)] != kNone) last = s;
        below[static_cast<size_t>(s)] = last;
    }
    for (int s = kPatternWidthRange.maximum, next = kNone; s >= 0; --s) {
        if (s >= 1 && found[static_cast<size_t>(s)] != kNone) next = s;
        above[static_cast<size_t>(s)] = next;
    }
    for (int s = 0; s <= kPatternWidthRange.maximum; ++s) {
        // The nearest separation the table holds; the nearer plane (the
        // smaller separation) on a tie.
        const int down = below[static_cast<size_t>(s)];
        const int up = above[static_cast<size_t>(s)];
        int level = 0;
        // If the table holds 40 and 44 but nothing between, 42 is 2 from both and takes the level
        // of 40, while 43 takes that of 44.
        if (down != kNone && (up == kNone || s - down <= up - s)) {
            level = found[static_cast<size_t>(down)];
        } else if (up != kNone) {
            level = found[static_cast<size_t>(up)];
        }
        // Flips the bits within the maximum: with a maximum of 15, level 3 becomes 12.
        if (inverted) level = ~level & maximum;  // as the depth lines were inverted
        levels.levelOf_[static_cast<size_t>(s)] = static_cast<uint8_t>(level);
    }
    levels.spreadSixteen_ = settings.depthMapping == DepthMapping::MaximizeLevels;
    return levels;
}

SeparationLevels SeparationLevels::Stretching(int smallest, int largest)
{
    SeparationLevels levels;
    // The smallest is settled first because it is the lower bound for the largest; std::clamp
    // needs its bounds in order.
    smallest = std::clamp(smallest, 1, kPatternWidthRange.maximum);
    largest = std::clamp(largest, smallest, kPatternWidthRange.maximum);
    levels.range_ = SearchRange{smallest, largest};
    for (int s = 0; s <= kPatternWidthRange.maximum; ++s) {
        const int clamped = std::clamp(s, smallest, largest);
        // From 40 to 60, separation 45 has a share of 15 / 20 = 0.75 and becomes level 191. Equal
        // ends would divide by zero, so every separation then gets level 0.
        const double share = largest == smallest ? 0.0 : double(largest - clamped) / double(largest - smallest);
        levels.levelOf_[static_cast<size_t>(s)] = static_cast<uint8_t>(std::lround(share * 255.0));
    }
    return levels;
}

uint8_t SeparationLevels::GreyOf(uint8_t level) const
{
    if (!spreadSixteen_) return level;
    // 15 * 17 is exactly 255; the cap keeps a higher level from wrapping round in the byte.
    return static_cast<uint8_t>(std::min(int(level) * 17, 255));
}

}  // namespace miragedots
