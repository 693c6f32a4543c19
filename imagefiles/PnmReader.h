#pragma once

#include <memory>
#include <vector>

#include "imagefiles/BufferedInput.h"
#include "imagefiles/WideSourceReader.h"

namespace miragedots {

// PGM and PPM depth maps, binary (P5, P6) and plain text (P2, P3).
//
//   magic      "P2", "P3", "P5" or "P6"
//   width      decimal, after white space
//   height     decimal, after white space
//   maxval     decimal, 1 to 65535, after white space
//   one white-space byte, then the rows from the top, each pixel one
//   sample (grey) or three (red, green, blue); binary samples are one byte
//   when maxval is below 256, else two bytes, most significant first.
// A "#" in the header starts a comment that runs to the end of its line.
// Samples above maxval count as maxval.
class PnmReader : public WideSourceReader {
public:
    // True when the bytes begin like a PGM or PPM file.
    static bool Recognizes(const uint8_t* start, size_t size);

    Status Open(ByteFile& file, const DepthReadOptions& options) override;
    Status ReadRow(uint16_t* levels) override;

    int maxval() const { return maxval_; }
    bool plain() const { return plain_; }
    int samplesPerPixel() const { return samplesPerPixel_; }

private:
    Status ReadHeader();
    // The chosen sample of every pixel of the next row.
    bool ReadSamples(uint16_t* samples);
    bool ReadPlainSamples(uint16_t* samples);
    Status FindRange(uint16_t& low, uint16_t& high);

    std::unique_ptr<BufferedInput> input_;
    std::vector<uint8_t> raw_;
    std::vector<uint16_t> samples_;
    std::vector<uint16_t> levelOf_;  // level of each sample value
    uint64_t dataOffset_ = 0;
    int maxval_ = 0;
    int samplesPerPixel_ = 1;
    int channel_ = 0;
    bool plain_ = false;
};

}  // namespace miragedots
