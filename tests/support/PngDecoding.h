#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace miragedots::testing {

// A PNG decoded by libspng, for checking what our writer made: the
// header's fields and every pixel as red, green, blue.
struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int paletteEntries = 0;
    std::vector<uint8_t> rgb;  // three bytes a pixel, rows from the top

    const uint8_t* Pixel(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3; }
};

DecodedPng DecodePng(const std::vector<uint8_t>& bytes);

// A 16-bit grey PNG's samples, rows from the top; empty when the PNG is of
// another kind or cannot be decoded.
struct DecodedGrey16 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> samples;
    uint16_t At(int x, int y) const { return samples[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};
DecodedGrey16 DecodeGrey16Png(const std::vector<uint8_t>& bytes);

}  // namespace miragedots::testing
