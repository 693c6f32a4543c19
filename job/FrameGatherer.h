#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "imagefiles/DestinationWriter.h"
#include "imagefiles/SourceImageInfo.h"

namespace miragedots {

// A frame of an animated GIF, made in memory before it joins the file in
// its turn: rows of palette indices, top row first, and the palette of its
// style (random colours differ from frame to frame).
struct GatheredFrame {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> indices;  // width x height
    std::vector<Rgb> palette;

    const uint8_t* Row(int y) const { return indices.get() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

// The run's destination for a GIF frame: its lines, in the source's
// order, into a GatheredFrame. The header refuses a style whose frames have
// more colours than a GIF holds.
class FrameGatherer : public DestinationWriter {
public:
    explicit FrameGatherer(GatheredFrame& frame) : frame_(frame) {}

    Status WriteHeader(const DestinationFormat& format) override;
    Status WriteLine(const uint8_t* values) override;
    Status Finish() override { return Status::Ok(); }

private:
    GatheredFrame& frame_;
    bool fromBottom_ = false;
    int linesGiven_ = 0;
};

}  // namespace miragedots
