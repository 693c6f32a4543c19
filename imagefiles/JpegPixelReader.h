#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/JpegPicture.h"
#include "io/ByteFile.h"

namespace miragedots {

// The colours of a JPEG picture's pixels, red, green, blue a pixel, one row
// at a time from the top, as the picture is shown (its Exif orientation
// applied); a grey picture gives three equal bytes. The reveal's reader of
// JPEG stereograms: its refusals are the reveal's.
class JpegPixelReader {
public:
    // Reads the header; the file must outlive this object.
    Status Open(ByteFile& file);
    int width() const { return picture_->width(); }
    int height() const { return picture_->height(); }
    Status Restart();
    Status ReadRow(uint8_t* rgb);

private:
    std::unique_ptr<JpegPicture> picture_;
    std::vector<uint8_t> grey_;
};

}  // namespace miragedots
