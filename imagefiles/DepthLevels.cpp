/*
 * Maps sample values to 16-bit depth levels. The options or the format's default choose a range,
 * the range makes a scale, and integer sources can have the scale tabulated once for all their
 * samples.
 */
#include "DepthLevels.h"

#include <cmath>

namespace miragedots {

uint16_t LevelScale::LevelOf(double value) const
{
    // Returned before the inversion below, so such values are level 0 even when dark is near.
    if (!std::isfinite(value)) return 0;
    double level = 0;
    // A range of one value puts it in the far plane.
    if (maximum_ > minimum_) {
        const double clipped = value < minimum_ ? minimum_ : (value > maximum_ ? maximum_ : value);
        // Multiplying before dividing keeps integer samples exact: 8-bit v
        // gives 257 v, 16-bit v gives v.
        level = std::round((clipped - minimum_) * kWideLevelMaximum / (maximum_ - minimum_));
    }
    // Clipping has kept the level within 0 to 65535, so the cast cannot overflow. Sample 200 of
    // 255 gives 51400, or 14135 when dark is near.
    const auto rounded = static_cast<uint16_t>(level);
    return nearIsDark_ ? static_cast<uint16_t>(kWideLevelMaximum - rounded) : rounded;
}

LevelScale ScaleFor(const DepthReadOptions& options, DepthRange::Kind defaultKind, double sampleMaximum,
                    double foundMinimum, double foundMaximum)
{
    const DepthRange::Kind kind = options.rangeGiven ? options.range.kind : defaultKind;
    switch (kind) {
    case DepthRange::Kind::Auto:
        // Only this case uses the found values; a caller that can end up here must pass them, as
        // their defaults make an empty range.
        return LevelScale(foundMinimum, foundMaximum, options.nearIsDark);
    case DepthRange::Kind::Explicit:
        return LevelScale(options.range.minimum, options.range.maximum, options.nearIsDark);
    case DepthRange::Kind::Full:
        break;
    }
    return LevelScale(0, sampleMaximum, options.nearIsDark);
}

}  // namespace miragedots

namespace miragedots {

std::vector<uint16_t> LevelTableOf(const LevelScale& scale, int sampleMaximum)
{
    // One entry more than the maximum, so that a sample is its own index: 256 entries for 255.
    std::vector<uint16_t> table(static_cast<size_t>(sampleMaximum) + 1);
    for (int sample = 0; sample <= sampleMaximum; ++sample) table[static_cast<size_t>(sample)] = scale.LevelOf(sample);
    return table;
}

}  // namespace miragedots
