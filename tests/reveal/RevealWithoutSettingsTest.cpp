#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "engine/SeparationTable.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ClassicStereogram.h"
#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {
namespace {

// The median revealed level of each column over the rows.
std::vector<int> ColumnMedians(const LevelPicture& picture, int firstRow, int lastRow)
{
    std::vector<int> medians;
    for (int x = 0; x < picture.width; ++x) {
        std::vector<int> column;
        for (int y = firstRow; y <= lastRow; ++y) column.push_back(picture.At(x, y));
        std::nth_element(column.begin(), column.begin() + column.size() / 2, column.end());
        medians.push_back(column[column.size() / 2]);
    }
    return medians;
}

// Counts the places where the series steps against the direction by more
// than `tolerance`.
int StepsAgainst(const std::vector<int>& series, int from, int to, int direction, int tolerance = 0)
{
    int against = 0;
    for (int x = from + 1; x < to; ++x) {
        against += (series[static_cast<size_t>(x)] - series[static_cast<size_t>(x - 1)]) * direction < -tolerance;
    }
    return against;
}

// Our own stereograms revealed without their settings: depth pixel x drove
// the pair whose right-hand pixel is x + margin (half the pattern width),
// and the eyes see its depth where the pair's rays meet, at the pair's
// middle, x + margin - s / 2 for its separation s: (patternWidth - s) / 2
// right of x. That is where the reveal puts it.
int MiddleOfPair(int x, int separation, int margin)
{
    return static_cast<int>(std::lround(x + margin - separation / 2.0));
}

TEST(RevealWithoutSettings, RampRisesTowardTheNearSideWhereTheEyesSeeIt)
{
    GenerationSettings settings;  // Maximize Levels, pattern width 60
    const LevelPicture ramp = RampLevels(480, 40, 15);
    RevealSummary summary;
    const LevelPicture revealed = Reveal(OwnStereogram(ramp, settings), RevealRequest{}, &summary);
    ASSERT_EQ(revealed.width, 480);
    const std::vector<int> medians = ColumnMedians(revealed, 0, revealed.height - 1);
    const SeparationTable table = BuildSeparationTable(settings);
    const int margin = DepthMarginOf(settings);
    // No pair's middle lies right of the last right-hand pixel's.
    const int lastMiddle = 479 - table[15] / 2;
    // (The median along the line ends the near plane a few pixels early.)
    EXPECT_EQ(StepsAgainst(medians, 90, lastMiddle - 4, +1), 0);
    EXPECT_GT(medians[static_cast<size_t>(lastMiddle - 10)], medians[100] + 128);
    // Beyond it the line's end is the far plane.
    for (int x = lastMiddle + 2; x < 480; ++x) EXPECT_EQ(medians[static_cast<size_t>(x)], 0) << x;
    // Each change of separation comes back at the middle of the first pair
    // with the new separation, and nowhere else.
    std::vector<int> expected;
    for (int x = 1; x < ramp.width; ++x) {
        const int before = table[ramp.At(x - 1, 0)], after = table[ramp.At(x, 0)];
        const int middle = MiddleOfPair(x, after, margin);
        if (after != before && middle >= 100 && middle < lastMiddle - 10) expected.push_back(middle);
    }
    std::vector<int> found;
    for (int x = 100; x < lastMiddle - 10; ++x)
        if (medians[static_cast<size_t>(x)] != medians[static_cast<size_t>(x - 1)]) found.push_back(x);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], expected[i], 2) << "step " << i;
    // Pixels past the window's reach lie at source levels 1 to 13.
    EXPECT_EQ(summary.largestSeparation, 59);
    EXPECT_EQ(summary.smallestSeparation, 47);
}

TEST(RevealWithoutSettings, SphereRisesToItsTopWhereTheEyesSeeIt)
{
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    const LevelPicture sphere = SphereLevels(400, 120, 255);
    const LevelPicture revealed = Reveal(OwnStereogram(sphere, settings), RevealRequest{});
    const std::vector<int> medians = ColumnMedians(revealed, 55, 65);
    const SeparationTable table = BuildSeparationTable(settings);
    const int margin = DepthMarginOf(settings);
    // The sphere spans columns 146..254 of the depth map; its top, at 200,
    // is seen at the middle of its pair, 15 further right, its flanks at
    // about their own columns (the far plane's pairs have their middles
    // at their depth pixels).
    const int top = MiddleOfPair(200, table[255], margin);
    const int left = MiddleOfPair(146, table[sphere.At(146, 60)], margin);
    const int right = MiddleOfPair(254, table[sphere.At(254, 60)], margin);
    // The top separation spans a few columns either side of the top.
    const int highest = *std::max_element(medians.begin(), medians.end());
    const int firstHighest = static_cast<int>(std::find(medians.begin(), medians.end(), highest) - medians.begin());
    const int lastHighest = static_cast<int>(medians.rend() - std::find(medians.rbegin(), medians.rend(), highest)) - 1;
    EXPECT_NEAR((firstHighest + lastHighest) / 2, top, 3);
    // Monotone within one separation (255 levels over 30 separations) but
    // for at most an isolated column on the far flank.
    EXPECT_EQ(StepsAgainst(medians, left + 4, top - 3, +1, 9), 0);
    EXPECT_LE(StepsAgainst(medians, top + 3, right - 4, -1, 9), 1);
    EXPECT_GT(medians[static_cast<size_t>(top)], medians[static_cast<size_t>(left - 6)] + 128);
    EXPECT_GT(medians[static_cast<size_t>(top)], medians[static_cast<size_t>(right + 6)] + 128);
}

// A disc nearer than the background: it comes back where the eyes see it.
// Left of its left edge the far plane's pairs and the disc's leave a gap of
// (60 - s) / 2 that no pair's middle reaches, and generators differ over
// which surface it shows (ours gives it to the far plane, a generator that
// links each pixel to one partner on its left to the disc), so the edge
// may lie anywhere in it; the disc's pairs' middles end (60 - s) / 2 right
// of its right edge, and the strip beyond, seen by one eye only (fresh
// dots, matching nothing), takes the far plane, which hides behind the
// disc, not the disc's depth.
class DiscInStyle : public ::testing::TestWithParam<OutputStyle> {};

TEST_P(DiscInStyle, EdgesLieWhereTheEyesSeeThem)
{
    GenerationSettings settings;  // Maximize Levels, pattern width 60
    settings.outputStyle = GetParam();
    LevelPicture disc{320, 200, std::vector<uint8_t>(320 * 200, 0)};
    for (int y = 0; y < disc.height; ++y)
        for (int x = 0; x < disc.width; ++x)
            if ((x - 200) * (x - 200) + (y - 100) * (y - 100) < 50 * 50) disc.levels[static_cast<size_t>(y * 320 + x)] = 15;
    const LevelPicture revealed = Reveal(OwnStereogram(disc, settings), RevealRequest{});
    const SeparationTable table = BuildSeparationTable(settings);
    const int shift = MiddleOfPair(0, table[15], DepthMarginOf(settings));
    int rows = 0, leftOnTime = 0, rightOnTime = 0, farBeside = 0, besideCount = 0;
    for (int y = 60; y <= 140; ++y, ++rows) {
        int first = -1, last = -1;  // the disc's columns in the depth map
        for (int x = 0; x < disc.width; ++x) {
            if (disc.At(x, y) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        // The revealed disc: the longest run of near levels on the row.
        int runStart = -1, bestStart = -1, bestEnd = -2;
        for (int x = 0; x <= revealed.width; ++x) {
            const bool near = x < revealed.width && revealed.At(x, y) > 128;
            if (near && runStart < 0) runStart = x;
            if (!near && runStart >= 0) {
                if (x - runStart > bestEnd - bestStart + 1) bestStart = runStart, bestEnd = x - 1;
                runStart = -1;
            }
        }
        leftOnTime += bestStart >= first - 1 && bestStart <= first + shift + 1;
        rightOnTime += std::abs(bestEnd - (last + shift)) <= 5;
        for (int x = last + shift + 3; x < last + shift + 30 && x < revealed.width; ++x, ++besideCount) {
            farBeside += revealed.At(x, y) == 0;
        }
    }
    std::printf("[ figures  ] disc edges on time: left %d, right %d of %d rows; far beside it %d of %d\n", leftOnTime,
                rightOnTime, rows, farBeside, besideCount);
    // Within a pixel of the gap on the left; within 5 pixels on the right,
    // where the search's window (4 pixels either side) reaches from the
    // strip seen by one eye only into the disc and matches the disc's part,
    // but for a few rows where chance matches in the strip step smoothly
    // (71 to 81 of the 81 rows over 9 pictures of each style; before the
    // reveal placed depth at the pairs' middles, none).
    EXPECT_GE(leftOnTime * 10, rows * 9);
    EXPECT_GE(rightOnTime * 10, rows * 8);
    EXPECT_GE(farBeside * 100, besideCount * 85);
}

// Two-colour dots match by chance now and then; dots of many colours
// match nothing at all where one eye only sees them.
INSTANTIATE_TEST_SUITE_P(Styles, DiscInStyle, ::testing::Values(OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds),
                         [](const ::testing::TestParamInfo<OutputStyle>& info) {
                             return std::string(info.param == OutputStyle::BlackWhiteRds ? "BlackWhite" : "RandomColour");
                         });

struct ClassicCase {
    const char* name;
    ClassicDots dots;
    int threshold;
};

class ClassicStereograms : public ::testing::TestWithParam<ClassicCase> {};

// Another program's smooth stereogram, revealed without its settings,
// correlates with its true depth, seen where the eyes see it, past the
// first pattern width.
TEST_P(ClassicStereograms, CorrelateWithTheTrueDepth)
{
    const ClassicCase& c = GetParam();
    const int width = 400;
    const int height = 100;
    const std::vector<double> depth = SmoothDepth(width, height);
    ClassicSettings settings;
    settings.dots = c.dots;
    RevealRequest request;
    request.threshold = c.threshold;
    const LevelPicture revealed = Reveal(ClassicStereogram(depth, width, height, settings), request);
    // This generator links each pixel x to the one its depth's separation s
    // to the left: the eyes see that depth at the pair's middle, x - s / 2.
    std::vector<double> truth;
    std::vector<double> found;
    for (int y = 0; y < height; ++y) {
        for (int x = settings.farWidth; x < width; ++x) {
            const double d = depth[static_cast<size_t>(y * width + x)];
            const double s = settings.farWidth - d * settings.depthRange;
            truth.push_back(d);
            found.push_back(revealed.At(static_cast<int>(std::lround(x - s / 2)), y));
        }
    }
    const double r = Pearson(truth, found);
    std::printf("[ figures  ] classic %-12s Pearson %.3f\n", c.name, r);
    EXPECT_GE(r, 0.95);
}

INSTANTIATE_TEST_SUITE_P(SmoothDepth, ClassicStereograms,
                         ::testing::Values(ClassicCase{"BlackWhite", ClassicDots::BlackWhite, 0},
                                           ClassicCase{"Colour", ClassicDots::Colour, 0},
                                           ClassicCase{"Blended", ClassicDots::Blended, 80}),
                         ByName{});

}  // namespace
}  // namespace miragedots::testing
