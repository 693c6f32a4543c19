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

// A PNG whose header claims width x height pixels of the given bit depth
// and colour type (a palette of one black entry for colour type 3),
// interlaced or not, but whose image data is only `dataBytes` zero bytes,
// deflated: rows of filter 0 and black pixels, as far as they go. A file of
// a few kilobytes that claims up to gigabytes.
Bytes PngOfZeros(int width, int height, int bitDepth, int colorType, bool interlaced, size_t dataBytes);

// The zlib stream of `count` zero bytes, deflated in one block of fixed
// codes: a zero, then copies of 258 bytes one byte back, so that a
// megabyte takes about 6 kilobytes.
Bytes ZlibOfZeros(size_t count);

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
