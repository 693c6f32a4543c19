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

// The picture's rows, failing at row `failAt` of every pass (a reveal that
// went on would find the next rows there).
class FailingPictureRows : public MemoryPictureRows {
public:
    FailingPictureRows(const RgbPicture& picture, int failAt) : MemoryPictureRows(picture), failAt_(failAt) {}
    Status Restart() override
    {
        row_ = 0;
        return MemoryPictureRows::Restart();
    }
    Status ReadRow(uint8_t* rgb) override
    {
        if (row_++ == failAt_) return Status::Fail(FailureKind::IoFailed, "Error Message", "the disk went away");
        return MemoryPictureRows::ReadRow(rgb);
    }

private:
    int failAt_;
    int row_ = 0;
};

// Fails the row after the first `accepted` ones, and takes any after it.
class FailingLevelRows : public MemoryLevelRows {
public:
    FailingLevelRows(int width, int accepted) : MemoryLevelRows(width), accepted_(accepted) {}
    Status WriteRow(const uint8_t* levels) override
    {
        if (calls_++ == accepted_) return Status::Fail(FailureKind::IoFailed, "Error Message", "the disk is full");
        return MemoryLevelRows::WriteRow(levels);
    }

private:
    int accepted_;
    int calls_ = 0;
};

// A row that cannot be read, or a depth-map row that cannot be written,
// anywhere in the picture ends the reveal with that failure and no more
// rows written, however many threads search.
TEST(FailingRows, EndTheRevealWithTheirFailure)
{
    GenerationSettings settings;
    const int height = 400;
    const RgbPicture picture = OwnStereogram(StepLevels(200, height, {0, 15, 7}), settings);
    for (const bool withSettings : {false, true}) {
        RevealRequest request;
        if (withSettings) request.settings = &settings;
        for (const int threads : {1, 2, 3}) {
            request.threads = threads;
            for (const int at : {0, 1, 40, 233, height - 1}) {
                RevealSummary summary;
                FailingPictureRows unreadable(picture, at);
                MemoryLevelRows written(picture.width);
                Status status = RevealDepth(unreadable, request, written, summary);
                EXPECT_EQ(status.message().text, std::string("the disk went away")) << "read fails at " << at;
                EXPECT_LE(written.picture.height, at);
                FailingPictureRows readable(picture, height);
                FailingLevelRows full(picture.width, at);
                status = RevealDepth(readable, request, full, summary);
                EXPECT_EQ(status.message().text, std::string("the disk is full")) << "write fails at " << at;
                EXPECT_EQ(full.picture.height, at);
            }
        }
    }
}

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
