#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "io/ByteFile.h"
#include "imagefiles/JpegPixelReader.h"
#include "imagefiles/PngPixelReader.h"
#include "imagefiles/PnmPixelReader.h"
#include "imagefiles/WebpPixelReader.h"
#include "reveal/RevealDepth.h"

namespace miragedots {

// The pixels of a stereogram file, row by row from the top, as red, green,
// blue: uncompressed BMP (1, 4, 8, 24 or 32 bits a pixel, either row
// order), Targa (types 1, 2 and 3: colour-mapped, true colour, grey;
// either row order), PNG (every colour type and bit depth) and PGM/PPM
// (P2, P3, P5, P6), JPEG (baseline and progressive, grey and colour,
// turned as its Exif orientation says) and WebP (lossy and lossless; an
// animation's first frame). Any picture of these kinds, ours or another
// program's. Each row is read where it lies, or decoded from the file as
// it streams past, so only one row is held (the whole picture for an
// interlaced PNG, as much of it as the file holds, a turned JPEG or a
// WebP, which libwebp decodes in one piece; libjpeg holds a progressive
// JPEG's coefficients). A file that ends before the rows its header
// claims is refused.
class StereogramFile : public PictureRows {
public:
    // Reads and checks the header; the file must outlive this object.
    Status Open(ByteFile& file);

    int width() const override { return width_; }
    int height() const override { return height_; }
    Status Restart() override;
    Status ReadRow(uint8_t* rgb) override;

private:
    Status OpenStreamed(ByteFile& file, const uint8_t* header, size_t size);
    Status OpenBmp(const uint8_t* header, size_t size);
    Status OpenTarga(const uint8_t* header, size_t size);
    Status ReadPalette(uint64_t offset, int count, int bytesPerEntry);
    Status CheckRowsPresent();
    bool RowsPresent(int rows);

    ByteFile* file_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 0;
    bool topDown_ = false;
    bool bgrOrder_ = true;  // every pixel and palette entry is blue, green, red
    bool grey_ = false;     // Targa type 3: one grey byte a pixel
    bool indexed_ = false;
    uint64_t dataOffset_ = 0;
    size_t stride_ = 0;
    int nextRow_ = 0;
    std::array<std::array<uint8_t, 3>, 256> palette_{};
    std::vector<uint8_t> raw_;
    // Formats decoded as they stream: one of these, or neither.
    std::unique_ptr<PngPixelReader> png_;
    std::unique_ptr<PnmPixelReader> pnm_;
    std::unique_ptr<JpegPixelReader> jpeg_;
    std::unique_ptr<WebpPixelReader> webp_;
};

class PngWriter;

// Writes a revealed depth map as a grey picture: 8-bit PGM (P5), or PNG
// when `png` is set (a palette of 256 greys). One row at a time, from the
// top.
class DepthMapFile {
public:
    DepthMapFile();
    ~DepthMapFile();
    DepthMapFile(const DepthMapFile&) = delete;
    DepthMapFile& operator=(const DepthMapFile&) = delete;

    // The file must outlive this object.
    Status Begin(ByteFile& file, int width, int height, bool png);
    Status WriteRow(const uint8_t* greys);

private:
    ByteFile* file_ = nullptr;
    int width_ = 0;
    std::unique_ptr<PngWriter> png_;
};

}  // namespace miragedots
