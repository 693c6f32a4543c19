// Writes the depth maps of a short moving sequence: a sphere that crosses
// the picture from left to right and back nearer, over a far floor, as
// 16-bit grey PNG files (brighter = nearer), one a frame.
//
//   make-moving-sphere FOLDER [FRAMES [WIDTH HEIGHT [BITS]]]
//
// writes FOLDER/sphere0000.png ... (24 frames of 320 x 200, 16 bits a
// sample, unless the arguments say otherwise: BITS 8 or 16), making FOLDER
// (and the folders above it) when it does not exist. Then
//   miragedots-cli FOLDER/sphere%04d.png moving.gif
// makes the moving stereogram.

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "examples/ExampleFile.h"
#include "examples/ExampleUsage.h"
#include "testkit/WideFixtures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The depth (0 to 1) of frame `frame` of `frames` at (x, y) of a width x
// height picture: a sphere of a quarter of the height across whose centre
// runs once round an ellipse, over a floor at a quarter.
double DepthAt(int frame, int frames, int width, int height, int x, int y)
{
    const double scale = height / 200.0;
    const double turn = 2 * kPi * frame / frames;
    const double cx = width / 2.0 - 90 * scale * std::cos(turn);
    const double cy = height / 2.0 + 30 * scale * std::sin(turn);
    const double radius = 48 * scale;
    const double dx = x - cx;
    const double dy = y - cy;
    const double floor = 0.25;
    const double inside = radius * radius - dx * dx - dy * dy;
    double depth = floor;
    if (inside > 0) depth = std::max(floor, 0.45 + 0.5 * std::sqrt(inside) / radius);
    return depth;
}

}  // namespace

int main(int argc, char** argv)
{
    if (const int status = miragedots::examples::UsageStatus(argc, argv, "make-moving-sphere FOLDER [FRAMES [WIDTH HEIGHT [BITS]]]"); status >= 0) return status;
    if (argc < 2 || argc == 4 || argc > 6) {
        std::fprintf(stderr, "usage: make-moving-sphere FOLDER [FRAMES [WIDTH HEIGHT [BITS]]]\n");
        return 2;
    }
    const int frames = argc >= 3 ? std::atoi(argv[2]) : 24;
    const int width = argc >= 5 ? std::atoi(argv[3]) : 320;
    const int height = argc >= 5 ? std::atoi(argv[4]) : 200;
    const int bits = argc == 6 ? std::atoi(argv[5]) : 16;
    if (frames < 1 || frames > 10000 || width < 2 || width > 8191 || height < 2 || height > 8191 ||
        (bits != 8 && bits != 16)) {
        std::fprintf(stderr, "make-moving-sphere: FRAMES 1 to 10000, WIDTH and HEIGHT 2 to 8191, BITS 8 or 16\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error) {
        std::fprintf(stderr, "make-moving-sphere: cannot make the folder %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    const int maximum = (1 << bits) - 1;
    for (int frame = 0; frame < frames; ++frame) {
        const auto png = miragedots::testing::MakePng(
            width, height, bits, 0, [&](int x, int y, int) {
                return static_cast<int>(std::lround(DepthAt(frame, frames, width, height, x, y) * maximum));
            });
        char name[32];
        std::snprintf(name, sizeof name, "/sphere%04d.png", frame);
        const std::string path = std::string(argv[1]) + name;
        if (!miragedots::examples::WriteExampleFile("make-moving-sphere", path, png.Build())) return 1;
    }
    return 0;
}
