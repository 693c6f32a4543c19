#pragma once

#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/DestinationWriter.h"
#include "imagefiles/GrowingRows.h"
#include "imagefiles/PngWriter.h"
#include "imagefiles/WebpEncoding.h"
#include "io/ByteFile.h"

namespace miragedots {

// A stereogram in full colour, red, green, blue a pixel, as a WebP picture
// takes it: the colours its PNG destination would show, pixel for pixel
// (the PNG's palette, grey levels or colours). Rows are kept in the order
// the run gives them and only as they come, so a source whose header
// claims more rows than it holds costs only the rows made.
struct RgbFrame {
    int width = 0;
    int height = 0;
    bool fromBottom = false;  // the run gave the bottom row first
    GrowingRows lines{0, 0};

    // Row `y` from the top, of a frame that has all its rows.
    const uint8_t* Row(int y) const { return lines.Row(fromBottom ? height - 1 - y : y); }
    RgbRowAt RowAt() const
    {
        return [this](int y) { return Row(y); };
    }
};

// The run's destination for a WebP picture or frame: its lines as colours
// into an RgbFrame. The header refuses a picture larger than WebP holds.
class RgbFrameGatherer : public DestinationWriter {
public:
    explicit RgbFrameGatherer(RgbFrame& frame) : frame_(frame) {}

    Status WriteHeader(const DestinationFormat& format) override;
    Status WriteLine(const uint8_t* values) override;
    Status Finish() override;

private:
    RgbFrame& frame_;
    DestinationFormat format_;
    PngLayout layout_;
    std::vector<uint8_t> pngValues_;  // one row as the PNG would store it
};

// The run's writer of still WebP stereograms: the lines are gathered, and
// the picture encoded and written once the last has come.
class WebpDestinationWriter : public DestinationWriter {
public:
    explicit WebpDestinationWriter(ByteFile& file) : file_(file), gatherer_(frame_) {}

    Status WriteHeader(const DestinationFormat& format) override { return gatherer_.WriteHeader(format); }
    Status WriteLine(const uint8_t* values) override { return gatherer_.WriteLine(values); }
    Status Finish() override;

private:
    ByteFile& file_;
    RgbFrame frame_;
    RgbFrameGatherer gatherer_;
};

}  // namespace miragedots
