#pragma once

#include <memory>

#include "imagefiles/SourceReader.h"
#include "imagefiles/WideSourceReader.h"

namespace miragedots {

// A PNG, PGM/PPM or PFM depth map as the run's source: its own reader
// makes rows of 16-bit levels. A source of at most 8 bits a sample gives
// byte depth lines (level 257 v is v) like any other; a deeper one gives
// 16-bit depth lines through ReadWideLine. The Targa header in Info() is
// made for the source: its size, and its descriptor saying whether the rows
// come from the top.
class DepthImageSourceReader : public SourceReader {
public:
    using SourceReader::SourceReader;

    Status ReadLine(uint8_t* depthLine) override;
    bool HasGradedDepth() const override { return true; }

    // Whether the depth has more than 8 bits and goes through ReadWideLine.
    bool sixteenBit() const { return sixteenBit_; }
    // The next row into a 16-bit depth line, after options.depthMargin
    // copies of its first level.
    Status ReadWideLine(uint16_t* depthLine);

protected:
    Status ReadHeader() override;

private:
    std::unique_ptr<WideSourceReader> reader_;
    std::unique_ptr<uint16_t[]> levels_;
    bool sixteenBit_ = false;
};

}  // namespace miragedots
