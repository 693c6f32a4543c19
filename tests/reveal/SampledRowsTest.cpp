#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "reveal/SampledRows.h"
#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {
namespace {

// Every byte tells its row, column and channel, so a row handed out from
// the wrong place, or shifted, shows.
RgbPicture Numbered(int width, int height)
{
    RgbPicture picture{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) picture.rgb.push_back(static_cast<uint8_t>(7 * y + 3 * x + c));
    return picture;
}

void ExpectRow(const RgbPicture& picture, int y, const uint8_t* row)
{
    const std::vector<uint8_t> expected(picture.rgb.begin() + 3 * y * picture.width,
                                        picture.rgb.begin() + 3 * (y + 1) * picture.width);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 3 * picture.width), expected) << "row " << y;
}

// A picture whose rows from `failing` on cannot be read, and that counts
// its passes.
class FailingRows : public PictureRows {
public:
    FailingRows(const RgbPicture& picture, int failing) : picture_(picture), failing_(failing) {}
    int width() const override { return picture_.width; }
    int height() const override { return picture_.height; }
    Status Restart() override
    {
        ++passes;
        next_ = 0;
        return Status::Ok();
    }
    Status ReadRow(uint8_t* rgb) override
    {
        if (next_ >= failing_) return Status::Fail(FailureKind::Malformed, "Caption", "Row past the cut.");
        const size_t stride = 3 * static_cast<size_t>(picture_.width);
        std::copy_n(picture_.rgb.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<size_t>(next_++)), stride, rgb);
        return Status::Ok();
    }
    int passes = 0;

private:
    const RgbPicture& picture_;
    int failing_;
    int next_ = 0;
};

TEST(SampledRowsTest, BandsAreThePicturesRowsReadInOnePass)
{
    const RgbPicture picture = Numbered(13, 20);
    FailingRows rows(picture, picture.height);
    SampledRows samples;
    ASSERT_TRUE(samples.Read(rows, {0, 1, 5, 6, 7, 18, 19}));
    EXPECT_EQ(rows.passes, 1);
    EXPECT_EQ(samples.width(), 13);
    EXPECT_EQ(samples.height(), 20);
    std::vector<const uint8_t*> band;
    int centre = -1;
    // A band in the middle, one cut at the top and one at the bottom.
    ASSERT_TRUE(samples.BandOf(6, 1, band, centre));
    ASSERT_EQ(band.size(), 3u);
    EXPECT_EQ(centre, 1);
    for (int r = 0; r < 3; ++r) ExpectRow(picture, 5 + r, band[static_cast<size_t>(r)]);
    ASSERT_TRUE(samples.BandOf(0, 1, band, centre));
    ASSERT_EQ(band.size(), 2u);
    EXPECT_EQ(centre, 0);
    ExpectRow(picture, 0, band[0]);
    ExpectRow(picture, 1, band[1]);
    ASSERT_TRUE(samples.BandOf(19, 1, band, centre));
    ASSERT_EQ(band.size(), 2u);
    EXPECT_EQ(centre, 1);
    ExpectRow(picture, 18, band[0]);
    ExpectRow(picture, 19, band[1]);
    // A band of one row, asked for again: the same row.
    ASSERT_TRUE(samples.BandOf(6, 0, band, centre));
    ASSERT_EQ(band.size(), 1u);
    EXPECT_EQ(centre, 0);
    ExpectRow(picture, 6, band[0]);
}

TEST(SampledRowsTest, AFailedReadReachesOnlyTheBandsPastIt)
{
    // Row 9 cannot be read: the bands above it are whole, those that reach
    // it or lie past it fail with the reader's own message.
    const RgbPicture picture = Numbered(5, 16);
    FailingRows rows(picture, 9);
    SampledRows samples;
    ASSERT_TRUE(samples.Read(rows, {2, 3, 4, 7, 8, 9, 13, 14, 15}));
    std::vector<const uint8_t*> band;
    int centre = -1;
    ASSERT_TRUE(samples.BandOf(3, 1, band, centre));
    ExpectRow(picture, 4, band[2]);
    ASSERT_TRUE(samples.BandOf(8, 0, band, centre));
    ExpectRow(picture, 8, band[0]);
    for (int y : {8, 14}) {
        const Status failed = samples.BandOf(y, 1, band, centre);
        EXPECT_FALSE(failed) << "line " << y;
        EXPECT_EQ(failed.kind(), FailureKind::Malformed);
        EXPECT_EQ(failed.message().text, "Row past the cut.");
    }
}

}  // namespace
}  // namespace miragedots::testing
