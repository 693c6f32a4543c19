#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"

namespace miragedots {

// A frame of an animated GIF compressed apart from the file, so that the
// frames of a sequence are compressed on the threads that make them and
// the one writing the file only copies bytes (GifAnimationWriter::
// WriteFrame). `data` is the frame's image data as the writer's own rows
// would have made it: the LZW-compressed sub-blocks after the code size
// byte, through the empty block that ends them. The code size, and so the
// data, depends only on the palette's size: the same for the frame whether
// its palette ends up the global one or its own table.
struct EncodedGifFrame {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<uint8_t> data;
};

// Compresses `height` rows of `width` palette indices, `rowAt(y)` giving
// row y from the top, for a frame of `palette` (2 to 256 entries); each
// index keeps the low bits its table needs, as GifAnimationWriter::
// WriteRow keeps them. Fails with "Unable to write destination image line"
// for a palette or size a GIF cannot hold or without memory.
Status EncodeGifFrame(int width, int height, const std::vector<Rgb>& palette,
                      const std::function<const uint8_t*(int y)>& rowAt, EncodedGifFrame& frame);
// The same of rows that lie one after another in `indices`, the top row
// first.
Status EncodeGifFrame(int width, int height, const std::vector<Rgb>& palette, const uint8_t* indices,
                      EncodedGifFrame& frame);

}  // namespace miragedots
