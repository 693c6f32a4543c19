#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "GenerationSettings.h"
#include "SeparationTable.h"
#include "WideSeparationTable.h"

namespace miragedots {

// Oversampling factors a run may ask for beyond 1 (1 keeps the ordinary
// whole-pixel line).
inline constexpr std::array<int, 5> kOversampleFactors{2, 3, 4, 6, 8};
bool IsOversampleFactor(int factor);

// The separation at real depth `d` (a level, or a real number between two)
// before any truncation to whole pixels: under Maximize Quality the
// ordinary table's quotient, under Maximize Depth patternWidth - d P / 255
// without truncating the shift. Maximize Levels keeps its whole levels
// (patternWidth - trunc(d)): its separations are a staircase by design.
double RealSeparation(const SeparationParameters& parameters, const GenerationSettings& settings, double d);

// Wide depth level (0 to 65535) to separation on the virtual line that is
// `factor` times as wide as the picture: round(factor * RealSeparation) at
// d = level / 257, halves rounded up. 8-bit levels widened by 257 thus keep
// their own depth exactly.
struct OversampleTable {
    int factor = 2;
    std::vector<int16_t> entries = std::vector<int16_t>(kWideDepthLevelCount, 0);
    // False when some level's real separation lies outside what the
    // ordinary table accepts (1 up to but excluding patternWidth + 1).
    bool inRange = true;

    int operator[](int level) const { return entries[static_cast<size_t>(level)]; }
};

// `factor` must be one of kOversampleFactors.
OversampleTable BuildOversampleTable(const GenerationSettings& settings, int factor);

}  // namespace miragedots
