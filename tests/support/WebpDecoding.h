#pragma once

#include <cstdint>
#include <vector>

namespace miragedots::testing {

// A WebP file decoded by libwebp, for checking what our writers made: a
// still through WebPDecodeRGB, an animation through libwebpdemux's
// animation decoder, which checks the container as a player does.
struct DecodedWebpFrame {
    std::vector<uint8_t> rgb;  // three bytes a pixel, rows from the top
    int endMilliseconds = 0;   // when the frame stops showing
};

struct DecodedWebp {
    bool ok = false;
    bool lossless = false;  // every frame is a VP8L bitstream
    int width = 0;
    int height = 0;
    int loopCount = -1;     // animations: 0 loops forever
    bool opaque = false;    // every decoded pixel has alpha 255
    std::vector<DecodedWebpFrame> frames;
};

DecodedWebp DecodeWebp(const std::vector<uint8_t>& bytes);

}  // namespace miragedots::testing
