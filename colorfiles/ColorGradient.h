#pragma once

#include <array>
#include <cstdint>

#include "colorfiles/ColorFileReader.h"

namespace miragedots {

// A gradient percentage as a level or a position: rounded up,
// ceil(p * 255 / 100).
constexpr int GradientLevelOf(int percent) { return (51 * percent + 19) / 20; }

// A background percentage as a level: truncated.
constexpr int BackgroundLevelOf(int percent) { return percent * 255 / 100; }

// Where gradient position 0 (the top of the picture) lands in the tables.
// The colour rows follow the destination's file rows, so the tables run the
// other way round for a file that stores its bottom row first (every BMP,
// most Targa files).
enum class GradientOrder {
    BottomRowFirst,  // position i goes to entry 255 - i
    TopRowFirst,     // position i goes to entry i
};

constexpr int TableEntryOf(int position, GradientOrder order)
{
    return order == GradientOrder::TopRowFirst ? position : 255 - position;
}

// Writes the gradient of one RED, GREEN or BLUE line (numbers in 0 to 100,
// start line below end line) into that component's table, stepping in
// single precision from the start level to the end level.
void ApplyGradient(const ColorLine& line, GradientOrder order, std::array<uint16_t, 256>& table);

}  // namespace miragedots
