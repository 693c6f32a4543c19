/*
 * Checks PfmReader against PFM files built in memory: float samples become file bytes through
 * BuildPfm, ReadWide reads them with the chosen options, and the resulting 16-bit rows are
 * compared with expected levels. Model computes those levels independently, for the parameterized
 * orders as well as for the clipping test. The other tests pin literal levels for non-finite
 * samples and exact messages for files that must be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "imagefiles/PfmReader.h"
#include "testkit/WideFixtures.h"
#include "tests/support/WideReading.h"

namespace miragedots {
namespace {

using testing::BuildPfm;
using testing::Bytes;
using testing::ReadWide;

// Maps low to 0 and high to 65535, rounding halves up: 2.5 in 0 to 10 gives 16383.75, so 16384.
// Needs high above low, or the division has no meaning.
uint16_t Model(double value, double low, double high)
{
    // Must come before the clamp, which would turn +infinity into high, and so 65535, and let NaN
    // through to the integer cast.
    if (!std::isfinite(value)) return 0;
    value = std::min(std::max(value, low), high);
    return static_cast<uint16_t>(std::floor((value - low) / (high - low) * 65535 + 0.5));
}

// The sign of scale picks the byte order, negative being little-endian; the expected levels ignore
// its magnitude.
struct PfmCase {
    bool color;
    float scale;
    bool topRowFirst;
};

class PfmVariants : public ::testing::TestWithParam<PfmCase> {};

// Both byte orders, grey and colour, in the file's order (bottom row
// first) and from the top: the levels span the file's own range.
TEST_P(PfmVariants, LevelsSpanTheFilesRangeInTheRequestedRowOrder)
{
    const PfmCase c = GetParam();
    const int width = 5;
    const int height = 4;
    const int spp = c.color ? 3 : 1;
    std::vector<float> samples;
    for (int i = 0; i < width * height * spp; ++i) samples.push_back(-2.5f + 0.37f * static_cast<float>((i * 7) % 23));
    for (const DepthChannel channel : {DepthChannel::Red, DepthChannel::Blue}) {
        DepthReadOptions options;
        options.channel = channel;
        options.topRowFirst = c.topRowFirst;
        // A grey file has one sample per pixel, so either channel must read that same one.
        const int sample = c.color ? static_cast<int>(channel) : 0;
        // The range covers the selected channel alone; samples of the other channels must not
        // widen it.
        double low = 1e9;
        double high = -1e9;
        for (int p = 0; p < width * height; ++p) {
            low = std::min(low, double(samples[size_t(p * spp + sample)]));
            high = std::max(high, double(samples[size_t(p * spp + sample)]));
        }
        const auto outcome = ReadWide<PfmReader>(BuildPfm(c.color, width, height, c.scale, samples), options);
        ASSERT_TRUE(outcome.opened) << outcome.opened.message().text;
        ASSERT_EQ(outcome.rows.size(), size_t(height));
        EXPECT_EQ(outcome.rowsFromBottom, !c.topRowFirst);
        for (int i = 0; i < height; ++i) {
            // The samples are listed top row first, so in the file's order outcome row 0 is
            // picture row 3.
            const int y = c.topRowFirst ? i : height - 1 - i;  // picture row, from the top
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(outcome.rows[size_t(i)][size_t(x)], Model(samples[size_t((y * width + x) * spp + sample)], low, high))
                    << "row " << i << " pixel " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, PfmVariants,
                         ::testing::Values(PfmCase{false, -1.0f, false}, PfmCase{false, 1.0f, false},
                                           PfmCase{true, -1.0f, false}, PfmCase{true, 2.0f, false},
                                           PfmCase{false, -1.0f, true}, PfmCase{true, 1.0f, true}));

TEST(PfmReaderTest, NotANumberAndInfinityLieInTheFarPlaneAndDoNotWidenTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto outcome = ReadWide<PfmReader>(BuildPfm(false, 5, 1, -1.0f, {nan, 2.0f, inf, 4.0f, -inf}));
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.rows[0], (std::vector<uint16_t>{0, 0, 0, 65535, 0}));

    // Inverting swaps the finite ends, 2 to 65535 and 4 to 0, while non-finite samples stay at 0.
    DepthReadOptions dark;
    dark.nearIsDark = true;
    const auto inverted = ReadWide<PfmReader>(BuildPfm(false, 5, 1, -1.0f, {nan, 2.0f, inf, 4.0f, -inf}), dark);
    EXPECT_EQ(inverted.rows[0], (std::vector<uint16_t>{0, 65535, 0, 0, 0}));
}

TEST(PfmReaderTest, ExplicitRangeClips)
{
    DepthReadOptions options;
    options.range = DepthRange::Between(0.0, 10.0);
    options.rangeGiven = true;
    const auto outcome = ReadWide<PfmReader>(BuildPfm(false, 4, 1, 1.0f, {-5.0f, 2.5f, 10.0f, 99.0f}), options);
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.rows[0], (std::vector<uint16_t>{0, Model(2.5, 0, 10), 65535, 65535}));
}

TEST(PfmReaderTest, BadFilesGiveTheSourceMessages)
{
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    const Bytes good = BuildPfm(false, 3, 2, -1.0f, {1, 2, 3, 4, 5, 6});
    const char* header = "Unable to read source PFM header";
    struct Case {
        const char* name;
        Bytes bytes;
        const char* text;
    };
    // The four bytes after a bad scale would fill the single grey pixel, leaving the scale as the
    // only fault. The width of 8192 is one past the limit.
    const std::vector<Case> cases = {
        {"scale 0", text("Pf\n1 1\n0\n1234"), header},
        {"scale not a number", text("Pf\n1 1\nabc\n1234"), header},
        {"no scale", text("Pf\n1 1\n"), header},
        {"negative width", text("Pf\n-1 1\n-1\n"), header},
        {"too wide", text("PF\n8192 1\n-1\n"), "Image too large...\nMax Width = 8191\nMax Height = 32767"},
        {"cut in the pixels", Bytes(good.begin(), good.end() - 1), "Unable to read source image line"},
    };
    for (const auto& c : cases) {
        const auto outcome = ReadWide<PfmReader>(c.bytes);
        Status failure = outcome.opened;
        // A file may be refused on opening or only at a row; whichever happened supplies the
        // message.
        if (failure.ok() && outcome.failedRow) failure = *outcome.failedRow;
        EXPECT_EQ(failure.message(), (Message{"Source File Error", c.text})) << c.name;
    }
}

}  // namespace
}  // namespace miragedots
