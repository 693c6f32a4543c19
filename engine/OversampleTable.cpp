#include "OversampleTable.h"

#include <algorithm>
#include <cmath>

namespace miragedots {

bool IsOversampleFactor(int factor)
{
    return std::find(kOversampleFactors.begin(), kOversampleFactors.end(), factor) != kOversampleFactors.end();
}

double RealSeparation(const SeparationParameters& p, const GenerationSettings& settings, double d)
{
    const int width = settings.patternWidth;
    switch (settings.depthMapping) {
    case DepthMapping::MaximizeLevels:
        // Whole levels by design: the mapping is a staircase (and past
        // level patternWidth - 1 it jumps back to the far plane).
        break;
    case DepthMapping::MaximizeDepth:
        // The shift in single precision, as the ordinary table takes it.
        return width - static_cast<double>(static_cast<float>(d * static_cast<double>(p.farShift) / 255.0));
    case DepthMapping::MaximizeQuality:
        break;
    }
    return SeparationQuotient(p, settings, d);
}

OversampleTable BuildOversampleTable(const GenerationSettings& settings, int factor)
{
    const SeparationParameters p = ComputeSeparationParameters(settings);
    OversampleTable table;
    table.factor = factor;
    const double limit = settings.patternWidth + 1.0;
    for (int level = 0; level < kWideDepthLevelCount; ++level) {
        const double quotient = RealSeparation(p, settings, level / static_cast<double>(kWideLevelsPerByteLevel));
        // NaN fails both comparisons.
        if (!(quotient >= 1.0 && quotient < limit)) {
            table.inRange = false;
            continue;
        }
        table.entries[static_cast<size_t>(level)] = static_cast<int16_t>(std::floor(factor * quotient + 0.5));
    }
    return table;
}

}  // namespace miragedots
