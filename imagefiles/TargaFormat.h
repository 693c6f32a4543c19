#pragma once

#include <cstdint>

#include "imagefiles/SourceImageInfo.h"

// Targa layout, as far as we read and write it. Multi-byte fields are
// little-endian; the header is packed.
//
// TARGAFILEHEADER, 18 bytes at offset 0:
//    0 idLength u8            number of image ID bytes after the header
//    1 colorMapType u8        0 none, 1 a colour map follows the image ID
//    2 imageType u8           1 colour-mapped, 2 true-colour, 3 grey (9..11: RLE)
//    3 colorMapFirstEntry u16 index of the first stored entry (not examined)
//    5 colorMapLength u16     number of stored entries
//    7 colorMapEntrySize u8   bits per entry
//    8 xOrigin u16 | 10 yOrigin u16
//   12 width u16 | 14 height u16
//   16 pixelDepth u8          bits per pixel
//   17 imageDescriptor u8     bits 0-3 attribute bits, bit 4 right-to-left,
//                             bit 5 top-down
// Then the image ID (idLength bytes), the colour map (colorMapLength entries)
// and the lines of pixels in file order, with no filler between lines.
// 16-bit pixels and entries hold A RRRRR GGGGG BBBBB; 24- and 32-bit ones
// blue, green, red (and alpha).
namespace miragedots::targa {

namespace header {
inline constexpr int idLength = 0;
inline constexpr int colorMapType = 1;
inline constexpr int imageType = 2;
inline constexpr int colorMapFirstEntry = 3;
inline constexpr int colorMapLength = 5;
inline constexpr int colorMapEntrySize = 7;
inline constexpr int xOrigin = 8;
inline constexpr int yOrigin = 10;
inline constexpr int width = 12;
inline constexpr int height = 14;
inline constexpr int pixelDepth = 16;
inline constexpr int imageDescriptor = 17;
}  // namespace header

static_assert(header::imageDescriptor + 1 == kTargaHeaderSize);

// Image descriptor bits: pixels stored from right to left, rows from the
// top down.
inline constexpr uint8_t kRightToLeft = 0x10;
inline constexpr uint8_t kTopDown = 0x20;

// The uncompressed image types we read.
inline constexpr uint8_t kColorMappedImage = 1;
inline constexpr uint8_t kTrueColorImage = 2;
inline constexpr uint8_t kGreyImage = 3;

// The uncompressed types this program reads.
inline constexpr bool IsUncompressedType(uint8_t type)
{
    return type == kColorMappedImage || type == kTrueColorImage || type == kGreyImage;
}
// A Targa type at all: those, or their run-length encoded forms (9 to 11).
// What is neither is most likely no Targa file (a text, a JPEG), read as a
// Targa header only because it is none of the other kinds.
inline constexpr bool IsTargaType(uint8_t type) { return IsUncompressedType(type) || (type >= 9 && type <= 11); }

// A colour-mapped source's pixel is one byte, so no more entries can be
// addressed.
inline constexpr int kMaxColorMapEntries = 256;
// The widest colour-map entry we read, 32 bits.
inline constexpr int kMaxColorMapEntryBytes = 4;
// idLength is one byte.
inline constexpr int kMaxImageIdLength = 255;

// Bytes a pixel or colour-map entry occupies: 15 bits take two bytes, like 16.
inline constexpr int BytesForBits(int bits) { return (bits + 7) / 8; }

// The pixel depths the line decoders know: one byte a pixel for colour-mapped
// and grey files, 15, 16, 24 or 32 bits for true colour.
inline constexpr bool IsSupportedEntrySize(uint8_t entrySize)
{
    return entrySize == 15 || entrySize == 16 || entrySize == 24 || entrySize == 32;
}

// A true-colour pixel is stored like a colour-map entry.
inline constexpr bool IsSupportedPixelDepth(uint8_t imageType, uint8_t pixelDepth)
{
    return imageType == kTrueColorImage ? IsSupportedEntrySize(pixelDepth) : pixelDepth == 8;
}

// Whether a source's rows are stored from the top down (a Targa with the
// descriptor's bit 5 set, or a PNG, PGM/PPM or PFM source whose rows come
// from the top, as the header made for it says; never a BMP source).
inline bool IsTopDown(const SourceImageInfo& info)
{
    return info.kind != SourceKind::Bmp && (info.targaHeader[header::imageDescriptor] & kTopDown) != 0;
}

// Written into every Targa stereogram, without a terminating zero.
inline constexpr char kImageId[] = "Created by MIRAGEDOTS";
inline constexpr int kImageIdLength = sizeof(kImageId) - 1;

// Red, green and blue (0..31 each) of a 16-bit pixel or colour-map entry,
// given as its low and high byte; the attribute bit is dropped.
inline Rgb DecodeRgb16(uint8_t lo, uint8_t hi)
{
    return Rgb{static_cast<uint8_t>((hi >> 2) & 31), static_cast<uint8_t>(((lo >> 5) & 7) | ((hi << 3) & 24)),
               static_cast<uint8_t>(lo & 31)};
}

}  // namespace miragedots::targa
