#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imagefiles/SourceImageInfo.h"

namespace miragedots::testing {

using Bytes = std::vector<uint8_t>;

// A PNG put together by the tests' own encoder (stored deflate blocks, no
// filters, Adam7 passes written out by hand), independent of libspng.
// `samples` holds the picture's samples row by row from the top, as the
// colour type lays them out (grey; grey, alpha; red, green, blue; red,
// green, blue, alpha; palette index), each 0 to 2^bitDepth - 1.
struct PngFixture {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    bool interlaced = false;
    std::vector<uint16_t> samples;
    std::vector<Rgb> palette;
    bool headerOnly = false;  // no image data: only the signature, IHDR and IEND

    int SamplesPerPixel() const;
    Bytes Build() const;
};

// A picture whose sample s of pixel (x, y from the top) is value(x, y, s).
PngFixture MakePng(int width, int height, int bitDepth, int colorType,
                   const std::function<int(int x, int y, int sample)>& value, bool interlaced = false);

// PGM/PPM: magic "P2", "P3", "P5" or "P6"; samples row by row from the
// top; `comment` goes into the header after the magic when not empty.
Bytes BuildPnm(const std::string& magic, int width, int height, int maxval, const std::vector<uint16_t>& samples,
               const std::string& comment = "");

// PFM: grey (1 sample a pixel) or colour (3); samples row by row from the
// TOP (written bottom row first, as the format stores them); a negative
// scale writes little-endian.
Bytes BuildPfm(bool color, int width, int height, float scale, const std::vector<float>& samples);

// The level a full-range integer sample takes: v x 65535 / maximum, rounded.
uint16_t FullRangeLevel(int value, int maximum);

}  // namespace miragedots::testing
