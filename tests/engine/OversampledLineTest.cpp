#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/OversampledLine.h"

namespace miragedots {
namespace {

// Depth lines of 16-bit levels: a smooth slope up and down, a sphere-like
// bump, and steps with noise.
std::vector<uint16_t> SmoothLine(int width, int seed)
{
    std::vector<uint16_t> depth(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        depth[size_t(x)] = static_cast<uint16_t>(32767.5 + 32767.5 * std::sin((x + 13 * seed) / 97.0));
    return depth;
}

std::vector<uint16_t> RoughLine(int width, int seed)
{
    std::vector<uint16_t> depth(static_cast<size_t>(width));
    uint32_t state = 77u + static_cast<uint32_t>(seed);
    for (int x = 0; x < width; ++x) {
        state = state * 1103515245u + 12345u;
        const int step = (x / 37) % 4 * 16000;
        depth[size_t(x)] = static_cast<uint16_t>(step + (x % 11 == 0 ? (state >> 20) : 0));
    }
    return depth;
}

// Whether each virtual pixel repeats the one a separation to its left, by
// the ordinary line's rule: unless fresh entries are pending.
std::vector<bool> LinkedPixels(const int16_t* separations, int virtualWidth, int startLength)
{
    std::vector<bool> linked(static_cast<size_t>(virtualWidth));
    int length = startLength;
    int pending = startLength;
    for (int v = 0; v < virtualWidth; ++v) {
        const int s = separations[v];
        if (s < length) pending -= std::min(length - s, pending);
        if (s > length) pending += s - length;
        length = s;
        linked[size_t(v)] = pending == 0;
        if (pending > 0) --pending;
    }
    return linked;
}

TEST(OversampledLineTest, EveryVirtualLinkHolds)
{
    const int width = 900;
    for (const int factor : kOversampleFactors) {
        for (const DepthMapping mapping : {DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth, DepthMapping::MaximizeLevels}) {
            for (const bool rough : {false, true}) {
                GenerationSettings settings;
                settings.depthMapping = mapping;
                settings.patternWidth = 120;
                const OversampleTable table = BuildOversampleTable(settings, factor);
                ASSERT_TRUE(table.inRange);
                const std::vector<uint16_t> depth = rough ? RoughLine(width, factor) : SmoothLine(width, factor);
                const DotRule rule = DotRule::For(settings, 3, 10);
                OversampledSynthesizer synthesizer;
                RandomGenerator random;
                random.SeedRandom(11);
                std::vector<uint8_t> out(width);
                synthesizer.Synthesize(depth.data(), width, table, rule, OversampleColors::BlackWhite(), random,
                                       out.data());
                ASSERT_EQ(synthesizer.virtualWidth(), factor * width);
                const int16_t* s = synthesizer.virtualSeparations();
                const uint32_t* values = synthesizer.virtualValues();
                const std::vector<bool> linked = LinkedPixels(s, factor * width, s[0]);
                int links = 0;
                for (int v = 0; v < factor * width; ++v) {
                    if (!linked[size_t(v)]) continue;
                    ++links;
                    ASSERT_EQ(values[v], values[v - s[v]]) << "factor " << factor << " pixel " << v;
                }
                EXPECT_GT(links, rough ? 0 : factor * width / 2);
            }
        }
    }
}

}  // namespace
}  // namespace miragedots
