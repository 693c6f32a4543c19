#pragma once

#include <memory>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"

struct spng_ctx;

namespace miragedots {

// The pixel layout of a PNG stereogram: a palette of 2 (1 bit), 16 (4 bits)
// or 256 entries (8 bits), 8-bit red, green, blue, or 8-bit grey.
struct PngLayout {
    int width = 0;
    int height = 0;
    int bitDepth = 8;        // 1, 4 or 8
    bool trueColor = false;  // red, green, blue; otherwise palette indices
    std::vector<Rgb> palette;
    bool grey = false;  // grey levels of bitDepth 8 (or 16: uint16_t in the machine's byte order), no palette
};

// Writes a PNG one row at a time through libspng: Begin writes the
// signature and header chunks, every WriteRow one row from the top, and
// the row after the last ends the file.
class PngWriter {
public:
    PngWriter();
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The file must outlive the writer.
    Status Begin(ByteFile& file, const PngLayout& layout);
    // `values`: one palette index a pixel (its low bitDepth bits are
    // stored), red, green, blue a pixel, or one grey level a pixel (a
    // uint16_t in the machine's byte order at 16 bits, as libspng takes it).
    Status WriteRow(const uint8_t* values);
    // Whether every row has been written and the file ended.
    bool finished() const { return rowsWritten_ == layout_.height; }

private:
    struct Sink;
    void Pack(const uint8_t* values);

    std::unique_ptr<Sink> sink_;
    spng_ctx* context_ = nullptr;
    PngLayout layout_;
    std::vector<uint8_t> row_;
    int rowsWritten_ = 0;
};

}  // namespace miragedots
