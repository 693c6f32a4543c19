#pragma once

// A 16-colour picture held as palette indices, written as an uncompressed
// 4-bit BMP with the standard Windows palette. Used to make the example
// depth map and the test pictures.

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/TargaFormat.h"

namespace miragedots::examples {

// The standard 16-colour palette as red, green, blue.
inline constexpr std::array<std::array<uint8_t, 3>, 16> kStandardPalette{{
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},  {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {128, 128, 128}, {192, 192, 192}, {255, 0, 0},  {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// The headers and palette of an uncompressed bottom-up 16-colour BMP of
// this size: 118 bytes, the rows to follow.
inline std::vector<uint8_t> FourBitBmpHeader(int width, int height,
                                             const std::array<std::array<uint8_t, 3>, 16>& palette = kStandardPalette)
{
    const size_t rowBytes = size_t(bmp::SourceRowBytes(width));
    std::vector<uint8_t> header(bmp::kHeadersSize + bmp::kSourcePaletteEntries * bmp::kRgbQuadSize, 0);
    WriteU16(&header[bmp::file_header::bfType], bmp::kBmSignature);
    WriteU32(&header[bmp::file_header::bfSize], uint32_t(header.size() + rowBytes * size_t(height)));
    WriteU32(&header[bmp::file_header::bfOffBits], uint32_t(header.size()));
    uint8_t* info = &header[bmp::kFileHeaderSize];
    WriteU32(info + bmp::info_header::biSize, bmp::kInfoHeaderSize);
    WriteU32(info + bmp::info_header::biWidth, uint32_t(width));
    WriteU32(info + bmp::info_header::biHeight, uint32_t(height));
    WriteU16(info + bmp::info_header::biPlanes, 1);
    WriteU16(info + bmp::info_header::biBitCount, 4);
    for (size_t i = 0; i < palette.size(); ++i) {
        uint8_t* quad = &header[bmp::kHeadersSize + bmp::kRgbQuadSize * i];
        quad[0] = palette[i][2];
        quad[1] = palette[i][1];
        quad[2] = palette[i][0];
    }
    return header;
}

// The header of an uncompressed 8-bit grey Targa of this size, the rows to
// follow (top row first when `topDown`).
inline std::vector<uint8_t> GreyTargaHeader(int width, int height, bool topDown)
{
    std::vector<uint8_t> header(kTargaHeaderSize, 0);
    header[targa::header::imageType] = targa::kGreyImage;
    WriteU16(&header[targa::header::width], uint32_t(width));
    WriteU16(&header[targa::header::height], uint32_t(height));
    header[targa::header::pixelDepth] = 8;
    header[targa::header::imageDescriptor] = topDown ? targa::kTopDown : 0;
    return header;
}

// With the standard palette, index i is depth level i under Maximize Levels
// (black 0, dark red 1, ..., dark grey 7, light grey 8, ..., white 15).
class DepthMapCanvas {
public:
    DepthMapCanvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }

    // (x, y) with y = 0 the top row of the picture.
    void Set(int x, int y, int index)
    {
        if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[size_t(y) * width_ + x] = uint8_t(index);
    }
    int At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

    void FillRect(int x0, int y0, int x1, int y1, int index)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, index);
    }

    void FillCircle(int cx, int cy, int r, int index)
    {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, index);
    }

    // The BMP file: 40-byte info header, 16 palette entries, rows bottom up.
    std::vector<uint8_t> ToBmp(const std::array<std::array<uint8_t, 3>, 16>& palette = kStandardPalette) const
    {
        const int rowBytes = bmp::SourceRowBytes(width_);
        // Made at its whole size, the header copied in: GCC 12 at -O3 takes a
        // resize past the header for an overrun (an -Warray-bounds false positive).
        const std::vector<uint8_t> header = FourBitBmpHeader(width_, height_, palette);
        const size_t offBits = header.size();
        std::vector<uint8_t> file(offBits + size_t(rowBytes) * height_, 0);
        std::copy(header.begin(), header.end(), file.begin());
        for (int row = 0; row < height_; ++row) {
            const int y = height_ - 1 - row;
            uint8_t* out = file.data() + offBits + size_t(row) * rowBytes;
            for (int x = 0; x < width_; ++x) {
                const int shift = (x % 2 == 0) ? 4 : 0;
                out[x / 2] = uint8_t(out[x / 2] | (At(x, y) << shift));
            }
        }
        return file;
    }

    bool Save(const std::string& path) const
    {
        const std::vector<uint8_t> bytes = ToBmp();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return bool(out);
    }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace miragedots::examples
