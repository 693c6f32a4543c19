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

double SeparationQuotient(const SeparationParameters& p, const GenerationSettings& settings, double d)
{
    const int width = settings.patternWidth;
    switch (settings.depthMapping) {
    case DepthMapping::MaximizeLevels:
        // Whole levels only: a level between two keeps the separation of
        // the one below it.
        return d < width ? width - std::trunc(d) : width;
    case DepthMapping::MaximizeDepth:
        return width - std::trunc(Single(d * static_cast<double>(p.farShift) / 255.0));
    case DepthMapping::MaximizeQuality:
        break;
    }
    const double k = Single(static_cast<double>(p.qualityK) - d);
    const double den = Single(static_cast<double>(p.qualityK) * p.qualityR + k);
    const double num = Single(p.eyeSeparation * k);
    return num / den;  // this last quotient stays in double
}

bool StoreSeparation(double quotient, int patternWidth, int16_t& entry)
{
    if (!QuotientInRange(quotient, patternWidth)) {
        entry = 0;
        return false;
    }
    entry = static_cast<int16_t>(std::trunc(quotient));
    return true;
}

SeparationTable BuildSeparationTable(const GenerationSettings& settings)
{
    const SeparationParameters p = ComputeSeparationParameters(settings);
    SeparationTable table;
    for (int d = 0; d < kDepthLevelCount; ++d) {
        if (!StoreSeparation(SeparationQuotient(p, settings, d), settings.patternWidth,
                             table.entries[static_cast<size_t>(d)]))
            table.inRange = false;
    }
    return table;
}

}  // namespace miragedots
