#pragma once

#include <cstdint>

// Windows BMP layout, as far as we read and write it. All fields are
// little-endian and packed.
//
// BITMAPFILEHEADER, 14 bytes at offset 0:
//   0 bfType "BM" | 2 bfSize u32 | 6 bfReserved1 u16 | 8 bfReserved2 u16 | 10 bfOffBits u32
// BITMAPINFOHEADER, 40 bytes at offset 14 (offsets within the record):
//   0 biSize u32 | 4 biWidth i32 | 8 biHeight i32 (positive: bottom row first)
//   12 biPlanes u16 | 14 biBitCount u16 | 16 biCompression u32 | 20 biSizeImage u32
//   24 biXPelsPerMeter | 28 biYPelsPerMeter | 32 biClrUsed | 36 biClrImportant (u32 each)
// Then the palette, RGBQUAD entries of blue, green, red, reserved, and the
// pixel rows, each padded to a multiple of 4 bytes.
namespace miragedots::bmp {

inline constexpr int kFileHeaderSize = 14;
inline constexpr int kInfoHeaderSize = 40;
inline constexpr int kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
inline constexpr int kSourcePaletteEntries = 16;
inline constexpr int kRgbQuadSize = 4;

namespace file_header {
inline constexpr int bfType = 0;
inline constexpr int bfSize = 2;
inline constexpr int bfOffBits = 10;
}  // namespace file_header

namespace info_header {
inline constexpr int biSize = 0;
inline constexpr int biWidth = 4;
inline constexpr int biHeight = 8;
inline constexpr int biPlanes = 12;
inline constexpr int biBitCount = 14;
inline constexpr int biCompression = 16;
inline constexpr int biClrUsed = 32;
}  // namespace info_header

inline constexpr uint16_t kBmSignature = 0x4D42;  // "BM"

// Row lengths in bytes. The destination forms keep their historical
// truncating arithmetic, so an empty row still occupies 4 bytes.
inline constexpr int SourceRowBytes(int width) { return ((width * 4 + 31) / 32) * 4; }
inline constexpr int OneBitRowBytes(int width) { return ((width - 1) / 32 + 1) * 4; }
inline constexpr int EightBitRowBytes(int width) { return ((width - 1) / 4 + 1) * 4; }
inline constexpr int TrueColorRowBytes(int width) { return ((width * 3 + 3) / 4) * 4; }

}  // namespace miragedots::bmp
