#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imagefiles/JpegInput.h"
#include "io/ByteFile.h"

namespace miragedots {

// A JPEG's rows as the picture is shown, from the top: its Exif
// orientation applied to the stored rows JpegInput decodes. A picture
// stored as shown (orientation 1) or mirrored left to right (2) streams a
// row at a time, and is decoded again on Restart; a turned one (3 to 8)
// is decoded whole when opened, held (within the limits' largest buffer)
// and read from memory after that.
class JpegPicture {
public:
    JpegPicture(ByteFile& file, const JpegLimits& limits);

    // `sizeOnly`: the header alone, for the size; a turned picture is not
    // decoded, and no row may be read after.
    JpegResult Open(bool sizeOnly = false);
    // The shown picture's size; valid after Open, even when it is refused
    // (then the stored size).
    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return input_.channels(); }

    // The next shown row, width() x channels() bytes.
    JpegResult ReadRow(uint8_t* row);
    // Makes the next ReadRow give the top row again.
    JpegResult Restart();

private:
    JpegResult HoldWhole();

    JpegInput input_;
    JpegLimits limits_;
    std::vector<uint8_t> stored_;  // a stored row of a mirrored picture
    std::unique_ptr<uint8_t[]> held_;  // the stored pixels of a turned one
    int orientation_ = 1;
    int width_ = 0;
    int height_ = 0;
    int rowsRead_ = 0;
};

}  // namespace miragedots
