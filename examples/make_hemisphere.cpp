// Writes a smooth depth map: a hemisphere over a far background, as a
// 16-bit grey PNG (brighter = nearer). Its depth changes by less than one
// 8-bit level between most neighbouring pixels, which is where oversampled
// stereograms show what whole-pixel ones cannot.
//
//   make-hemisphere OUTPUT.png [WIDTH HEIGHT]

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "examples/ExampleFile.h"
#include "examples/ExampleUsage.h"
#include "testkit/WideFixtures.h"

int main(int argc, char** argv)
{
    if (const int status = miragedots::examples::UsageStatus(argc, argv, "make-hemisphere OUTPUT.png [WIDTH HEIGHT]"); status >= 0) return status;
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: make-hemisphere OUTPUT.png [WIDTH HEIGHT]\n");
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 480;
    const int height = argc == 4 ? std::atoi(argv[3]) : 320;
    if (width < 1 || height < 1 || width > 8191 || height > 8191) {
        std::fprintf(stderr, "make-hemisphere: WIDTH and HEIGHT must be 1 to 8191\n");
        return 2;
    }
    // A sphere of radius 0.4 of the height, cut at its middle; depth is its
    // height above the background, scaled to the full 16-bit range.
    const double radius = 0.4 * height;
    const auto level = [&](int x, int y, int) {
        const double dx = x + 0.5 - width / 2.0, dy = y + 0.5 - height / 2.0;
        const double r2 = (dx * dx + dy * dy) / (radius * radius);
        return r2 < 1 ? static_cast<int>(std::lround(65535 * std::sqrt(1 - r2))) : 0;
    };
    const auto bytes = miragedots::testing::MakePng(width, height, 16, 0, level).Build();
    return miragedots::examples::WriteExampleFile("make-hemisphere", argv[1], bytes) ? 0 : 1;
}
