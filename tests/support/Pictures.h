#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "imagefiles/SourceImageInfo.h"

namespace miragedots::testing {

using Bytes = std::vector<uint8_t>;

// A decoded picture, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// Decodes the uncompressed BMP (1, 4, 8 or 24 bits, either row order) and
// Targa (types 1, 2, 3 with 24-bit maps and 24-bit pixels) files this
// project reads and writes, independently of its own readers.
std::optional<Picture> DecodePicture(const Bytes& file);

// An uncompressed BMP of 1, 4 or 8 bits with the given palette (biClrUsed
// set to its size), index(x, yFromTop) per pixel.
Bytes IndexedBmp(int bits, const std::vector<Rgb>& palette, int width, int height,
                 const std::function<uint8_t(int x, int y)>& index, bool topDown = false);

// A 24-bit BMP.
Bytes TrueColorBmp(int width, int height, const std::function<Rgb(int x, int y)>& color, bool topDown = false);

}  // namespace miragedots::testing
