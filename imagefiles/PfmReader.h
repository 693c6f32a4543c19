#pragma once

#include <vector>

#include "imagefiles/WideSourceReader.h"

namespace miragedots {

// PFM depth maps: floating-point samples, grey ("Pf") or colour ("PF").
//
//   "PF" or "Pf", white space, width, white space, height, white space,
//   scale (a decimal number whose sign gives the byte order: negative is
//   little-endian, positive big-endian), one white-space byte, then the
//   rows as 32-bit floats, one (grey) or three (red, green, blue) a pixel,
//   the BOTTOM row first.
// The scale's size means nothing for depth and is not used. The range
// defaults to the file's own smallest and largest finite value; NaN and
// infinite values lie in the far plane.
class PfmReader : public WideSourceReader {
public:
    static bool Recognizes(const uint8_t* start, size_t size);

    Status Open(ByteFile& file, const DepthReadOptions& options) override;
    Status ReadRow(uint16_t* levels) override;

    bool littleEndian() const { return littleEndian_; }
    int samplesPerPixel() const { return samplesPerPixel_; }

private:
    Status ReadHeader();
    // The chosen sample of every pixel of file row `fileRow` (0 is the
    // first row stored, the bottom one), read where the file is now unless
    // `seek` says to go there first.
    bool ReadSamples(int fileRow, bool seek, float* samples);
    Status FindRange(float& low, float& high);

    ByteFile* file_ = nullptr;
    std::vector<uint8_t> raw_;
    std::vector<float> samples_;
    uint64_t dataOffset_ = 0;
    int samplesPerPixel_ = 1;
    int channel_ = 0;
    int rowsRead_ = 0;
    bool littleEndian_ = true;
    bool topRowFirst_ = false;
};

}  // namespace miragedots
