#include <gtest/gtest.h>

#include <vector>

#include "engine/DepthConditioning.h"

namespace miragedots {
namespace {

using Line = std::vector<uint8_t>;

Line Smoothed(Line line)
{
    SmoothDepthLine(line.data(), static_cast<int>(line.size()));
    return line;
}

TEST(SmoothDepthLineTest, AveragesEachEntryWithTheTwoToItsRight)
{
    EXPECT_EQ(Smoothed({0, 0, 30, 30, 30, 90}), (Line{10, 20, 30, 50, 70, 90}));
    // Truncated toward zero.
    EXPECT_EQ(Smoothed({1, 1, 0, 0}), (Line{0, 0, 0, 0}));
    EXPECT_EQ(Smoothed({2, 2, 1, 1}), (Line{1, 1, 1, 1}));
    // Every tap reads an unsmoothed entry.
    EXPECT_EQ(Smoothed({255, 0, 0, 255, 0, 0}), (Line{85, 85, 85, 85, 0, 0}));
}

TEST(SmoothDepthLineTest, TapsBeyondTheEndTakeTheLastEntry)
{
    EXPECT_EQ(Smoothed({9, 3, 255}), (Line{89, 171, 255}));
    EXPECT_EQ(Smoothed({0, 255}), (Line{170, 255}));
    EXPECT_EQ(Smoothed({200}), (Line{200}));
}

TEST(SmoothDepthLineTest, LeavesEntriesBeyondTheFilledPartAlone)
{
    Line line = {0, 0, 90, 60, 60};
    SmoothDepthLine(line.data(), 3);
    EXPECT_EQ(line, (Line{30, 60, 90, 60, 60}));
    SmoothDepthLine(line.data(), 0);
    EXPECT_EQ(line, (Line{30, 60, 90, 60, 60}));
}

TEST(InvertDepthLineTest, ReflectsAboutTheMappingsDepthMaximum)
{
    const Line levels = {0, 3, 15, 16, 200, 240, 255};
    const struct {
        DepthMapping mapping;
        Line inverted;
    } cases[] = {
        // Under Maximize Levels only the low four bits count: a Targa level
        // 200 (12 modulo 16) becomes 7.
        {DepthMapping::MaximizeLevels, {15, 12, 0, 15, 7, 15, 0}},
        {DepthMapping::MaximizeQuality, {255, 252, 240, 239, 55, 15, 0}},
        {DepthMapping::MaximizeDepth, {255, 252, 240, 239, 55, 15, 0}},
    };
    for (const auto& c : cases) {
        Line line = levels;
        line.push_back(123);  // beyond the filled part
        InvertDepthLine(line.data(), static_cast<int>(levels.size()), c.mapping);
        Line expected = c.inverted;
        expected.push_back(123);
        EXPECT_EQ(line, expected) << "mapping " << int(c.mapping);
    }
}

TEST(GuideDotSizeTest, IsTenBelow320LinesAndAThirtySecondAbove)
{
    const int heights[][2] = {{0, 10},   {5, 10},   {239, 10}, {319, 10}, {320, 10},
                              {351, 10}, {352, 11}, {480, 15}, {768, 24}};
    for (const auto& [height, size] : heights) EXPECT_EQ(GuideDotSizeOf(height), size) << height;
}

// Positions of the zeroed pixels of one line.
std::vector<int> GuideDotColumns(int width, int patternWidth, int size)
{
    Line values(static_cast<size_t>(width) + 8, 1);
    AddGuideDots(values.data(), width, width / 2, patternWidth, size);
    std::vector<int> zeroed;
    for (int x = 0; x < static_cast<int>(values.size()); ++x)
        if (values[static_cast<size_t>(x)] == 0) zeroed.push_back(x);
    return zeroed;
}

std::vector<int> Columns(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> columns;
    for (const auto& [first, last] : ranges)
        for (int x = first; x <= last; ++x) columns.push_back(x);
    return columns;
}

TEST(AddGuideDotsTest, PlacesTwoSquaresAPatternWidthApart)
{
    // Even pattern width: the right square starts half a pattern right of
    // the middle column, 190, and the left one 60 before it.
    EXPECT_EQ(GuideDotColumns(320, 60, 10), Columns({{130, 139}, {190, 199}}));
    // Odd: 61 / 2 is 30, so still 190, and the left square at 129.
    EXPECT_EQ(GuideDotColumns(320, 61, 10), Columns({{129, 138}, {190, 199}}));
    // An odd line width: halfWidth 160 is truncated.
    EXPECT_EQ(GuideDotColumns(321, 60, 15), Columns({{130, 144}, {190, 204}}));
}

TEST(AddGuideDotsTest, SkipsPixelsOutsideTheLine)
{
    // Width 40: the squares would start at -10 and 50.
    EXPECT_TRUE(GuideDotColumns(40, 60, 10).empty());
    // Width 100, pattern 60: right square at 80..89, left at 20..29.
    EXPECT_EQ(GuideDotColumns(100, 60, 10), Columns({{20, 29}, {80, 89}}));
    // Width 70: the right square 65..74 is cut at 69.
    EXPECT_EQ(GuideDotColumns(70, 60, 10), Columns({{5, 14}, {65, 69}}));
    // Width 50: the left square -5..4 is cut at 0, the right one at 55 lies outside.
    EXPECT_EQ(GuideDotColumns(50, 60, 10), Columns({{0, 4}}));
}

}  // namespace
}  // namespace miragedots
