// Writes the depth maps the whole-run benchmark uses:
//   smooth.tga  4096 x 3072 grey Targa, gently rolling depth
//   noisy.tga   4096 x 3072 grey Targa, a new random depth at every pixel
//   tall.tga    4096 x 16384 grey Targa, the smooth depth over more lines
//   shapes.bmp  1024 x 768 16-colour BMP
//   smooth8.png, noisy8.png    the smooth and noisy maps as 8-bit grey PNGs
//   smooth16.png, noisy16.png  the same as 16-bit grey PNGs: each level
//                              times 257 plus finer detail (the smooth
//                              surface's own, random for the noisy map),
//                              so that the maps take the 16-bit path
//
//   make-bench-inputs DIRECTORY

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <spng.h>

#include "testkit/DepthMapCanvas.h"

namespace {

bool WriteGreyTarga(const std::string& path, int width, int height, int (*level)(int x, int y, std::mt19937&))
{
    std::ofstream out(path, std::ios::binary);
    const std::vector<uint8_t> header = miragedots::examples::GreyTargaHeader(width, height, false);
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    std::mt19937 rng(1);
    std::vector<char> line(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) line[static_cast<size_t>(x)] = static_cast<char>(level(x, y, rng));
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    return static_cast<bool>(out);
}

// A sample of a PNG map: `rng` draws what the Targa maps draw, `detail`
// what a 16-bit map adds to them.
using Sample = int (*)(int x, int y, std::mt19937& rng, std::mt19937& detail);

// A grey PNG as today's tools write one: zlib's default level and
// adaptive filters. 16-bit samples are stored big-endian: the rows are
// laid out so and go to the encoder as they are (SPNG_FMT_RAW), since
// SPNG_FMT_PNG would take them for host-endian and swap their bytes on a
// little-endian machine, turning the smooth map into noise.
bool WriteGreyPng(const std::string& path, int width, int height, int bitDepth, Sample sample)
{
    const size_t bytesPerSample = bitDepth == 16 ? 2 : 1;
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerSample;
    std::vector<uint8_t> image(rowBytes * static_cast<size_t>(height));
    std::mt19937 rng(1);     // the 8-bit picture's, as for the Targa maps
    std::mt19937 detail(2);  // the finer detail's
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const int value = sample(x, y, rng, detail);
            if (bitDepth == 8) {
                row[x] = static_cast<uint8_t>(value);
                continue;
            }
            row[2 * x] = static_cast<uint8_t>(value >> 8);
            row[2 * x + 1] = static_cast<uint8_t>(value & 255);
        }
    }
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    if (context == nullptr) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file != nullptr;
    if (ok) {
        spng_set_png_file(context, file);
        spng_ihdr ihdr{};
        ihdr.width = static_cast<uint32_t>(width);
        ihdr.height = static_cast<uint32_t>(height);
        ihdr.bit_depth = static_cast<uint8_t>(bitDepth);
        ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
        ok = spng_set_ihdr(context, &ihdr) == 0 &&
             spng_encode_image(context, image.data(), image.size(), SPNG_FMT_RAW, SPNG_ENCODE_FINALIZE) == 0;
    }
    spng_ctx_free(context);
    if (file != nullptr) ok = std::fclose(file) == 0 && ok;
    return ok;
}

int Smooth(int x, int y, std::mt19937&)
{
    return static_cast<int>(127.5 + 127.5 * std::sin(x / 300.0) * std::cos(y / 250.0));
}

int Noisy(int, int, std::mt19937& rng) { return static_cast<int>(rng() & 255); }

int Smooth8(int x, int y, std::mt19937& rng, std::mt19937&) { return Smooth(x, y, rng); }
int Noisy8(int x, int y, std::mt19937& rng, std::mt19937&) { return Noisy(x, y, rng); }

// The 8-bit map's level v becomes 257 v plus less than 257: for the smooth
// map the surface's own finer steps, for the noisy one a random amount.
int Smooth16(int x, int y, std::mt19937&, std::mt19937&)
{
    return static_cast<int>(257 * (127.5 + 127.5 * std::sin(x / 300.0) * std::cos(y / 250.0)));
}

int Noisy16(int x, int y, std::mt19937& rng, std::mt19937& detail)
{
    return std::min(257 * Noisy(x, y, rng) + static_cast<int>(detail() % 257), 65535);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-bench-inputs DIRECTORY\n");
        return 2;
    }
    const std::string dir = argv[1];
    miragedots::examples::DepthMapCanvas shapes(1024, 768);
    shapes.FillRect(100, 100, 924, 668, 4);
    shapes.FillCircle(400, 384, 200, 9);
    shapes.FillCircle(400, 384, 90, 15);
    shapes.FillRect(650, 200, 850, 600, 12);
    const bool ok = WriteGreyTarga(dir + "/smooth.tga", 4096, 3072, Smooth) &&
                    WriteGreyTarga(dir + "/noisy.tga", 4096, 3072, Noisy) &&
                    WriteGreyTarga(dir + "/tall.tga", 4096, 16384, Smooth) && shapes.Save(dir + "/shapes.bmp") &&
                    WriteGreyPng(dir + "/smooth8.png", 4096, 3072, 8, Smooth8) &&
                    WriteGreyPng(dir + "/noisy8.png", 4096, 3072, 8, Noisy8) &&
                    WriteGreyPng(dir + "/smooth16.png", 4096, 3072, 16, Smooth16) &&
                    WriteGreyPng(dir + "/noisy16.png", 4096, 3072, 16, Noisy16);
    if (!ok) std::fprintf(stderr, "make-bench-inputs: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
