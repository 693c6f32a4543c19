#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/PngInput.h"
#include "io/ByteFile.h"

namespace miragedots {

struct BackgroundImageInfo;
class InterlacedPixels;

// A PNG background of any colour type and bit depth, decoded by libspng to
// 8-bit red, green, blue (16-bit samples keep their high byte, smaller ones
// are stretched, palette indices take their colours; alpha is ignored).
// The run asks for rows from the top, wrapping round to the first: a
// non-interlaced file is decoded a row at a time as they are asked for,
// going back to the start of the file for an earlier row. An interlaced
// file spreads every row over the whole file and is decoded whole, its
// colours kept as the passes' rows arrive, so that a file whose data ends
// early costs no more than its data.
class PngBackground {
public:
    explicit PngBackground(ByteFile& file);
    ~PngBackground();
    PngBackground(const PngBackground&) = delete;
    PngBackground& operator=(const PngBackground&) = delete;

    // Reads the header; `info` then describes a true-colour picture stored
    // from the top.
    Status Open(BackgroundImageInfo& info);
    // Row `rowFromTop` as red, green, blue into `rgb` (3 bytes a pixel).
    Status ReadRow(int rowFromTop, uint8_t* rgb);

private:
    // A fresh decoder past the header.
    Status ReadHeader();
    // Readies the decoder past the header to give the first row.
    bool StartRows();
    Status DecodeWhole();

    PngInput input_;
    std::unique_ptr<InterlacedPixels> whole_;  // interlaced files only
    size_t rowBytes_ = 0;
    int width_ = 0;
    int height_ = 0;
    int nextRow_ = 0;  // the row the decoder gives next
    bool interlaced_ = false;
};

}  // namespace miragedots
