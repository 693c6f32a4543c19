#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {
namespace {

struct HostileCase {
    const char* name;
    int width;
    int height;
    enum { Flat, Noise } fill;
};

class HostilePictures : public ::testing::TestWithParam<HostileCase> {};

// Pictures with no stereogram in them give a map of their size, flat where
// nothing repeats, and never fail.
TEST_P(HostilePictures, GiveAMapOfTheirSize)
{
    const HostileCase& c = GetParam();
    RgbPicture picture{c.width, c.height, {}};
    uint32_t state = 12345;
    for (int i = 0; i < 3 * c.width * c.height; ++i) {
        state = state * 1103515245u + 12345u;
        picture.rgb.push_back(c.fill == HostileCase::Flat ? uint8_t(90) : uint8_t(state >> 24));
    }
    for (const bool withSettings : {false, true}) {
        GenerationSettings settings;
        RevealRequest request;
        if (withSettings) request.settings = &settings;
        Status status;
        RevealSummary summary;
        const LevelPicture revealed = Reveal(picture, request, &summary, &status);
        ASSERT_TRUE(status.ok()) << status.message().text;
        ASSERT_EQ(revealed.width, c.width);
        ASSERT_EQ(revealed.height, c.height);
        if (c.fill == HostileCase::Flat || c.width < 2) {
            EXPECT_TRUE(std::all_of(revealed.levels.begin(), revealed.levels.end(),
                                    [&](uint8_t level) { return level == revealed.levels[0]; }));
        }
        if (c.fill == HostileCase::Noise && c.width >= 64) {
            EXPECT_LT(summary.UnambiguousShare(), 0.05);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NoStereogram, HostilePictures,
                         ::testing::Values(HostileCase{"OnePixel", 1, 1, HostileCase::Flat},
                                           HostileCase{"OneColumn", 1, 50, HostileCase::Noise},
                                           HostileCase{"OneRow", 50, 1, HostileCase::Noise},
                                           HostileCase{"TwoByTwo", 2, 2, HostileCase::Noise},
                                           HostileCase{"Tiny", 5, 3, HostileCase::Noise},
                                           HostileCase{"FlatColour", 200, 40, HostileCase::Flat},
                                           HostileCase{"PureNoise", 200, 40, HostileCase::Noise}),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(HostilePictures, AnEmptyPictureIsRefusedWithAMessage)
{
    Status status;
    const LevelPicture revealed = Reveal(RgbPicture{0, 0, {}}, RevealRequest{}, nullptr, &status);
    EXPECT_EQ(status.kind(), FailureKind::Refused);
    EXPECT_EQ(status.message().text, "The picture has no pixels to reveal a depth from.");
    EXPECT_EQ(revealed.height, 0);
}

}  // namespace
}  // namespace miragedots::testing
