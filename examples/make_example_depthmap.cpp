// Writes the example depth map: shapes at several depth levels over a far
// background, in the standard 16 colours (brighter = nearer under the
// default depth mapping).
//
//   make-example-depthmap OUTPUT.bmp

#include <cstdio>

#include "examples/ExampleUsage.h"
#include "testkit/DepthMapCanvas.h"

int main(int argc, char** argv)
{
    if (const int status = miragedots::examples::UsageStatus(argc, argv, "make-example-depthmap OUTPUT.bmp"); status >= 0) return status;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-example-depthmap OUTPUT.bmp\n");
        return 2;
    }
    using miragedots::examples::DepthMapCanvas;
    DepthMapCanvas canvas(480, 320);
    canvas.FillRect(40, 40, 440, 280, 4);     // a raised plate, dark blue (level 4)
    canvas.FillCircle(150, 160, 80, 9);       // a disc on it, red (level 9)
    canvas.FillCircle(150, 160, 35, 15);      // its centre, white (level 15)
    for (int row = 0; row < 150; ++row) {     // a triangle, cyan (level 14)
        const int half = row * 80 / 150;
        canvas.FillRect(330 - half, 85 + row, 330 + half, 86 + row, 14);
    }
    canvas.FillRect(250, 250, 420, 270, 7);   // a low bar, dark grey (level 7)
    if (!canvas.Save(argv[1])) {
        std::fprintf(stderr, "make-example-depthmap: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
