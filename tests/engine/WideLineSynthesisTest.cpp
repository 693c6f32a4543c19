/*
 * Checks that 16-bit depth gives the same results as 8-bit depth wherever both can express the
 * level, which is at multiples of 257. Line synthesis and inversion are each run on a byte line
 * and on its widened twin and then compared. Smoothing is checked on levels that have no byte
 * equivalent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/DepthConditioning.h"
#include "engine/LineSynthesizer.h"
#include "engine/SeparationTable.h"
#include "engine/WideSeparationTable.h"

namespace miragedots {
namespace {

// A line of 16-bit levels 257 v makes exactly the line of byte levels v:
// the same values, the same indices, the generator in the same place; for
// every style's drawing and every mapping, over smooth and noisy depth.
TEST(WideLineSynthesisTest, LevelsOf257TimesVMakeTheByteLine)
{
    const int width = 700;
    for (const DepthMapping mapping : {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        for (const OutputStyle style : {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds, OutputStyle::CustomColorRds}) {
            for (const bool noisy : {false, true}) {
                GenerationSettings settings;
                settings.depthMapping = mapping;
                settings.outputStyle = style;
                settings.patternWidth = 90;
                const SeparationTable narrow = BuildSeparationTable(settings);
                const WideSeparationTable wide = BuildWideSeparationTable(settings);
                std::vector<uint8_t> depth(width + 64);
                uint32_t seed = 99;
                for (int x = 0; x < width + 64; ++x) {
                    // Unsigned arithmetic wraps, so the noise is the same on every run; its top
                    // byte becomes the level.
                    seed = seed * 1103515245u + 12345u;
                    // The smooth line holds each level for 40 dots and rises by 23, then drops
                    // when it wraps: 253 at x = 440, but 276 % 256 = 20 at x = 480.
                    depth[size_t(x)] = noisy ? uint8_t(seed >> 24) : uint8_t((x / 40) * 23 % 256);
                }
                std::vector<uint16_t> wideDepth(depth.begin(), depth.end());
                // 255 * 257 is 65535, so the highest byte level lands exactly on the highest
                // 16-bit level.
                for (auto& level : wideDepth) level = static_cast<uint16_t>(level * 257);

                const DotRule rule = DotRule::For(settings, 7, 100);
                LineSynthesizer synthesizer;
                RandomGenerator narrowRandom;
                RandomGenerator wideRandom;
                // Both generators must start from one state, or the drawn values and the final
                // states could not be compared.
                narrowRandom.set_state(4242);
                wideRandom.set_state(4242);
                std::vector<uint8_t> narrowValues(width + 64, 0), wideValues(width + 64, 0);
                std::vector<uint32_t> narrowIndices(width, 0), wideIndices(width, 0);
                const uint32_t narrowCreated = synthesizer.Synthesize(depth.data(), width, narrow, rule, narrowRandom,
                                                                      narrowValues.data(), narrowIndices.data());
                const uint32_t wideCreated = synthesizer.SynthesizeWide(wideDepth.data(), width, wide, rule, wideRandom,
                                                                        wideValues.data(), wideIndices.data());
                EXPECT_EQ(wideCreated, narrowCreated);
                EXPECT_EQ(wideIndices, narrowIndices);
                // The 64 elements past the width are compared too, so both calls must leave the
                // same contents there.
                EXPECT_EQ(wideValues, narrowValues);
                EXPECT_EQ(wideRandom.state(), narrowRandom.state());
            }
        }
    }
}

TEST(WideLineSynthesisTest, InversionOfLevel257VIsTheByteInversionTimes257)
{
    for (const DepthMapping mapping : {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        std::vector<uint8_t> narrow(256);
        std::vector<uint16_t> wide(256);
        for (int v = 0; v < 256; ++v) {
            // Each level sits at its own index, so after the inversion in place the index still
            // tells which level went in.
            narrow[size_t(v)] = uint8_t(v);
            wide[size_t(v)] = uint16_t(257 * v);
        }
        InvertDepthLine(narrow.data(), 256, mapping);
        InvertDepthLine(wide.data(), 256, mapping);
        for (int v = 0; v < 256; ++v) ASSERT_EQ(wide[size_t(v)], 257 * narrow[size_t(v)]) << v;
    }
}

TEST(WideLineSynthesisTest, SmoothingKeepsSixteenBitsBetweenLevels)
{
    std::vector<uint16_t> line{0, 0, 30000, 30000, 30000, 60001};
    // Each expected value is the truncated mean of a level and the next two, with the last level
    // repeated past the end. At index 4 that is (30000 + 60001 + 60001) / 3 = 50000; the sum of
    // 150002 would not fit in 16 bits.
    SmoothDepthLine(line.data(), 6);
    EXPECT_EQ(line, (std::vector<uint16_t>{10000, 20000, 30000, 40000, 50000, 60001}));
}

}  // namespace
}  // namespace miragedots
