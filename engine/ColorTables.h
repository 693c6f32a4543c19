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

// The random-colour style's fixed map of a Targa stereogram: bits 0, 1
// and 2 of the entry number switch red, green and blue on, at 255 for
// entries 0 to 7 and at 128 for entries 8 to 15.
inline constexpr int kRandomColorMapEntries = 16;
struct FixedMapColor {
    uint8_t red, green, blue;
};
inline constexpr FixedMapColor RandomColorMapEntry(int entry)
{
    const uint8_t on = entry < 8 ? 255 : 128;
    return FixedMapColor{static_cast<uint8_t>((entry & 1) != 0 ? on : 0),
                         static_cast<uint8_t>((entry & 2) != 0 ? on : 0),
                         static_cast<uint8_t>((entry & 4) != 0 ? on : 0)};
}

// Entries 0 to 15 take the fixed map, so a PNG, a GIF or a blended picture
// of a source whose own kind of stereogram is Targa shows the Targa
// stereogram's colours.
inline void UseRandomColorMap(ColorTables& tables)
{
    for (int i = 0; i < kRandomColorMapEntries; ++i) {
        const FixedMapColor color = RandomColorMapEntry(i);
        tables.red[static_cast<size_t>(i)] = color.red;
        tables.green[static_cast<size_t>(i)] = color.green;
        tables.blue[static_cast<size_t>(i)] = color.blue;
    }
}

}  // namespace miragedots
