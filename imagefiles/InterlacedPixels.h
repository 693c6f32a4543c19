#pragma once

#include <cstdint>
#include <optional>

#include "imagefiles/GrowingRows.h"

namespace miragedots {

// The pixels of an interlaced (Adam7) PNG, kept pass by pass as the
// decoder hands out the passes' rows: a few bytes a pixel, in blocks taken
// only when a row arrives. The memory held so grows with the image data
// the file actually holds, never with the size its header claims. Once
// every pass is in, any row of the picture is put together from them.
class InterlacedPixels {
public:
    static constexpr int kPasses = 7;

    // A picture of width x height pixels, `pixelBytes` (1, 2 or 3) bytes
    // each.
    InterlacedPixels(int width, int height, int pixelBytes);

    // The pixels of pass `pass` (0 to 6) across and down.
    int PassWidth(int pass) const;
    int PassHeight(int pass) const;

    // Room for the next row of `pass`, PassWidth(pass) pixels, which the
    // caller fills; null when there is no memory for it or the pass has all
    // its rows already.
    uint8_t* AddRow(int pass);
    // Whether every pass has all its rows.
    bool Complete() const;

    // Row `y` of the picture (0 is the top) into `row`, width x pixelBytes
    // bytes, from the passes that cross it; a complete picture only.
    void GatherRow(int y, uint8_t* row) const;

private:
    struct Pass {
        int width = 0;
        int height = 0;
        std::optional<GrowingRows> rows;  // for a pass of pixels
    };

    int pixelBytes_;
    Pass passes_[kPasses];
};

}  // namespace miragedots
