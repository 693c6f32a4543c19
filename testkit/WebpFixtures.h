#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace miragedots::testing {

using Bytes = std::vector<uint8_t>;

// A still WebP made by libwebp from pixels given by the test: `channels`
// samples a pixel (1 grey, 3 red, green, blue, 4 with alpha), row by row
// from the top. Lossless keeps every sample exactly, the colour under
// transparent pixels too; lossy encodes at `quality` (0 to 100).
struct WebpFixture {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> samples;
    bool lossless = false;
    int quality = 90;

    Bytes Build() const;
};

// A picture whose sample s of pixel (x, y from the top) is value(x, y, s).
WebpFixture MakeWebp(int width, int height, int channels, const std::function<int(int x, int y, int sample)>& value);

// A colour WebP of the given pixels (red, green, blue, row by row from the
// top), lossy at a quality, as a program saving a picture as WebP makes it.
Bytes EncodeWebp(int width, int height, const std::vector<uint8_t>& rgb, int quality);

// An animated WebP of full-canvas frames, each a WebpFixture of the
// canvas's size (lossless or lossy as it says), shown 100 ms each. Frames
// that repeat the one before merge into it: a single distinct frame makes
// a still WebP.
Bytes AnimatedWebp(const std::vector<WebpFixture>& frames);

}  // namespace miragedots::testing
