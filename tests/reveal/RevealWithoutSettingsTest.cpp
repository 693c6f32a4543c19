#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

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

TEST(RevealWithoutSettings, RampComesOutRisingTowardTheNearSide)
{
    GenerationSettings settings;  // Maximize Levels, pattern width 60
    const LevelPicture ramp = RampLevels(480, 40, 15);
    RevealSummary summary;
    const LevelPicture revealed = Reveal(OwnStereogram(ramp, settings), RevealRequest{}, &summary);
    ASSERT_EQ(revealed.width, 480);
    const std::vector<int> medians = ColumnMedians(revealed, 0, revealed.height - 1);
    // Past the first pattern width (and the margin the depth map lies shifted by).
    EXPECT_EQ(StepsAgainst(medians, 90, 480, +1), 0);
    EXPECT_GT(medians[470], medians[100] + 128);
    // Pixels past the window's reach lie at source levels 1 to 13.
    EXPECT_EQ(summary.largestSeparation, 59);
    EXPECT_EQ(summary.smallestSeparation, 47);
}

TEST(RevealWithoutSettings, SphereRisesToItsCentreAndFallsAgain)
{
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    const LevelPicture sphere = SphereLevels(400, 120, 255);
    const LevelPicture revealed = Reveal(OwnStereogram(sphere, settings), RevealRequest{});
    const std::vector<int> medians = ColumnMedians(revealed, 55, 65);
    // The sphere spans columns 146..254 of the depth map, 30 further right
    // in the stereogram; its top lies at 230.
    // Monotone within one separation (255 levels over 30 separations) but
    // for at most an isolated column on the far flank, where the pattern
    // grows and fresh dots match nothing.
    EXPECT_EQ(StepsAgainst(medians, 176, 230, +1, 9), 0);
    EXPECT_LE(StepsAgainst(medians, 230, 284, -1, 9), 1);
    EXPECT_GT(medians[230], medians[150] + 128);
    EXPECT_GT(medians[230], medians[300] + 128);
}

struct ClassicCase {
    const char* name;
    ClassicDots dots;
    int threshold;
};

class ClassicStereograms : public ::testing::TestWithParam<ClassicCase> {};

// Another program's smooth stereogram, revealed without its settings,
// correlates with its true depth past the first pattern width.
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
    std::vector<double> truth;
    std::vector<double> found;
    for (int y = 0; y < height; ++y) {
        for (int x = settings.farWidth; x < width; ++x) {
            truth.push_back(depth[static_cast<size_t>(y * width + x)]);
            found.push_back(revealed.At(x, y));
        }
    }
    const double r = Pearson(truth, found);
    std::printf("[ figures  ] classic %-12s Pearson %.3f\n", c.name, r);
    EXPECT_GE(r, 0.9);
}

INSTANTIATE_TEST_SUITE_P(SmoothDepth, ClassicStereograms,
                         ::testing::Values(ClassicCase{"BlackWhite", ClassicDots::BlackWhite, 0},
                                           ClassicCase{"Colour", ClassicDots::Colour, 0},
                                           ClassicCase{"Blended", ClassicDots::Blended, 80}),
                         [](const ::testing::TestParamInfo<ClassicCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace miragedots::testing
