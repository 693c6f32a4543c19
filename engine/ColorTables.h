#pragma once

#include <array>
#include <cstdint>

namespace miragedots {

// Red, green and blue levels of the destination palette of the colour
// styles. Entry 0 is the custom style's background, entries 1 to 255 dot
// colours. Kept from run to run for as long as the program runs.
struct ColorTables {
    std::array<uint16_t, 256> red{};
    std::array<uint16_t, 256> green{};
    std::array<uint16_t, 256> blue{};

    bool operator==(const ColorTables&) const = default;
};

// The state every run leaves behind once its destination header is written:
// entry 0 black, entries 1 to 255 at 255.
inline void ResetColorTables(ColorTables& tables)
{
    for (auto* table : {&tables.red, &tables.green, &tables.blue}) {
        table->fill(255);
        (*table)[0] = 0;
    }
}

}  // namespace miragedots
