// Writes a large depth map for the memory benchmark (scripts/bench-large),
// one row at a time, so the generator itself stays small:
//
//   make-large-source bmp|tga WIDTH HEIGHT PATH
//
// bmp: a 16-colour BMP with the standard palette; tga: an 8-bit grey Targa.
// The picture is a set of rings whose depth changes across the whole
// height, so every row differs.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imagefiles/BmpFormat.h"
#include "testkit/DepthMapCanvas.h"

namespace {

// Depth 0..255 at (x, y), y from the top.
int DepthAt(int x, int y, int width, int height)
{
    const int64_t dx = x - width / 2;
    const int64_t dy = (y - height / 2) / 4;
    const int64_t ring = (dx * dx + dy * dy) / 4096;
    return static_cast<int>((ring * 16 + int64_t{y} * 256 / height) % 256);
}

bool WriteBmp(std::FILE* out, int width, int height)
{
    const size_t rowBytes = static_cast<size_t>(miragedots::bmp::SourceRowBytes(width));
    const std::vector<uint8_t> header = miragedots::examples::FourBitBmpHeader(width, height);
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;
    std::vector<uint8_t> row(rowBytes);
    for (int stored = 0; stored < height; ++stored) {
        const int y = height - 1 - stored;  // bottom row first
        std::fill(row.begin(), row.end(), uint8_t{0});
        for (int x = 0; x < width; ++x)
            row[x / 2] = static_cast<uint8_t>(row[x / 2] | ((DepthAt(x, y, width, height) / 16) << (x % 2 ? 0 : 4)));
        if (std::fwrite(row.data(), 1, row.size(), out) != row.size()) return false;
    }
    return true;
}

bool WriteTarga(std::FILE* out, int width, int height)
{
    const std::vector<uint8_t> header = miragedots::examples::GreyTargaHeader(width, height, true);
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;
    std::vector<uint8_t> line(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) line[static_cast<size_t>(x)] = static_cast<uint8_t>(DepthAt(x, y, width, height));
        if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s bmp|tga WIDTH HEIGHT PATH\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    if ((kind != "bmp" && kind != "tga") || width < 1 || width > 65535 || height < 1 || height > 65535) {
        std::fprintf(stderr, "%s: bad arguments\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[4], "wb");
    if (out == nullptr) {
        std::perror(argv[4]);
        return 1;
    }
    const bool written = kind == "bmp" ? WriteBmp(out, width, height) : WriteTarga(out, width, height);
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[4]);
        return 1;
    }
    return 0;
}
