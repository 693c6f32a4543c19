#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imagefiles/SourceImageInfo.h"

namespace miragedots::testing {

// One image of a decoded GIF: where it lies, its own colour table if it
// has one, its delay and every pixel's index, rows from the top.
struct DecodedGifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<Rgb> localPalette;  // empty: the global one
    int delay = -1;                 // centiseconds; -1 without a graphic control extension
    int disposal = -1;
    int transparentIndex = -1;
    std::vector<uint8_t> indices;

    uint8_t Index(int x, int y) const { return indices[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// A GIF decoded by giflib's reader (DGifSlurp), for checking what our
// writer made; `ok` is false when giflib refuses the bytes.
struct DecodedGif {
    bool ok = false;
    std::string version;  // "GIF87a" or "GIF89a"
    int width = 0;
    int height = 0;
    std::vector<Rgb> globalPalette;
    int loopCount = -1;   // -1 without a NETSCAPE2.0 loop extension
    int loopExtensions = 0;
    std::vector<DecodedGifFrame> frames;
};

DecodedGif DecodeGif(const std::vector<uint8_t>& bytes);

}  // namespace miragedots::testing
