#pragma once

#include <cstdint>
#include <vector>

#include "engine/GenerationSettings.h"
#include "engine/LineSynthesizer.h"
#include "engine/OversampledLine.h"

namespace miragedots::testing {

struct LiteralOversampledLine {
    std::vector<int> separations;   // of every virtual pixel
    std::vector<int64_t> dots;      // the dot every virtual pixel shows
    std::vector<uint32_t> values;   // every virtual pixel's dot value
    std::vector<uint8_t> blended;   // the output line: grey, or blue, green, red
    uint32_t created = 0;           // dots drawn
};

// An oversampled line as the feature is described, step by step and slow
// on purpose: the depth of each virtual pixel interpolated between pixel
// centres, its separation N times the real-valued one rounded, a pattern
// buffer of virtual entries rebuilt at every resize whose fresh entries
// get their dot when a pixel receives them (the left pixel's dot while its
// run is shorter than N, if that pixel was fresh too or fewer than N fresh
// entries wait, else a new dot), one draw per dot in order, and each output
// pixel the rounded mean of its N virtual pixels' colours.
// The separation at real depth d (a level, or a real number between two),
// worked out here from the published formulas with their single-precision
// rounding points, not taken from the engine: Maximize Levels has whole
// levels (patternWidth - trunc(d), the far plane from patternWidth on);
// Maximize Depth patternWidth - single(d P / 255) without truncating the
// shift; Maximize Quality the quotient num / den of the ordinary table at d.
double LiteralRealSeparation(const GenerationSettings& settings, double d);

LiteralOversampledLine LiteralOversampleLine(const uint16_t* depth, int width, const GenerationSettings& settings,
                                             int factor, const DotRule& rule, const OversampleColors& colors,
                                             RandomGenerator& random);

}  // namespace miragedots::testing
