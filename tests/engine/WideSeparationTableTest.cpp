#include <gtest/gtest.h>

#include <set>

#include "engine/SeparationTable.h"
#include "engine/WideSeparationTable.h"

namespace miragedots {
namespace {

GenerationSettings Settings(DepthMapping mapping, int patternWidth, int depthFactor, int dotsPerInch)
{
    GenerationSettings settings;
    settings.depthMapping = mapping;
    settings.patternWidth = patternWidth;
    settings.depthFactor = depthFactor;
    settings.dotsPerInch = dotsPerInch;
    return settings;
}

// Level 257 v of the wide table is entry v of the 256-level table, for
// every v, every mapping and settings across their ranges (including ones
// whose Maximize Quality tables go out of range).
TEST(WideSeparationTableTest, MultiplesOf257AreTheByteTablesEntries)
{
    int compared = 0;
    for (const DepthMapping mapping : {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        for (const int width : {10, 11, 60, 255, 256, 700, 3000}) {
            for (const int factor : {1, 37, 50, 100}) {
                for (const int dpi : {10, 80, 81, 300, 4000}) {
                    const GenerationSettings settings = Settings(mapping, width, factor, dpi);
                    const SeparationTable narrow = BuildSeparationTable(settings);
                    const WideSeparationTable wide = BuildWideSeparationTable(settings);
                    for (int v = 0; v < 256; ++v) {
                        ASSERT_EQ(wide[257 * v], narrow[v]) << "level " << v << " width " << width << " factor "
                                                            << factor << " dpi " << dpi;
                        ++compared;
                    }
                    if (narrow.inRange) {
                        EXPECT_TRUE(wide.inRange) << width << " " << factor << " " << dpi;
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 3 * 7 * 4 * 5 * 256);
}

// The start-up settings' wide table, by the formula written out here with
// its single-precision roundings: between two byte levels the separation
// follows the real depth.
TEST(WideSeparationTableTest, LevelsBetweenFollowTheRealDepth)
{
    const GenerationSettings settings = Settings(DepthMapping::MaximizeDepth, 60, 50, 80);
    const WideSeparationTable wide = BuildWideSeparationTable(settings);
    const float p = 30.272728f;  // P of the start-up settings
    for (int level = 0; level < 65536; level += 97) {
        const double d = level / 257.0;
        const int expected = 60 - static_cast<int>(static_cast<float>(d * static_cast<double>(p) / 255.0));
        ASSERT_EQ(wide[level], expected) << level;
    }
}

// A 16-bit ramp reaches separations an 8-bit copy cannot wherever the
// pattern spans more than 256 separations.
TEST(WideSeparationTableTest, SixteenBitsReachMoreSeparationsThanEight)
{
    // The depth factor that makes each mapping deepest: separations from
    // 3000 down to a few hundred.
    for (const auto& [mapping, factor] : {std::pair{DepthMapping::MaximizeQuality, 100}, std::pair{DepthMapping::MaximizeDepth, 1}}) {
        const GenerationSettings settings = Settings(mapping, 3000, factor, 4000);
        const WideSeparationTable wide = BuildWideSeparationTable(settings);
        ASSERT_TRUE(wide.inRange);
        std::set<int> wideSeparations(wide.entries.begin(), wide.entries.end());
        std::set<int> narrowSeparations;
        for (int v = 0; v < 256; ++v) narrowSeparations.insert(wide[257 * v]);
        EXPECT_LE(narrowSeparations.size(), 256u);
        EXPECT_GT(wideSeparations.size(), 1000u) << static_cast<int>(mapping);
        EXPECT_GT(wideSeparations.size(), 2 * narrowSeparations.size());
    }
}

TEST(WideSeparationTableTest, MaximizeLevelsStaysWithinThePatternBetweenWholeLevels)
{
    const WideSeparationTable wide = BuildWideSeparationTable(Settings(DepthMapping::MaximizeLevels, 10, 50, 80));
    EXPECT_TRUE(wide.inRange);
    EXPECT_EQ(wide[257 * 9 + 200], 1);   // between 9 and 10: the separation of 9
    EXPECT_EQ(wide[257 * 10 - 1], 1);
    EXPECT_EQ(wide[257 * 10], 10);
    EXPECT_EQ(wide[257 * 3 + 1], 7);
}

}  // namespace
}  // namespace miragedots
