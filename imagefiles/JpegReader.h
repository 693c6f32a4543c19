#pragma once

#include <memory>
#include <vector>

#include "imagefiles/JpegPicture.h"
#include "imagefiles/WideSourceReader.h"

namespace miragedots {

// JPEG depth maps (baseline and progressive, grey and colour), decoded by
// libjpeg and turned as their Exif orientation says, as a PNG of 8 bits a
// sample is read: the depth is the grey value, or the chosen component of
// a colour pixel, over its full range unless the options give one. One row
// is decoded at a time (a turned picture is held whole, as its orientation
// calls for; see JpegPicture), and again from the start for the automatic
// range's second pass.
class JpegReader : public WideSourceReader {
public:
    static bool Recognizes(const uint8_t* start, size_t size);

    Status Open(ByteFile& file, const DepthReadOptions& options) override;
    Status ReadRow(uint16_t* levels) override;

private:
    Status FindRange(uint16_t& low, uint16_t& high);

    std::unique_ptr<JpegPicture> picture_;
    std::vector<uint8_t> row_;
    std::vector<uint16_t> levelOf_;  // level of each sample value
    int channels_ = 1;
    int channel_ = 0;
};

}  // namespace miragedots
