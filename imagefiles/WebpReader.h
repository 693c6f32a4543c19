#pragma once

#include <memory>
#include <vector>

#include "imagefiles/WebpInput.h"
#include "imagefiles/WideSourceReader.h"

namespace miragedots {

// WebP depth maps (lossy or lossless, alpha left out; an animation's first
// frame), decoded whole by libwebp when opened, as a PNG of 8 bits a sample
// is read: the depth is the chosen component of each pixel (a grey
// picture's three are equal), over its full range unless the options give
// one.
class WebpReader : public WideSourceReader {
public:
    static bool Recognizes(const uint8_t* start, size_t size);

    Status Open(ByteFile& file, const DepthReadOptions& options) override;
    Status ReadRow(uint16_t* levels) override;

private:
    std::unique_ptr<WebpPicture> picture_;
    std::vector<uint16_t> levelOf_;  // level of each sample value
    int channel_ = 0;
    int rowsRead_ = 0;
};

}  // namespace miragedots
