// Writes the picture of docs/reveal-classic.png: a stereogram of a smooth
// hill and ridge made by the test support's classic generator
// (black-and-white dots, each linked to the one its depth's separation to
// its left, the depth read at the link's middle, where the eyes see it),
// the depth revealed from it without its settings, and the true depth,
// side by side.
//
//   make-classic-reveal-picture OUT.png

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "imagefiles/PngWriter.h"
#include "io/PosixFile.h"
#include "testkit/StereogramSets.h"
#include "tests/support/RevealFixtures.h"

namespace {

using namespace miragedots;
using namespace miragedots::testing;

constexpr int kWidth = 360;
constexpr int kHeight = 200;
constexpr int kGap = 8;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    const examples::DepthImage depth = examples::SmoothHill(kWidth, kHeight);
    const examples::RgbImage classic = examples::ClassicLinking(depth, examples::ClassicOptions{});
    const RgbPicture stereogram{classic.width, classic.height, classic.rgb};
    const LevelPicture revealed = Reveal(stereogram, RevealRequest{});

    PngLayout layout;
    layout.width = 3 * kWidth + 2 * kGap;
    layout.height = kHeight;
    layout.trueColor = true;
    PosixFileOpener files;
    const auto out = files.CreateForWriting(argv[1]);
    PngWriter png;
    if (!out || !png.Begin(*out, layout)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> row(3 * static_cast<size_t>(layout.width), 255);
    for (int y = 0; y < kHeight; ++y) {
        const size_t at = static_cast<size_t>(y) * kWidth;
        std::copy_n(&stereogram.rgb[3 * at], 3 * kWidth, row.begin());
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t found = revealed.levels[at + static_cast<size_t>(x)];
            const auto truth = static_cast<uint8_t>(std::lround(255 * depth.depth[at + static_cast<size_t>(x)]));
            std::fill_n(row.begin() + 3 * (kWidth + kGap + x), 3, found);
            std::fill_n(row.begin() + 3 * (2 * kWidth + 2 * kGap + x), 3, truth);
        }
        if (!png.WriteRow(row.data())) return 1;
    }
    return out->Commit() ? 0 : 1;
}
