// Writes the depth maps of a short moving sequence: a sphere that crosses
// the picture from left to right and back nearer, over a far floor, as
// 16-bit grey PNG files (brighter = nearer), one a frame.
//
//   make-moving-sphere FOLDER [FRAMES]
//
// writes FOLDER/sphere0000.png ... (24 frames unless FRAMES says). Then
//   miragedots-cli FOLDER/sphere%04d.png moving.gif
// makes the moving stereogram.

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "testkit/WideFixtures.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr double kPi = 3.14159265358979323846;

// The depth of frame `frame` of `frames` at (x, y): a sphere of radius 48
// whose centre runs once round an ellipse, over a floor at a quarter.
int DepthAt(int frame, int frames, int x, int y)
{
    const double turn = 2 * kPi * frame / frames;
    const double cx = kWidth / 2.0 - 90 * std::cos(turn);
    const double cy = kHeight / 2.0 + 30 * std::sin(turn);
    const double radius = 48;
    const double dx = x - cx;
    const double dy = y - cy;
    const double floor = 0.25;
    const double inside = radius * radius - dx * dx - dy * dy;
    double depth = floor;
    if (inside > 0) depth = std::max(floor, 0.45 + 0.5 * std::sqrt(inside) / radius);
    return static_cast<int>(std::lround(depth * 65535));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make-moving-sphere FOLDER [FRAMES]\n");
        return 2;
    }
    const int frames = argc == 3 ? std::atoi(argv[2]) : 24;
    if (frames < 1 || frames > 10000) {
        std::fprintf(stderr, "make-moving-sphere: FRAMES must be 1 to 10000\n");
        return 2;
    }
    for (int frame = 0; frame < frames; ++frame) {
        const auto png = miragedots::testing::MakePng(
            kWidth, kHeight, 16, 0, [&](int x, int y, int) { return DepthAt(frame, frames, x, y); });
        char name[32];
        std::snprintf(name, sizeof name, "/sphere%04d.png", frame);
        const std::string path = std::string(argv[1]) + name;
        const auto bytes = png.Build();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make-moving-sphere: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
