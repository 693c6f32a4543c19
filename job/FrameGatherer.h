#pragma once

#include <cstdint>
#include <vector>

#include "imagefiles/DestinationWriter.h"
#include "imagefiles/GrowingRows.h"
#include "imagefiles/SourceImageInfo.h"

namespace miragedots {

// A frame of an animated GIF, made in memory before it joins the file in
// its turn: rows of palette indices, kept in the order the run gives them
// and only as they come (a run that fails early holds no more than its
// lines), and the palette of its style (random colours differ from frame
// to frame).
struct GatheredFrame {
    int width = 0;
    int height = 0;
    bool fromBottom = false;  // the run gave the bottom row first
    GrowingRows lines{0, 0};
    std::vector<Rgb> palette;

    // Row `y` from the top, of a frame that has all its rows.
    const uint8_t* Row(int y) const { return lines.Row(fromBottom ? height - 1 - y : y); }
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
    // A true-colour background of at most 256 colours makes frames of them.
    bool WantsBackgroundColors() const override { return true; }

private:
    GatheredFrame& frame_;
    // The counted colours of a true-colour background, whose lines hold
    // blue, green, red a pixel; empty for lines of palette indices.
    std::vector<Rgb> trueColors_;
};

}  // namespace miragedots
