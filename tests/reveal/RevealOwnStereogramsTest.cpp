#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/SeparationTable.h"
#include "reveal/RevealCheck.h"
#include "tests/support/CaseNames.h"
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

    // Counted here too, without the measure above: the pixels a pattern
    // width clear of the sides and of every change of source level in their
    // row (a stricter region than the measure's), whose revealed level has
    // exactly its source level's separation.
    const SeparationTable table = BuildSeparationTable(settings);
    const int maximum = DepthMaximumOf(c.mapping);
    auto separationOf = [&](int level) { return table[c.viewing == ViewingMode::Converging ? (~level & maximum) : level]; };
    const int reach = c.patternWidth;
    long long counted = 0;
    long long exact = 0;
    for (int y = 0; y < depth.height; ++y) {
        std::vector<int> changes;  // x where the level differs from x - 1
        for (int x = 1; x < depth.width; ++x)
            if (depth.At(x, y) != depth.At(x - 1, y)) changes.push_back(x);
        for (int x = reach; x < depth.width - reach; ++x) {
            const bool nearChange = std::any_of(changes.begin(), changes.end(), [&](int change) {
                return x >= change - reach && x < change + reach;
            });
            if (nearChange) continue;
            ++counted;
            exact += separationOf(depth.At(x, y)) == separationOf(revealed.At(x, y));
        }
    }
    std::printf("[ figures  ] %-28s exact %6.2f %% of %lld\n", c.name, 100.0 * double(exact) / double(counted), counted);
    EXPECT_GT(counted, 0);
    EXPECT_GE(exact * 100, counted * 99) << exact << " of " << counted;

    // The map lies where the depth map lay (not shifted by the stereogram's
    // margin): past the first pattern width nearly every pixel of the
    // steps, edges included, has its level's separation.
    if (c.depth != OwnCase::Depth::Steps) return;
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
    ByName{});

}  // namespace
}  // namespace miragedots::testing
