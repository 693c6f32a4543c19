#pragma once

#include <cstdint>

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"
#include "imagefiles/SourceReader.h"
#include "io/ByteFile.h"

namespace miragedots {

// Reads the header, image ID and colour map of a Targa depth map; leaves
// the file on the first line of pixels.
Status ReadTargaHeader(ByteFile& file, SourceImageInfo& info);

// Reads the next line of pixels into `rawLine` and decodes the chosen
// colour component (or the grey value) into `depthLine` after
// options.depthMargin copies of the first pixel's level. A line the file
// ends before keeps, where its bytes are missing, those of the line before;
// `whole` (when given) says whether every byte of it was there.
Status ReadTargaLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawLine,
                     uint8_t* depthLine, bool* whole = nullptr);

// The reader of uncompressed Targa depth maps.
class TargaSourceReader : public SourceReader {
public:
    using SourceReader::SourceReader;
    Status ReadLine(uint8_t* depthLine) override;
    bool HasGradedDepth() const override { return true; }
    bool SeekToLine(int line) override;
    int WholeLines() const override { return firstCutLine_ < 0 ? info_.height : firstCutLine_; }

private:
    Status ReadHeader() override { return ReadTargaHeader(file_, info_); }

    int nextLine_ = 0;       // the stored line ReadLine reads next
    int firstCutLine_ = -1;  // the first stored line found cut short
};

}  // namespace miragedots
