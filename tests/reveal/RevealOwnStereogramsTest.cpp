#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/SeparationTable.h"
#include "reveal/RevealCheck.h"
#include "tests/support/OwnStereogramCases.h"

namespace miragedots::testing {
namespace {

class OwnStereograms : public ::testing::TestWithParam<OwnCase> {};

// Revealed with the settings they were made with, our own stereograms give
// back every level's separation away from the sides and depth edges.
TEST_P(OwnStereograms, ComeBackWithTheirSeparations)
{
    const OwnCase& c = GetParam();
    const GenerationSettings settings = SettingsOf(c);
    const LevelPicture depth = DepthOf(c);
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
    if (c.depth != OwnCase::Depth::Steps) return;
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

INSTANTIATE_TEST_SUITE_P(
    EveryStyleAndMapping, OwnStereograms, ::testing::ValuesIn(EveryStyleAndMapping()),
    [](const ::testing::TestParamInfo<OwnCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace miragedots::testing
