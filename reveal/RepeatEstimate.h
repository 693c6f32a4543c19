#pragma once

#include <cstdint>

namespace miragedots {

// The separation at which the first columns of a stereogram repeat: the
// leftmost run of 8 columns that repeats, in every given row, the columns
// s to its left, and the smallest such s (from 2). Returns 0 when no run
// repeats, as in noise. `rows` are red, green, blue bytes; `threshold` as
// in SearchOptions.
int EstimateRepeat(const uint8_t* const* rows, int rowCount, int width, int threshold);

}  // namespace miragedots
