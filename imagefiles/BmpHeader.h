#pragma once

#include <cstdint>

namespace miragedots {

// The fields of a BMP's BITMAPFILEHEADER and BITMAPINFOHEADER that the
// readers look at, named as the format names them. The readers read the two
// records their own way and apply their own rules to the fields.
struct BmpHeader {
    uint16_t bfType = 0;
    uint32_t bfSize = 0;
    uint32_t bfOffBits = 0;
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;  // positive: the bottom row is stored first
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biClrUsed = 0;
};

// Parses the 14 bytes of the file header and the first 40 of the info header.
BmpHeader ParseBmpHeader(const uint8_t* fileHeader, const uint8_t* infoHeader);

}  // namespace miragedots
