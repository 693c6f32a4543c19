#pragma once

#include <memory>
#include <vector>

#include "imagefiles/RowsAhead.h"
#include "imagefiles/WideSourceReader.h"

struct spng_ctx;

namespace miragedots {
class InterlacedPixels;
class PngInput;
}

namespace miragedots {

// PNG depth maps of every colour type and bit depth, decoded by libspng.
// The depth is the grey value, or the chosen component of a colour or
// palette pixel; alpha is ignored. A non-interlaced file is decoded one row
// at a time; an interlaced one is decoded when opened, since its passes
// spread every row over the whole file: only the chosen sample of each
// pixel is kept (a byte, two at 16 bits), as the passes' rows arrive, so a
// file whose data ends early costs no more than its data. The rows of a
// large non-interlaced file are decoded ahead on a thread of their own
// (RowsAhead) while the caller works with the rows before them, as the
// options' read ahead says.
class PngReader : public WideSourceReader {
public:
    PngReader();
    ~PngReader() override;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    static bool Recognizes(const uint8_t* start, size_t size);

    Status Open(ByteFile& file, const DepthReadOptions& options) override;
    Status ReadRow(uint16_t* levels) override;

    int bitDepth() const { return bitDepth_; }
    int colorType() const { return colorType_; }
    bool interlaced() const { return interlaced_; }

private:
    Status Start();
    Status ReadHeader();
    Status DecodePasses();
    // The raw bytes of the next row of a non-interlaced file, decoded into
    // row_, or taken from the rows decoded ahead.
    bool NextRawRow(const uint8_t*& raw);
    // The chosen sample of every pixel of the next row, into samples_.
    bool NextSamples();
    // Decodes the next row of a non-interlaced file into `raw`.
    bool DecodeRow(uint8_t* raw);
    // Starts decoding ahead where the picture calls for it.
    void StartDecodingAhead();
    // The chosen sample of each of the `width` pixels of a raw row (or of
    // an interlaced pass's scanline).
    void ExtractSamples(const uint8_t* raw, uint16_t* samples, int width) const;
    Status FindRange(uint16_t& low, uint16_t& high);

    std::unique_ptr<PngInput> input_;
    spng_ctx* context_ = nullptr;  // input_'s decoder
    std::vector<uint8_t> row_;
    std::unique_ptr<InterlacedPixels> passes_;  // interlaced files only
    std::vector<uint8_t> gathered_;             // a row of them, 8 bits or fewer
    std::vector<uint16_t> samples_;
    std::vector<uint16_t> levelOf_;  // level of each sample value
    bool samplesAreLevels_ = false;  // every sample value is its own level
    uint16_t paletteChannel_[256] = {};
    size_t rowBytes_ = 0;
    int rowsRead_ = 0;
    int bitDepth_ = 0;
    int colorType_ = 0;
    int samplesPerPixel_ = 1;
    int channel_ = 0;
    bool interlaced_ = false;
    ReadAhead readAhead_ = ReadAhead::WhereItPays;
    // Last, so that its thread stops before the decoder it uses goes.
    std::unique_ptr<RowsAhead> rowsAhead_;
};

}  // namespace miragedots
