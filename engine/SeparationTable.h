#pragma once

#include <array>
#include <cstdint>

#include "GenerationSettings.h"

namespace miragedots {

inline constexpr int kDepthLevelCount = 256;

// The quantities a table is built from, kept for inspection. The float
// members are single-precision on purpose: the table's entries depend on
// exactly where the arithmetic rounds to single precision.
struct SeparationParameters {
    int eyeSeparation = 0;   // E: 2.5 inches in pixels
    float depthRatio = 0;    // rho
    float farShift = 0;      // P = patternWidth * rho
    float qualityK = 0;      // K of the Maximize Quality curve
    float qualityR = 0;      // R of the Maximize Quality curve
};

// Depth level to pattern separation, in pixels.
struct SeparationTable {
    std::array<int16_t, kDepthLevelCount> entries{};
    // False when some level's separation falls outside 1..patternWidth (or
    // its quotient is not a number); such a table cannot drive synthesis.
    bool inRange = true;

    int operator[](int level) const { return entries[static_cast<size_t>(level)]; }
};

SeparationParameters ComputeSeparationParameters(const GenerationSettings& settings);

// The separation at depth `d` (a level, or a real number between two) by
// the settings' mapping, before its truncation to whole pixels.
double SeparationQuotient(const SeparationParameters& parameters, const GenerationSettings& settings, double d);
// Stores trunc(quotient) in `entry`, or 0 and false when the quotient lies
// outside what the synthesis can use (1..patternWidth) or is not a number.
bool StoreSeparation(double quotient, int patternWidth, int16_t& entry);

SeparationTable BuildSeparationTable(const GenerationSettings& settings);

}  // namespace miragedots
