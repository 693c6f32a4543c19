#pragma once

#include <cstdint>
#include <memory>

#include "engine/Status.h"
#include "imagefiles/WebpInput.h"
#include "io/ByteFile.h"

namespace miragedots {

// The colours of a WebP picture's pixels (lossy or lossless, alpha left
// out; an animation's first frame), red, green, blue a pixel, one row at a
// time from the top. The picture is decoded whole when opened and read
// from memory after that. The reveal's reader of WebP stereograms: its
// refusals are the reveal's.
class WebpPixelReader {
public:
    // Reads and decodes the file; the file must outlive this object.
    Status Open(ByteFile& file);
    int width() const { return picture_->width(); }
    int height() const { return picture_->height(); }
    Status Restart();
    Status ReadRow(uint8_t* rgb);

private:
    std::unique_ptr<WebpPicture> picture_;
    int rowsRead_ = 0;
};

}  // namespace miragedots
