/*
 * Checks how settings become a separation for each of the 256 depth levels. The derived parameters
 * are tested first, then whole tables built from the same settings under three mappings: exact
 * entries at chosen levels, behaviour at extreme depth factors and widths, and the flag that marks
 * a table as usable. A caller has to look at that flag before relying on the entries, as the last
 * sweep does.
 */
#include <gtest/gtest.h>

#include "engine/SeparationTable.h"

namespace miragedots {
namespace {

GenerationSettings SettingsWith(DepthMapping mapping, int patternWidth = 60, int depthFactor = 50, int dpi = 80)
{
    GenerationSettings settings;
    settings.depthMapping = mapping;
    settings.patternWidth = patternWidth;
    settings.depthFactor = depthFactor;
    settings.dotsPerInch = dpi;
    return settings;
}

TEST(SeparationParametersTest, StartUpSettingsRoundAtTheStatedPoints)
{
    const SeparationParameters p = ComputeSeparationParameters(GenerationSettings{});
    // Eye separation is 2.5 times the 80 dots per inch. The depth ratio fits a straight line from
    // 0.95 at factor 1 to 0.05 at factor 100: 0.95 - 49 * 0.9 / 99 at factor 50. The far shift is
    // that ratio times the width of 60.
    EXPECT_EQ(p.eyeSeparation, 200);
    EXPECT_FLOAT_EQ(p.depthRatio, 0.50454545f);
    EXPECT_FLOAT_EQ(p.farShift, 30.272728f);
    EXPECT_FLOAT_EQ(p.qualityK, 436.77521f);
    EXPECT_FLOAT_EQ(p.qualityR, 2.3333333f);
}

TEST(SeparationParametersTest, EyeSeparationTruncatesAndDepthRatioSpansItsRange)
{
    // 81 * 2.5 is 202.5, so rounding to nearest could give 203; the fraction must be dropped.
    EXPECT_EQ(ComputeSeparationParameters(SettingsWith(DepthMapping::MaximizeLevels, 60, 50, 81)).eyeSeparation, 202);
    EXPECT_FLOAT_EQ(ComputeSeparationParameters(SettingsWith(DepthMapping::MaximizeLevels, 60, 1)).depthRatio, 0.95f);
    EXPECT_FLOAT_EQ(ComputeSeparationParameters(SettingsWith(DepthMapping::MaximizeLevels, 60, 100)).depthRatio, 0.05f);
}

struct TableRow {
    DepthMapping mapping;
    std::array<int, 10> entries;  // at the levels below
};

// 48 and 64 lie on either side of the pattern width of 60, where Maximize Levels changes its
// behaviour. The order must match the entries of every row, since both are read with one index.
constexpr std::array<int, 10> kLevels{0, 1, 15, 16, 48, 64, 128, 192, 240, 255};

TEST(SeparationTableTest, StartUpSettingsGiveTheKnownRows)
{
    // Maximize Levels takes the level off the width, 60 - 48 = 12, and gives the full width once
    // the level reaches it, as at 64. Maximize Depth takes off a truncated share of the far shift:
    // at 128, 128 * 30.27 / 255 is 15.2, so 60 - 15 = 45.
    const TableRow rows[] = {
        {DepthMapping::MaximizeLevels, {60, 59, 45, 44, 12, 60, 60, 60, 60, 60}},
        {DepthMapping::MaximizeDepth, {60, 60, 59, 59, 55, 53, 45, 38, 32, 30}},
        // Entry 0 is 59: the single-precision quotient lies just below 60.
        {DepthMapping::MaximizeQuality, {59, 59, 58, 58, 55, 53, 46, 38, 32, 30}},
    };
    for (const TableRow& row : rows) {
        const SeparationTable table = BuildSeparationTable(SettingsWith(row.mapping));
        EXPECT_TRUE(table.inRange);
        for (size_t i = 0; i < kLevels.size(); ++i)
            EXPECT_EQ(table[kLevels[i]], row.entries[i]) << "mapping " << int(row.mapping) << " level " << kLevels[i];
    }
}

TEST(SeparationTableTest, DepthFactor100MakesQualityDeepAndDepthShallow)
{
    // The ratio is 0.05 here, and the two mappings use it in opposite ways. Depth moves by at most
    // 60 * 0.05 = 3, ending at 57, while quality ends at 60 * 0.05 = 3 itself.
    const SeparationTable depth = BuildSeparationTable(SettingsWith(DepthMapping::MaximizeDepth, 60, 100));
    EXPECT_EQ(depth[0], 60);
    EXPECT_EQ(depth[255], 57);
    const SeparationTable quality = BuildSeparationTable(SettingsWith(DepthMapping::MaximizeQuality, 60, 100));
    EXPECT_EQ(quality[0], 60);
    EXPECT_EQ(quality[255], 3);
    EXPECT_TRUE(quality.inRange);
    // Both fall monotonically between their ends.
    for (int d = 1; d < kDepthLevelCount; ++d) {
        EXPECT_LE(depth[d], depth[d - 1]);
        EXPECT_LE(quality[d], quality[d - 1]);
    }
}

TEST(SeparationTableTest, MaximizeLevelsAtSmallAndLargePatternWidths)
{
    const SeparationTable narrow = BuildSeparationTable(SettingsWith(DepthMapping::MaximizeLevels, 10));
    // Level 9 gives 1, the smallest usable separation; level 10 would give 0, so from there on the
    // full width is used.
    for (int d = 0; d < 10; ++d) EXPECT_EQ(narrow[d], 10 - d);
    for (int d = 10; d < kDepthLevelCount; ++d) EXPECT_EQ(narrow[d], 10);

    // 256 is the narrowest width that needs no such fallback: level 255 still gives 1.
    for (int width : {256, 3000}) {
        const SeparationTable wide = BuildSeparationTable(SettingsWith(DepthMapping::MaximizeLevels, width));
        for (int d = 0; d < kDepthLevelCount; ++d) EXPECT_EQ(wide[d], width - d);
    }
}

TEST(SeparationTableTest, SettingsBeyondTheUsableRangeAreFlagged)
{
    struct Case {
        int patternWidth, depthFactor, dpi;
        bool inRange;
    };
    const Case cases[] = {
        {10, 100, 10, false},   // the deepest levels reach 0
        {300, 50, 80, false},   // a pole inside the level range
        {60, 50, 80, true},
        {3000, 1, 4000, true},
        {10, 1, 10, true},
    };
    for (const Case& c : cases) {
        // In the first case the deepest entry is 10 * 0.05 = 0.5, which truncates to 0. In the
        // second the width of 300 exceeds the eye separation of 200.
        const SeparationTable table =
            BuildSeparationTable(SettingsWith(DepthMapping::MaximizeQuality, c.patternWidth, c.depthFactor, c.dpi));
        EXPECT_EQ(table.inRange, c.inRange) << c.patternWidth << " " << c.depthFactor << " " << c.dpi;
    }
}

// Wherever the table is usable, every entry lies in 1..patternWidth, for
// all three mappings over a sweep of the settings' ranges.
TEST(SeparationTableTest, UsableTablesStayWithinOneAndThePatternWidth)
{
    for (DepthMapping mapping :
         {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        for (int width : {10, 11, 59, 60, 61, 255, 256, 1000, 3000}) {
            for (int factor : {1, 25, 50, 99, 100}) {
                for (int dpi : {10, 24, 80, 81, 300, 4000}) {
                    const SeparationTable table = BuildSeparationTable(SettingsWith(mapping, width, factor, dpi));
                    // Maximize Depth stays in range even at its deepest: width 10 with factor 1
                    // shifts by 9.5, truncated to 9, which leaves 1.
                    if (mapping != DepthMapping::MaximizeQuality) {
                        EXPECT_TRUE(table.inRange);
                    }
                    if (!table.inRange) continue;
                    for (int d = 0; d < kDepthLevelCount; ++d) {
                        ASSERT_GE(table[d], 1);
                        ASSERT_LE(table[d], width);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace miragedots
