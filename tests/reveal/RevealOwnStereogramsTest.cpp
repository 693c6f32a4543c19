#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/SeparationTable.h"
#include "reveal/RevealCheck.h"
#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {
namespace {

enum class DepthKind { Steps, Sphere };

struct OwnCase {
    const char* name;
    OutputStyle style;
    DepthMapping mapping;
    ViewingMode viewing;
    DepthKind depth;
    int patternWidth;
    int depthFactor;
};

LevelPicture DepthOf(const OwnCase& c, int width, int height)
{
    const int maximum = DepthMaximumOf(c.mapping);
    if (c.depth == DepthKind::Sphere) return SphereLevels(width, height, maximum);
    if (maximum == 15) return StepLevels(width, height, {3, 15, 8, 1});
    return StepLevels(width, height, {48, 255, 128, 16});
}

class OwnStereograms : public ::testing::TestWithParam<OwnCase> {};

// Revealed with the settings they were made with, our own stereograms give
// back every level's separation away from the sides and depth edges.
TEST_P(OwnStereograms, ComeBackWithTheirSeparations)
{
    const OwnCase& c = GetParam();
    GenerationSettings settings;
    settings.outputStyle = c.style;
    settings.depthMapping = c.mapping;
    settings.viewingMode = c.viewing;
    settings.patternWidth = c.patternWidth;
    settings.depthFactor = c.depthFactor;
    const LevelPicture depth = DepthOf(c, 6 * c.patternWidth, 64);
    const RgbPicture stereogram = OwnStereogram(depth, settings);
    RevealRequest request;
    request.settings = &settings;
    RevealSummary summary;
    const LevelPicture revealed = Reveal(stereogram, request, &summary);
    ASSERT_EQ(revealed.width, depth.width);
    ASSERT_EQ(revealed.height, depth.height);
    RevealCheck check(settings);
    for (int y = 0; y < depth.height; ++y) {
        check.AddRow(&depth.levels[static_cast<size_t>(y * depth.width)],
                     &revealed.levels[static_cast<size_t>(y * revealed.width)], depth.width);
    }
    std::printf("[ figures  ] %-28s %6.2f %% of %lld pixels; unambiguous %5.1f %%\n", c.name, 100 * check.Share(),
                check.counted(), 100 * summary.UnambiguousShare());
    EXPECT_GT(check.counted(), depth.width * depth.height / 10);
    EXPECT_TRUE(check.Passes()) << check.matching() << " of " << check.counted();

    // The map lies where the depth map lay (not shifted by the stereogram's
    // margin): past the first pattern width nearly every pixel of the
    // steps, edges included, has its level's separation.
    if (c.depth != DepthKind::Steps) return;
    const SeparationTable table = BuildSeparationTable(settings);
    const int maximum = DepthMaximumOf(c.mapping);
    auto separationOf = [&](int level) { return table[c.viewing == ViewingMode::Converging ? (~level & maximum) : level]; };
    long long all = 0;
    long long same = 0;
    for (int y = 0; y < depth.height; ++y) {
        for (int x = c.patternWidth; x < depth.width; ++x, ++all) {
            same += separationOf(depth.At(x, y)) == separationOf(revealed.At(x, y));
        }
    }
    EXPECT_GE(double(same) / double(all), 0.9);
}

using enum OutputStyle;
using enum DepthMapping;
constexpr ViewingMode kDiverging = ViewingMode::Diverging;
constexpr ViewingMode kConverging = ViewingMode::Converging;

INSTANTIATE_TEST_SUITE_P(
    EveryStyleAndMapping, OwnStereograms,
    ::testing::Values(
        OwnCase{"BwLevelsSteps", BlackWhiteRds, MaximizeLevels, kDiverging, DepthKind::Steps, 60, 50},
        OwnCase{"BwLevelsSphere", BlackWhiteRds, MaximizeLevels, kDiverging, DepthKind::Sphere, 60, 50},
        OwnCase{"BwDepthSteps", BlackWhiteRds, MaximizeDepth, kDiverging, DepthKind::Steps, 60, 50},
        OwnCase{"BwQualitySphere", BlackWhiteRds, MaximizeQuality, kDiverging, DepthKind::Sphere, 60, 50},
        OwnCase{"BwQualityDeepSteps", BlackWhiteRds, MaximizeQuality, kDiverging, DepthKind::Steps, 80, 90},
        OwnCase{"BwLevelsConverging", BlackWhiteRds, MaximizeLevels, kConverging, DepthKind::Steps, 60, 50},
        OwnCase{"BwDepthConverging", BlackWhiteRds, MaximizeDepth, kConverging, DepthKind::Sphere, 40, 20},
        OwnCase{"RandomColourLevels", RandomColorRds, MaximizeLevels, kDiverging, DepthKind::Steps, 60, 50},
        OwnCase{"RandomColourQuality", RandomColorRds, MaximizeQuality, kDiverging, DepthKind::Sphere, 60, 50},
        OwnCase{"CustomColourLevels", CustomColorRds, MaximizeLevels, kDiverging, DepthKind::Steps, 60, 50},
        OwnCase{"CustomColourDepth", CustomColorRds, MaximizeDepth, kDiverging, DepthKind::Sphere, 100, 50},
        OwnCase{"DualImageLevels", DualImageStereogram, MaximizeLevels, kDiverging, DepthKind::Steps, 60, 50},
        OwnCase{"DualImageQuality", DualImageStereogram, MaximizeQuality, kDiverging, DepthKind::Sphere, 60, 50}),
    [](const ::testing::TestParamInfo<OwnCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace miragedots::testing
