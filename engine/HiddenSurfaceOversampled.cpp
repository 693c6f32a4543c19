/*
 * Makes a hidden-surface line at N times the width and averages it back down. The depth is
 * interpolated to virtual pixels and linked by the synthesizer, then dots are laid from right to
 * left and every N virtual pixels are blended into one output pixel. The buffers are members
 * refilled on each call, so one object can make only one line at a time.
 */
#include "HiddenSurfaceOversampled.h"

namespace miragedots {

uint32_t HiddenSurfaceOversampler::Synthesize(const uint16_t* depth, int width, int factor,
                                              const HiddenSurfaceGeometry& geometry, const DotRule& rule,
                                              const OversampleColors& colors, RandomGenerator& random, uint8_t* out)
{
    const int n = factor;
    const int virtualWidth = width * n;
    levels_.resize(static_cast<size_t>(virtualWidth));
    // The N virtual pixels of output pixel x lie at x + (2j + 1 - N) / 2N:
    // the first half between x - 1 and x, the rest between x and x + 1.
    for (int x = 0; x < width; ++x) {
        const int before = depth[x > 0 ? x - 1 : 0];
        const int here = depth[x];
        const int after = depth[x + 1 < width ? x + 1 : x];
        for (int j = 0; j < n; ++j) {
            // The offset from this pixel's centre in units of 1 / 2N, so the two weights below add
            // up to 2N. With N = 4, before = 10 and here = 20, j = 0 gives t = -3, sum 3 x 10 + 5
            // x 20 = 130 and level 134 / 8 = 16.
            const int t = 2 * j + 1 - n;
            const int sum = t < 0 ? before * -t + here * (2 * n + t) : here * (2 * n - t) + after * t;
            levels_[static_cast<size_t>(x * n + j)] = static_cast<uint16_t>((sum + n) / (2 * n));
        }
    }
    // The count of free pixels is not used: a dot may cover several of them, so the draws can be
    // fewer.
    synthesizer_.Link(levels_.data(), virtualWidth, geometry);
    const int32_t* same = synthesizer_.same().data();

    // Dots from the right.
    dots_.resize(static_cast<size_t>(virtualWidth));
    colors_.clear();
    const bool trueColor = rule.style == OutputStyle::DualImageStereogram && rule.background.bytesPerPixel == 3;
    uint32_t state = random.state();
    int run = 0;  // virtual pixels the dot to the right covers, while it is free
    WithDrawnValues(rule, [&](const auto& valueOf) {
        for (int v = virtualWidth - 1; v >= 0; --v) {
            if (same[v] != v) {
                dots_[static_cast<size_t>(v)] = dots_[static_cast<size_t>(same[v])];
                // A tie ends the dot, so the next free pixel starts a new one even if fewer than N
                // were covered.
                run = 0;
                continue;
            }
            if (run > 0 && run < n) {
                dots_[static_cast<size_t>(v)] = dots_[static_cast<size_t>(v + 1)];
                ++run;
                continue;
            }
            // Stepped for background dots too, which keeps the returned dot count equal to the
            // generator's steps.
            state = RandomGenerator::Step(state);
            uint32_t color = 0;
            if (rule.style == OutputStyle::DualImageStereogram) {
                const int column = (v / n) % rule.background.width;
                const uint8_t* p = rule.background.pixels + static_cast<size_t>(column) * (trueColor ? 3u : 1u);
                color = trueColor ? uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16)
                                  : colors.packed[p[0]];
            } else {
                color = colors.packed[valueOf(RandomGenerator::ResultOf(state)) & 255u];
            }
            dots_[static_cast<size_t>(v)] = static_cast<uint32_t>(colors_.size());
            colors_.push_back(color);
            run = 1;
        }
        return 0u;
    });
    random.set_state(state);

    const bool grey = colors.grey;
    // With N = 4 the largest channel sum, 1020, gives 1022 / 4 = 255, so rounding up still fits a
    // byte.
    const uint32_t half = static_cast<uint32_t>(n / 2);
    for (int x = 0; x < width; ++x) {
        uint32_t blue = 0, green = 0, red = 0;
        for (int j = 0; j < n; ++j) {
            const uint32_t color = colors_[dots_[static_cast<size_t>(x * n + j)]];
            blue += color & 255u;
            green += (color >> 8) & 255u;
            red += (color >> 16) & 255u;
        }
        if (grey) {
            out[x] = static_cast<uint8_t>((blue + half) / static_cast<uint32_t>(n));
        } else {
            out[3 * x + 0] = static_cast<uint8_t>((blue + half) / static_cast<uint32_t>(n));
            out[3 * x + 1] = static_cast<uint8_t>((green + half) / static_cast<uint32_t>(n));
            out[3 * x + 2] = static_cast<uint8_t>((red + half) / static_cast<uint32_t>(n));
        }
    }
    return static_cast<uint32_t>(colors_.size());
}

}  // namespace miragedots
