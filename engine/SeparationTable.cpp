#include "SeparationTable.h"

#include <cmath>

namespace miragedots {
namespace {

// The two constants are single-precision values themselves.
constexpr float kInverse110 = static_cast<float>(1.0 / 110.0);  // 0.0090909088
constexpr float kFivePercent = 0.05f;                           // 0.050000001

float Single(double value) { return static_cast<float>(value); }

// Separations usable by the synthesis lie in 1..patternWidth. A quotient
// truncates into that range exactly when it lies in [1, patternWidth + 1);
// NaN fails both comparisons.
bool QuotientInRange(double quotient, int patternWidth)
{
    return quotient >= 1.0 && quotient < patternWidth + 1.0;
}

}  // namespace

SeparationParameters ComputeSeparationParameters(const GenerationSettings& settings)
{
    SeparationParameters p;
    p.eyeSeparation = static_cast<int>(std::trunc(settings.dotsPerInch * 2.5));
    p.depthRatio = Single((100 - settings.depthFactor) * static_cast<double>(kInverse110) +
                          static_cast<double>(kFivePercent));
    p.farShift = Single(settings.patternWidth * static_cast<double>(p.depthRatio));

    const double e = p.eyeSeparation;
    const float numerator = Single(255.0 * Single(static_cast<double>(p.farShift) - e));
    const float denominator = Single(e * Single(static_cast<double>(p.depthRatio) - 1.0));
    p.qualityK = Single(static_cast<double>(numerator) / static_cast<double>(denominator));
    p.qualityR = Single(static_cast<double>(Single(e / settings.patternWidth)) - 1.0);
    return p;
}

SeparationTable BuildSeparationTable(const GenerationSettings& settings)
{
    const SeparationParameters p = ComputeSeparationParameters(settings);
    const int width = settings.patternWidth;
    SeparationTable table;

    for (int d = 0; d < kDepthLevelCount; ++d) {
        double separation = 0;
        switch (settings.depthMapping) {
        case DepthMapping::MaximizeLevels:
            separation = d < width ? width - d : width;
            break;
        case DepthMapping::MaximizeDepth:
            separation = width - std::trunc(Single(d * static_cast<double>(p.farShift) / 255.0));
            break;
        case DepthMapping::MaximizeQuality: {
            const double k = Single(static_cast<double>(p.qualityK) - d);
            const double den = Single(static_cast<double>(p.qualityK) * p.qualityR + k);
            const double num = Single(p.eyeSeparation * k);
            separation = num / den;  // this last quotient stays in double
            break;
        }
        }
        if (!QuotientInRange(separation, width)) {
            table.inRange = false;
            table.entries[static_cast<size_t>(d)] = 0;
            continue;
        }
        table.entries[static_cast<size_t>(d)] = static_cast<int16_t>(std::trunc(separation));
    }
    return table;
}

}  // namespace miragedots
