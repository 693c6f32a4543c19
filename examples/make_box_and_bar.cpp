// Writes a depth map of a near box and a thin bar over the far plane, as an
// 8-bit grey PNG (brighter = nearer): the edges where a stereogram's dots
// must not tie what one eye cannot see, for comparing runs with and without
// --hidden-surface.
//
//   make-box-and-bar OUTPUT.png

#include <cstdio>

#include "examples/ExampleFile.h"
#include "examples/ExampleUsage.h"
#include "testkit/WideFixtures.h"

int main(int argc, char** argv)
{
    if (const int status = miragedots::examples::UsageStatus(argc, argv, "make-box-and-bar OUTPUT.png"); status >= 0) return status;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-box-and-bar OUTPUT.png\n");
        return 2;
    }
    constexpr int kWidth = 480;
    constexpr int kHeight = 300;
    // The box stands at the near plane, the bar, 6 pixels wide, at 4/5 of it.
    const auto level = [](int x, int y, int) {
        if (x >= 110 && x < 250 && y >= 60 && y < 240) return 255;
        if (x >= 330 && x < 336) return 204;
        return 0;
    };
    const auto bytes = miragedots::testing::MakePng(kWidth, kHeight, 8, 0, level).Build();
    return miragedots::examples::WriteExampleFile("make-box-and-bar", argv[1], bytes) ? 0 : 1;
}
