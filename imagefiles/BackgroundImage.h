#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"

namespace miragedots {

// What a background pixel is, and so what the dual-image stereogram stores.
enum class BackgroundPixels {
    Indexed,    // a palette index (BMP of 1, 4 or 8 bits, Targa type 1)
    TrueColor,  // blue, green, red (BMP of 24 bits, Targa type 2)
    Grey,       // a grey level (Targa type 3)
};

class PngBackground;

// The background picture of a dual-image stereogram, as its header says.
struct BackgroundImageInfo {
    SourceKind kind = SourceKind::Bmp;  // Bmp, Targa or Png
    BackgroundPixels pixels = BackgroundPixels::Indexed;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;     // as stored in the file
    bool topDown = false;     // the first stored row is the top of the picture
    bool rightToLeft = false; // Targa: pixels stored from the right
    uint64_t pixelOffset = 0; // file offset of the first stored row
    int rowBytes = 0;         // stored row length, with any padding
    // Indexed pictures: the colours of the pixel values 0 .. paletteEntries-1.
    int paletteEntries = 0;
    std::array<Rgb, 256> palette{};

    // Bytes a pixel takes in a stereogram line: 3 for true colour, else 1.
    int OutputBytesPerPixel() const { return pixels == BackgroundPixels::TrueColor ? 3 : 1; }
};

// Room for the raw bytes of the longest background row (32 bits a pixel).
inline constexpr int kBackgroundRowBytes = 4 * kMaxSourceWidth + 4;

// The background of a dual-image stereogram: a BMP of 1, 4, 8 or 24 bits,
// an uncompressed Targa of type 1, 2 or 3, or a PNG of any kind, from
// 1 x 1 pixels up to the source limits, recognised by its content.
class BackgroundImage {
public:
    BackgroundImage();
    ~BackgroundImage();
    BackgroundImage(const BackgroundImage&) = delete;
    BackgroundImage& operator=(const BackgroundImage&) = delete;

    // Reads and checks the header (and palette or colour map).
    Status Open(ByteFile& file);
    const BackgroundImageInfo& info() const { return info_; }

    // Reads row `rowFromTop` (0 is the top of the picture) and decodes it
    // into `decoded`, OutputBytesPerPixel() bytes a pixel, left to right;
    // `raw` (kBackgroundRowBytes long) holds the stored bytes on the way.
    // BMP and Targa rows may come in any order; PNG rows are decoded as
    // they come, best from the top down.
    Status ReadRow(int rowFromTop, uint8_t* raw, uint8_t* decoded);

private:
    ByteFile* file_ = nullptr;
    BackgroundImageInfo info_;
    std::unique_ptr<PngBackground> png_;
};

}  // namespace miragedots
