/*
 * Makes test stereograms from a depth map, and a smooth depth map to feed them. Each row is built
 * in a buffer of sub-pixels, kFine to a pixel for blended dots and otherwise one, then averaged
 * into the picture. Rows share nothing but the random generator.
 */
#include "tests/support/ClassicStereogram.h"

#include <cmath>
#include <random>

namespace miragedots::testing {

namespace {

constexpr int kFine = 4;  // sub-pixels of the blended kind

}  // namespace

RgbPicture ClassicStereogram(const std::vector<double>& depth, int width, int height, const ClassicSettings& settings)
{
    RgbPicture picture{width, height, std::vector<uint8_t>(3 * static_cast<size_t>(width) * static_cast<size_t>(height))};
    std::mt19937 random(settings.seed);
    std::uniform_int_distribution<int> byte(0, 255);
    const bool blended = settings.dots == ClassicDots::Blended;
    const int scale = blended ? kFine : 1;
    const int fineWidth = width * scale;
    std::vector<uint8_t> fine(3 * static_cast<size_t>(fineWidth));
    for (int y = 0; y < height; ++y) {
        for (int u = 0; u < fineWidth; ++u) {
            const double d = depth[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(u / scale)];
            // With farWidth 80 and depthRange 24, depth 0.5 gives 68 pixels, or 272 sub-pixels
            // when blended.
            const int s = static_cast<int>(std::lround(scale * (settings.farWidth - d * settings.depthRange)));
            uint8_t* pixel = &fine[3 * static_cast<size_t>(u)];
            // Copying works left to right because u - s is already made; this needs s to be
            // positive, so depthRange must stay below farWidth.
            if (u >= s) {
                for (int c = 0; c < 3; ++c) pixel[c] = fine[3 * static_cast<size_t>(u - s) + static_cast<size_t>(c)];
            } else if (settings.dots == ClassicDots::Colour) {
                for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(byte(random));
            } else if (blended && u % 2 == 1) {
                // Blended dots are two sub-pixels wide, so their edges fall
                // inside pixels.
                for (int c = 0; c < 3; ++c) pixel[c] = pixel[c - 3];
            } else {
                pixel[0] = pixel[1] = pixel[2] = (random() & 1) != 0 ? 255 : 0;
            }
        }
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                // Sub-pixels 255, 255, 0, 0 average to 127; with scale 1 the value passes
                // unchanged.
                for (int k = 0; k < scale; ++k) sum += fine[3 * static_cast<size_t>(x * scale + k) + static_cast<size_t>(c)];
                picture.rgb[3 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) +
                            static_cast<size_t>(c)] = static_cast<uint8_t>(sum / scale);
            }
        }
    }
    return picture;
}

std::vector<double> SmoothDepth(int width, int height)
{
    std::vector<double> depth;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double hx = (x - 0.6 * width) / (0.2 * width);
            const double hy = (y - 0.5 * height) / (0.35 * height);
            const double hill = std::exp(-(hx * hx + hy * hy));
            const double ridge = 0.5 * std::exp(-std::pow((x - 0.3 * width) / (0.08 * width), 2));
            // At the hill's centre the hill alone is 1 and the ridge still adds a trace, so the
            // sum is capped.
            depth.push_back(std::min(1.0, hill + ridge));
        }
    }
    return depth;
}

}  // namespace miragedots::testing
