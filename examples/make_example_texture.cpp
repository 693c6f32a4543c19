// Writes the example background of dual-image stereograms: a tile of
// pebbles in earth colours, as a 24-bit BMP. The pebbles wrap round the
// tile's edges, so tiled over a picture it shows no seams; their speckles
// give every few pixels a colour of their own, which is what the eyes
// lock on to in a stereogram made of it.
//
//   make-example-texture OUTPUT.bmp

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "examples/ExampleFile.h"
#include "examples/ExampleUsage.h"
#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"

namespace {

constexpr int kSize = 128;
constexpr int kPebbles = 90;

// A fixed sequence of pseudo-random numbers (a 32-bit linear congruential
// generator), so the program writes the same file on every machine.
class Sequence {
public:
    uint32_t Next(uint32_t below)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }

private:
    uint32_t state_ = 2027;
};

using Rgb = std::array<uint8_t, 3>;

constexpr std::array<Rgb, 6> kEarth{{
    {176, 120, 72}, {120, 96, 80}, {208, 176, 128}, {96, 112, 88}, {160, 72, 48}, {224, 208, 176},
}};

// The distance along one axis between two points of a tile that wraps round.
int WrappedDistance(int a, int b)
{
    const int d = a > b ? a - b : b - a;
    return d < kSize - d ? d : kSize - d;
}

std::vector<Rgb> DrawTile()
{
    Sequence random;
    std::vector<Rgb> pixels(kSize * kSize, Rgb{56, 44, 36});
    for (int pebble = 0; pebble < kPebbles; ++pebble) {
        const int cx = int(random.Next(kSize)), cy = int(random.Next(kSize));
        const int radius = 4 + int(random.Next(9));
        const Rgb colour = kEarth[random.Next(kEarth.size())];
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const int dx = WrappedDistance(x, cx), dy = WrappedDistance(y, cy);
                const int r2 = dx * dx + dy * dy;
                if (r2 > radius * radius) continue;
                // Lit from the top left: a little brighter towards it.
                const int shade = 24 * (radius * radius - r2) / (radius * radius) - 12;
                Rgb& pixel = pixels[size_t(y) * kSize + size_t(x)];
                for (int c = 0; c < 3; ++c) pixel[size_t(c)] = uint8_t(std::clamp(colour[size_t(c)] + shade, 0, 255));
            }
    }
    for (Rgb& pixel : pixels) {
        const int speckle = int(random.Next(49)) - 24;
        for (uint8_t& c : pixel) c = uint8_t(std::clamp(c + speckle, 0, 255));
    }
    return pixels;
}

// An uncompressed bottom-up 24-bit BMP of the pixels (rows from the top).
std::vector<uint8_t> ToBmp(const std::vector<Rgb>& pixels)
{
    using namespace miragedots;
    const size_t rowBytes = (size_t(kSize) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> file(bmp::kHeadersSize + rowBytes * kSize, 0);
    WriteU16(&file[bmp::file_header::bfType], bmp::kBmSignature);
    WriteU32(&file[bmp::file_header::bfSize], uint32_t(file.size()));
    WriteU32(&file[bmp::file_header::bfOffBits], bmp::kHeadersSize);
    uint8_t* info = &file[bmp::kFileHeaderSize];
    WriteU32(info + bmp::info_header::biSize, bmp::kInfoHeaderSize);
    WriteU32(info + bmp::info_header::biWidth, kSize);
    WriteU32(info + bmp::info_header::biHeight, kSize);
    WriteU16(info + bmp::info_header::biPlanes, 1);
    WriteU16(info + bmp::info_header::biBitCount, 24);
    for (int row = 0; row < kSize; ++row) {
        uint8_t* out = &file[bmp::kHeadersSize + rowBytes * size_t(row)];
        for (int x = 0; x < kSize; ++x) {
            const Rgb& pixel = pixels[size_t(kSize - 1 - row) * kSize + size_t(x)];
            out[3 * x] = pixel[2];
            out[3 * x + 1] = pixel[1];
            out[3 * x + 2] = pixel[0];
        }
    }
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const int status = miragedots::examples::UsageStatus(argc, argv, "make-example-texture OUTPUT.bmp"); status >= 0) return status;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-example-texture OUTPUT.bmp\n");
        return 2;
    }
    const std::vector<uint8_t> bytes = ToBmp(DrawTile());
    return miragedots::examples::WriteExampleFile("make-example-texture", argv[1], bytes) ? 0 : 1;
}
