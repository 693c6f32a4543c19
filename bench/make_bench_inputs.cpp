// Writes the depth maps the whole-run benchmark uses:
//   smooth.tga  4096 x 3072 grey Targa, gently rolling depth
//   noisy.tga   4096 x 3072 grey Targa, a new random depth at every pixel
//   tall.tga    4096 x 16384 grey Targa, the smooth depth over more lines
//   shapes.bmp  1024 x 768 16-colour BMP
//
//   make-bench-inputs DIRECTORY

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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

int Smooth(int x, int y, std::mt19937&)
{
    return static_cast<int>(127.5 + 127.5 * std::sin(x / 300.0) * std::cos(y / 250.0));
}

int Noisy(int, int, std::mt19937& rng) { return static_cast<int>(rng() & 255); }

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
                    WriteGreyTarga(dir + "/tall.tga", 4096, 16384, Smooth) && shapes.Save(dir + "/shapes.bmp");
    if (!ok) std::fprintf(stderr, "make-bench-inputs: cannot write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
