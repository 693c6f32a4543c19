#pragma once

#include <array>
#include <cstdint>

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

// The background picture of a dual-image stereogram, as its header says.
struct BackgroundImageInfo {
    SourceKind kind = SourceKind::Bmp;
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

// Reads and checks the header (and palette or colour map) of a background:
// a BMP of 1, 4, 8 or 24 bits, or an uncompressed Targa of type 1, 2 or 3,
// from 1 x 1 pixels up to the source limits. Recognised by its content.
Status ReadBackgroundHeader(ByteFile& file, BackgroundImageInfo& info);

// Reads row `rowFromTop` (0 is the top of the picture) into `raw` and decodes
// it into `decoded`, OutputBytesPerPixel() bytes a pixel, left to right.
// A row cut short by the end of the file is black where it is missing.
Status ReadBackgroundRow(ByteFile& file, const BackgroundImageInfo& info, int rowFromTop, uint8_t* raw,
                         uint8_t* decoded);

}  // namespace miragedots
