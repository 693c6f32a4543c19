#pragma once

#include <cstdint>

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"
#include "imagefiles/SourceReader.h"
#include "io/ByteFile.h"

namespace miragedots {

// Reads the headers and palette of a 16-colour BMP depth map and builds its
// depth table; leaves the file on the first pixel row.
Status ReadBmpHeader(ByteFile& file, const SourceReadOptions& options, SourceImageInfo& info);

// Depth level of each of the 16 palette entries (blue, green, red, reserved).
void BuildDepthTable(const uint8_t* palette, DepthMapping mapping, uint8_t* depthTable);

// Reads the next pixel row into `rawRow` and decodes it into `depthLine`:
// options.depthMargin copies of the first pixel's level, then one level per
// pixel (and per filler nibble of the row's last byte group). A short read
// replaces only the bytes delivered, so `rawRow` must keep the previous row.
Status ReadBmpLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawRow,
                   uint8_t* depthLine);

// The reader of 16-colour BMP depth maps.
class BmpSourceReader : public SourceReader {
public:
    using SourceReader::SourceReader;
    Status ReadLine(uint8_t* depthLine) override
    {
        return ReadBmpLine(file_, info_, options_, lineBytes_, depthLine);
    }
    bool HasGradedDepth() const override { return false; }
    bool SeekToLine(int line) override;

private:
    Status ReadHeader() override { return ReadBmpHeader(file_, options_, info_); }
};

}  // namespace miragedots
