#pragma once

#include <cstdint>
#include <vector>

#include "engine/GenerationSettings.h"
#include "imagefiles/ReadAhead.h"

namespace miragedots {

// Depth levels of the wide sources (PNG, PGM/PPM, PFM) run 0 to 65535; a
// level 257 v stands where an 8-bit source has level v.
inline constexpr int kWideLevelMaximum = 65535;

// What the wide readers take from the settings.
struct DepthReadOptions {
    DepthChannel channel = DepthChannel::Red;  // of a colour source
    DepthRange range;                          // the reader's default when absent
    bool rangeGiven = false;
    bool nearIsDark = false;  // otherwise bright is near
    // Rows from the top whatever order the file keeps them in (a PFM file
    // keeps its bottom row first).
    bool topRowFirst = false;
    // Whether a compressed source's rows are decoded ahead.
    ReadAhead readAhead = ReadAhead::WhereItPays;
    // Only the header, for the size (a look at a frame's): nothing is
    // decoded, and no row may be read after.
    bool sizeOnly = false;
};

// Turns sample values into depth levels: (value - minimum) / (maximum -
// minimum) x 65535, rounded, after clipping to the range; bright is near
// unless dark is. NaN and infinite values lie in the far plane, level 0.
class LevelScale {
public:
    LevelScale() = default;
    LevelScale(double minimum, double maximum, bool nearIsDark)
        : minimum_(minimum), maximum_(maximum), nearIsDark_(nearIsDark)
    {
    }

    uint16_t LevelOf(double value) const;

    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }

private:
    double minimum_ = 0;
    double maximum_ = kWideLevelMaximum;
    bool nearIsDark_ = false;
};

// The scale of a source whose samples run 0 to `sampleMaximum` (full
// range) under the options' range; `found` is the file's own smallest and
// largest finite value, for the automatic range.
LevelScale ScaleFor(const DepthReadOptions& options, DepthRange::Kind defaultKind, double sampleMaximum,
                    double foundMinimum = 0, double foundMaximum = 0);

}  // namespace miragedots

namespace miragedots {

// The level of every integer sample 0 to `sampleMaximum` under the scale,
// so that an integer source's row costs one look-up a pixel.
std::vector<uint16_t> LevelTableOf(const LevelScale& scale, int sampleMaximum);

}  // namespace miragedots
