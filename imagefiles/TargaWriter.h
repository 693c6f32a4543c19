#pragma once

#include <cstdint>

#include "engine/Status.h"
#include "imagefiles/DestinationFormat.h"
#include "imagefiles/DestinationWriter.h"
#include "io/ByteFile.h"

namespace miragedots {

// Writes the header, the image ID "Created by MIRAGEDOTS" and the colour map
// of a Targa stereogram: colour-mapped, one byte a pixel, with a 24-bit map
// of 2 (black and white), 16 (random colour) or 256 (custom colour) entries.
// The origin and descriptor are the Targa source's (0 for a BMP source).
// The dual-image style is refused until its background can be read.
// Blended (oversampled) lines are stored as grey (black and white) or true
// colour (the other styles), without colour map.
Status WriteTargaHeader(ByteFile& file, const DestinationFormat& format);

// Writes one line of output values with one call: one byte a pixel, three
// (blue, green, red) for a true-colour dual-image stereogram.
Status WriteTargaLine(ByteFile& file, const DestinationFormat& format, const uint8_t* values);

// The writer of Targa stereograms.
class TargaDestinationWriter : public DestinationWriter {
public:
    explicit TargaDestinationWriter(ByteFile& file) : file_(file) {}
    Status WriteHeader(const DestinationFormat& format) override
    {
        format_ = format;
        return WriteTargaHeader(file_, format_);
    }
    Status WriteLine(const uint8_t* values) override { return WriteTargaLine(file_, format_, values); }
    // The file ends with its last line.
    Status Finish() override { return Status::Ok(); }

private:
    ByteFile& file_;
    DestinationFormat format_;
};

}  // namespace miragedots
