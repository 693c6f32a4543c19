#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Status.h"
#include "io/ByteFile.h"

namespace miragedots {

// Lossless WebP pictures made through libwebp. A picture is encoded whole:
// libwebp takes every pixel at once, 4 bytes a pixel (ARGB), beside the
// gathered rows (3), and its lossless encoder 2 to 9 more for its hash
// chain and back-references at the speed chosen here: some 16 bytes a
// pixel while a picture is encoded (200 MB for 4096 x 3072). The
// pictures are capped at WebP's own limit of 16383 pixels a side (and
// ours of 8191 pixels a line); memory that cannot be had is refused with
// kNoMemoryForWebp, not a crash.

// The largest width and height a WebP picture holds.
inline constexpr int kMaxWebpSide = 16383;

// Red, green, blue of row y from the top, `width` pixels.
using RgbRowAt = std::function<const uint8_t*(int y)>;

// One picture's lossless bitstream, encoded apart from the file it joins
// (the frames of a sequence are encoded on the threads that make them):
// the chunks a still WebP file holds after its "WEBP" form type, a "VP8L"
// chunk with its header and padding.
struct EncodedWebpFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> chunks;
};

// Whether a picture of this size fits a WebP file: 1 to kMaxWebpSide a
// side; otherwise the refusal to show.
Status CheckWebpSize(int width, int height);

// Encodes `height` rows of `width` pixels, losslessly.
Status EncodeWebpFrame(int width, int height, const RgbRowAt& rowAt, EncodedWebpFrame& frame);

// Writes one lossless WebP file of the rows to `file`, from its start: the
// file's bytes go out as libwebp makes them.
Status WriteWebpStill(ByteFile& file, int width, int height, const RgbRowAt& rowAt);

}  // namespace miragedots
