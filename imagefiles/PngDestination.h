#pragma once

#include <memory>

#include "engine/Status.h"
#include "io/ByteFile.h"
#include "imagefiles/DestinationFormat.h"
#include "imagefiles/DestinationWriter.h"
#include "imagefiles/PngWriter.h"

namespace miragedots {

// A PNG stereogram made of the job's output lines: black and white as 1
// bit with the two-entry palette, random colours as 4 bits with the 16
// colours of the colour tables, custom colours as 8 bits with their 256,
// the dual-image style as 8-bit red, green, blue through the background's
// palette; blended (oversampled) lines as 8-bit grey for black and white,
// 8-bit red, green, blue otherwise. A PNG stores its top row first. The run
// gives the lines from the top, reading a source stored from the bottom
// from its top, except for oversampled lines: lines that come bottom row
// first are held until the last one and then written from the top.
class PngDestination {
public:
    // The colour tables are read here, before the job resets them.
    Status Begin(ByteFile& file, const DestinationFormat& format, bool linesFromBottom);
    // One output line, as the BMP and Targa writers take it.
    Status WriteLine(const uint8_t* values);

    static PngLayout LayoutOf(const DestinationFormat& format);

private:
    void ToPngValues(const uint8_t* values, uint8_t* out) const;
    Status WriteHeldLines();

    PngWriter writer_;
    DestinationFormat format_;
    PngLayout layout_;
    std::unique_ptr<uint8_t[]> held_;  // every line, when they come from the bottom
    std::unique_ptr<uint8_t[]> row_;   // one PNG row's values
    size_t rowValues_ = 0;
    int linesGiven_ = 0;
    bool fromBottom_ = false;
};

// One output line as the PNG's row values: palette indices or grey levels
// (a value a pixel, of which the PNG keeps the low bitDepth bits), or red,
// green, blue.
void PngRowValues(const DestinationFormat& format, const PngLayout& layout, const uint8_t* values, uint8_t* out);

// The run's writer of PNG stereograms: lines in the source's order, held
// when they come from the bottom.
class PngDestinationWriter : public DestinationWriter {
public:
    explicit PngDestinationWriter(ByteFile& file) : file_(file) {}

    Status WriteHeader(const DestinationFormat& format) override;
    Status WriteLine(const uint8_t* values) override { return png_.WriteLine(values); }
    Status Finish() override { return Status::Ok(); }

private:
    ByteFile& file_;
    PngDestination png_;
};

}  // namespace miragedots
