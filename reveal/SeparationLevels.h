#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/GenerationSettings.h"
#include "engine/SeparationTable.h"
#include "reveal/SeparationSearch.h"

namespace miragedots {

// Turns separations back into depth levels.
//
// With the settings a stereogram was made with, a separation becomes a
// level that the settings' table gives that separation (the smallest such
// level; levels sharing a separation cannot be told apart), inverted again
// for converging viewing. A separation the table does not hold takes the
// level of the nearest one it does. Without settings, separations are
// stretched linearly: the largest found to 0, the smallest to 255.
class SeparationLevels {
public:
    static SeparationLevels Inverting(const GenerationSettings& settings);
    static SeparationLevels Stretching(int smallest, int largest);

    uint8_t LevelOf(int separation) const
    {
        return levelOf_[static_cast<size_t>(std::clamp(separation, 0, kPatternWidthRange.maximum))];
    }
    // The separations worth searching: those of the table, or the stretch's.
    SearchRange range() const { return range_; }
    // A level's brightness in a grey picture: levels 0 to 15 spread over
    // 0 to 255 for Maximize Levels, other levels as they are.
    uint8_t GreyOf(uint8_t level) const;

private:
    std::array<uint8_t, kPatternWidthRange.maximum + 1> levelOf_{};
    SearchRange range_;
    bool spreadSixteen_ = false;
};

}  // namespace miragedots
