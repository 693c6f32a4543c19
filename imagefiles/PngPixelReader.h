#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/PngInput.h"
#include "io/ByteFile.h"

struct spng_ctx;

namespace miragedots {

class InterlacedPixels;

// The colours of a PNG picture's pixels, red, green, blue a pixel, one row
// at a time from the top: every colour type and bit depth (16-bit samples
// give their high byte, grey gives three equal bytes, alpha is ignored).
// Unlike PngReader, which turns pixels into depth levels, this keeps the
// colours apart, as the reveal compares them. A non-interlaced file is
// decoded one row at a time, and again from the start on Restart; an
// interlaced one is decoded when opened, its colours kept as the passes'
// rows arrive, so that a file whose data ends early costs no more than its
// data.
class PngPixelReader {
public:
    PngPixelReader();
    ~PngPixelReader();
    PngPixelReader(const PngPixelReader&) = delete;
    PngPixelReader& operator=(const PngPixelReader&) = delete;

    // Reads the header (and an interlaced file's pixels); the file must
    // outlive this object.
    Status Open(ByteFile& file);
    int width() const { return width_; }
    int height() const { return height_; }
    Status Restart();
    Status ReadRow(uint8_t* rgb);

private:
    Status StartDecoder();
    Status DecodePasses();
    // The colours of the `width` pixels of a raw row (or of an interlaced
    // pass's scanline).
    void ToColours(const uint8_t* raw, uint8_t* rgb, int width) const;

    std::unique_ptr<PngInput> input_;
    spng_ctx* context_ = nullptr;  // input_'s decoder
    std::vector<uint8_t> row_;
    std::unique_ptr<InterlacedPixels> passes_;  // interlaced files only
    std::array<std::array<uint8_t, 3>, 256> palette_{};
    size_t rowBytes_ = 0;
    int rowsRead_ = 0;
    int width_ = 0;
    int height_ = 0;
    int bitDepth_ = 0;
    int colorType_ = 0;
    bool interlaced_ = false;
};

}  // namespace miragedots
