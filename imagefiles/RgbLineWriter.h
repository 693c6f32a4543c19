#pragma once

#include <cstdint>

#include "imagefiles/DestinationWriter.h"
#include "imagefiles/PngWriter.h"

namespace miragedots {

// A destination in memory: each line the run gives becomes red, green,
// blue bytes a pixel, the colours the stereogram file shows (its palette,
// its grey levels, or the background's colours), at the place the caller
// names before each line. Nothing is written anywhere else.
class RgbLineWriter : public DestinationWriter {
public:
    Status WriteHeader(const DestinationFormat& format) override;
    Status WriteLine(const uint8_t* values) override;
    Status Finish() override { return Status::Ok(); }

    // Where the next line goes: 3 bytes a pixel for its first `columns`
    // pixels (0: all). Null: the line is dropped.
    void SetTarget(uint8_t* rgb, int columns = 0)
    {
        target_ = rgb;
        columns_ = columns;
    }

private:
    DestinationFormat format_;
    PngLayout layout_;
    uint8_t* target_ = nullptr;
    int columns_ = 0;
};

}  // namespace miragedots
