#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/BufferedInput.h"
#include "io/ByteFile.h"

namespace miragedots {

// The colours of a PGM or PPM picture's pixels (P2, P3, P5, P6; the layout
// is PnmReader's), red, green, blue a pixel, one row at a time from the
// top. Samples are scaled from 0..maxval to 0..255 (those above maxval
// count as maxval); a grey pixel gives three equal bytes. Unlike
// PnmReader, which turns pixels into depth levels, this keeps the colours
// apart, as the reveal compares them. Only a block of the file is held.
class PnmPixelReader {
public:
    // Reads the header; the file must outlive this object.
    Status Open(ByteFile& file);
    int width() const { return width_; }
    int height() const { return height_; }
    Status Restart();
    Status ReadRow(uint8_t* rgb);

private:
    Status ReadHeader();
    bool ReadSamples();

    std::unique_ptr<BufferedInput> input_;
    std::vector<uint8_t> raw_;
    std::vector<uint16_t> samples_;  // a row's samples, 0..maxval
    std::vector<uint8_t> scaled_;    // each sample value's byte, 0..255
    uint64_t dataOffset_ = 0;
    int width_ = 0;
    int height_ = 0;
    int maxval_ = 0;
    int samplesPerPixel_ = 1;
    int rowsRead_ = 0;
    bool plain_ = false;
};

}  // namespace miragedots
