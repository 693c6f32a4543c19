#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/DestinationWriter.h"
#include "imagefiles/PngWriter.h"
#include "imagefiles/WebpEncoding.h"
#include "io/ByteFile.h"

namespace miragedots {

// The run's destination for a WebP picture or frame: its lines into an
// ArgbPicture as the colours its PNG destination would show, pixel for
// pixel (the PNG's palette, grey levels or colours), rows from the top
// once the last has come. The header refuses a picture larger than WebP
// holds.
class ArgbGatherer : public DestinationWriter {
public:
    explicit ArgbGatherer(ArgbPicture& picture) : picture_(picture) {}

    Status WriteHeader(const DestinationFormat& format) override;
    Status WriteLine(const uint8_t* values) override;
    // Puts rows that came bottom row first the right way up; fails when
    // not every row came.
    Status Finish() override;

private:
    ArgbPicture& picture_;
    DestinationFormat format_;
    PngLayout layout_;
    bool fromBottom_ = false;
    // A palette index's or grey level's colour, for lines of one value a
    // pixel; the PNG keeps the low bitDepth bits of a value.
    std::array<uint32_t, 256> colors_{};
    unsigned mask_ = 255;
    std::vector<uint8_t> rgb_;  // one true-colour row as the PNG stores it
};

// The run's writer of still WebP stereograms: the lines are gathered, and
// the picture encoded and written once the last has come.
class WebpDestinationWriter : public DestinationWriter {
public:
    explicit WebpDestinationWriter(ByteFile& file) : file_(file), gatherer_(picture_) {}

    Status WriteHeader(const DestinationFormat& format) override { return gatherer_.WriteHeader(format); }
    Status WriteLine(const uint8_t* values) override { return gatherer_.WriteLine(values); }
    Status Finish() override;

private:
    ByteFile& file_;
    ArgbPicture picture_;
    ArgbGatherer gatherer_;
};

}  // namespace miragedots
