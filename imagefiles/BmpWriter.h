#pragma once

#include <cstdint>

#include "engine/Status.h"
#include "imagefiles/DestinationFormat.h"
#include "imagefiles/DestinationWriter.h"
#include "io/ByteFile.h"

namespace miragedots {

// Writes the file header, info header and palette of a BMP stereogram: 1 bit
// per pixel for black and white, 8 bits with 256 palette entries otherwise.
// Blended (oversampled) lines: 8 bits with a 256-grey palette for black and
// white, 24 bits without palette for the other styles.
Status WriteBmpHeader(ByteFile& file, const DestinationFormat& format);

// Packs one line of output values into `rowBytes` and writes it with one
// call. `values` must hold the line's pixels followed by zeroed entries up
// to the end of the row's last group; they become the row's filler.
Status WriteBmpLine(ByteFile& file, const DestinationFormat& format, const uint8_t* values, uint8_t* rowBytes);

// The writer of BMP stereograms. `rowBytes` is room for one stored row.
class BmpDestinationWriter : public DestinationWriter {
public:
    BmpDestinationWriter(ByteFile& file, uint8_t* rowBytes) : file_(file), rowBytes_(rowBytes) {}
    Status WriteHeader(const DestinationFormat& format) override
    {
        format_ = format;
        return WriteBmpHeader(file_, format_);
    }
    Status WriteLine(const uint8_t* values) override { return WriteBmpLine(file_, format_, values, rowBytes_); }
    // The header gave every size already.
    Status Finish() override { return Status::Ok(); }

private:
    ByteFile& file_;
    uint8_t* const rowBytes_;
    DestinationFormat format_;
};

}  // namespace miragedots
