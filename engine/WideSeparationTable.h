#pragma once

#include <cstdint>
#include <vector>

#include "GenerationSettings.h"

namespace miragedots {

// Depth levels of 16-bit sources: 0 to 65535, level 257 v standing where
// an 8-bit source has level v.
inline constexpr int kWideDepthLevelCount = 65536;
inline constexpr int kWideLevelsPerByteLevel = 257;

// Wide depth level to pattern separation. Level L takes the separation of
// the 256-level table's formula at the real depth L / 257, with the same
// single-precision roundings and truncation, so level 257 v has exactly the
// 256-level table's entry v.
struct WideSeparationTable {
    std::vector<int16_t> entries = std::vector<int16_t>(kWideDepthLevelCount, 0);
    bool inRange = true;

    int operator[](int level) const { return entries[static_cast<size_t>(level)]; }
};

WideSeparationTable BuildWideSeparationTable(const GenerationSettings& settings);

}  // namespace miragedots
