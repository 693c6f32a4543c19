/*
 * Checks PGM and PPM reading on pictures built in memory, either by BuildPnm or as literal text.
 * The bytes mostly go through ReadWide, whose outcome holds the status of opening, the rows as
 * 16-bit levels and the row failure, if there was one. Good pictures are compared with
 * FullRangeLevel or with levels worked out by hand, bad ones by the exact message and by whether
 * opening or a row reports it. The signature check at the end calls the reader directly and
 * decodes nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "imagefiles/PnmReader.h"
#include "testkit/WideFixtures.h"
#include "tests/support/WideReading.h"

namespace miragedots {
namespace {

using testing::BuildPnm;
using testing::Bytes;
using testing::FullRangeLevel;
using testing::ReadWide;

// The digit in magic selects grey or colour and binary or plain text; in the binary forms a maxval
// above 255 also makes samples two bytes wide.
struct PnmCase {
    const char* magic;
    int maxval;
};

class PnmVariants : public ::testing::TestWithParam<PnmCase> {};

// Binary and plain, grey and colour, one- and two-byte samples and an odd
// maxval, with a comment in the header: each pixel is its chosen sample
// scaled from 0..maxval to 0..65535.
TEST_P(PnmVariants, EveryPixelTakesItsChosenSampleScaledFromMaxval)
{
    const PnmCase c = GetParam();
    const bool color = c.magic[1] == '3' || c.magic[1] == '6';
    const int spp = color ? 3 : 1;
    const int width = 7;
    const int height = 5;
    std::vector<uint16_t> samples;
    // The remainder keeps samples within maxval, so clamping plays no part here. Steps of 37 make
    // neighbours differ even for maxval 1 (1, 0, 1, ...), so a shifted pixel or swapped channel
    // shows.
    for (int i = 0; i < width * height * spp; ++i) samples.push_back(static_cast<uint16_t>((i * 37 + 11) % (c.maxval + 1)));
    const Bytes file = BuildPnm(c.magic, width, height, c.maxval, samples, "made by a test");
    for (const DepthChannel channel : {DepthChannel::Red, DepthChannel::Green, DepthChannel::Blue}) {
        DepthReadOptions options;
        options.channel = channel;
        const auto outcome = ReadWide<PnmReader>(file, options);
        ASSERT_TRUE(outcome.opened) << outcome.opened.message().text;
        ASSERT_EQ(outcome.rows.size(), size_t(height));
        // Grey has one sample a pixel, so asking for green or blue must give the same rows as red.
        const int sample = color ? static_cast<int>(channel) : 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(outcome.rows[size_t(y)][size_t(x)],
                          FullRangeLevel(samples[size_t((y * width + x) * spp + sample)], c.maxval))
                    << c.magic << " maxval " << c.maxval << " pixel " << x << "," << y;
    }
}

// The magic and maxval together form the test name, so a pair may be listed only once.
INSTANTIATE_TEST_SUITE_P(Variants, PnmVariants,
                         ::testing::Values(PnmCase{"P5", 255}, PnmCase{"P5", 65535}, PnmCase{"P5", 1000},
                                           PnmCase{"P5", 1}, PnmCase{"P6", 255}, PnmCase{"P6", 4095},
                                           PnmCase{"P2", 255}, PnmCase{"P2", 65535}, PnmCase{"P3", 100}),
                         [](const auto& info) {
                             return std::string(info.param.magic) + "_" + std::to_string(info.param.maxval);
                         });

TEST(PnmReaderTest, CommentsMayStandBetweenAnyHeaderFields)
{
    // Describes a 3 x 1 picture; in "3#" the comment touches the number, which must still end
    // there.
    const std::string text = "P2 # first\n# whole line\n3# after width\n1 #x\n255 #c\n0 128 255\n";
    const auto outcome = ReadWide<PnmReader>(Bytes(text.begin(), text.end()));
    ASSERT_TRUE(outcome.opened) << outcome.opened.message().text;
    EXPECT_EQ(outcome.rows[0], (std::vector<uint16_t>{0, 128 * 257, 65535}));
}

TEST(PnmReaderTest, SamplesAboveMaxvalCountAsMaxval)
{
    // Scaled without a clamp, 200 of 100 would be 131070, beyond 16 bits.
    const Bytes file = BuildPnm("P5", 2, 1, 100, {100, 200});
    const auto outcome = ReadWide<PnmReader>(file);
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.rows[0], (std::vector<uint16_t>{65535, 65535}));
}

TEST(PnmReaderTest, BadFilesGiveTheSourceMessages)
{
    const Bytes good = BuildPnm("P5", 4, 3, 255, std::vector<uint16_t>(12, 9));
    const char* header = "Unable to read source PGM/PPM header";
    const char* line = "Unable to read source image line";
    struct Case {
        const char* name;
        Bytes bytes;
        // Selects the status to inspect: that of opening, or that of the first row that failed.
        bool atOpen;
        const char* text;
    };
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // Most cases break one thing only: both maxval cases still carry pixel bytes, and the huge
    // width must fail as a bad header, not as an image too large.
    const std::vector<Case> cases = {
        {"maxval 0", text("P5\n1 1\n0\n\x01"), true, "PGM/PPM Source maxval must be 1 to 65535"},
        {"maxval 65536", text("P5\n1 1\n65536\n\x01\x01"), true, "PGM/PPM Source maxval must be 1 to 65535"},
        {"no height", text("P5\n1 \n"), true, header},
        {"letters for width", text("P5\nab 1\n255\n"), true, header},
        {"huge number", text("P5\n99999999999 1\n255\n"), true, header},
        {"no space after maxval", text("P5\n1 1\n255"), true, header},
        {"cut in the pixels", Bytes(good.begin(), good.end() - 2), false, line},
        {"plain cut short", text("P2\n3 1\n255\n1 2"), false, line},
        {"plain with a letter", text("P2\n3 1\n255\n1 x 3"), false, line},
    };
    for (const auto& c : cases) {
        const auto outcome = ReadWide<PnmReader>(c.bytes);
        // If no row failed, the Ok put in its place makes the check below fail.
        const Status failure = c.atOpen ? outcome.opened : outcome.failedRow.value_or(Status::Ok());
        EXPECT_FALSE(failure.ok()) << c.name;
        EXPECT_EQ(failure.message(), (Message{"Source File Error", c.text})) << c.name;
    }
}

TEST(PnmReaderTest, PicturesBeyondTheLimitsAreRefused)
{
    // One side is a single step past its limit and no pixels follow, so the refusal has to come
    // from the header.
    for (const char* header : {"P5\n8192 1\n255\n", "P6\n1 32768\n255\n"}) {
        const std::string text = header;
        const auto outcome = ReadWide<PnmReader>(Bytes(text.begin(), text.end()));
        EXPECT_EQ(outcome.opened.message(),
                  (Message{"Source File Error", "Image too large...\nMax Width = 8191\nMax Height = 32767"}))
            << header;
    }
}

TEST(PnmReaderTest, AutomaticRangeMakesTwoPassesAndSpansTheValues)
{
    // The lowest value is in the first row and the highest in the last, so even the first row's
    // levels depend on the whole picture: 300 lies 100 into a range of 500, giving 13107.
    const Bytes file = BuildPnm("P2", 3, 2, 1000, {200, 300, 400, 500, 600, 700});
    DepthReadOptions options;
    options.range = DepthRange::Auto();
    options.rangeGiven = true;
    const auto outcome = ReadWide<PnmReader>(file, options);
    ASSERT_TRUE(outcome.opened) << outcome.opened.message().text;
    ASSERT_EQ(outcome.rows.size(), 2u);
    EXPECT_EQ(outcome.rows[0][0], 0);
    EXPECT_EQ(outcome.rows[0][1], FullRangeLevel(100, 500));
    EXPECT_EQ(outcome.rows[1][2], 65535);
}

TEST(PnmReaderTest, RecognisesTheFourMagicNumbersOnly)
{
    // The third character matters too: whitespace or a comment sign may follow the digit, a letter
    // may not.
    auto recognises = [](const std::string& s) {
        return PnmReader::Recognizes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    EXPECT_TRUE(recognises("P5\n"));
    EXPECT_TRUE(recognises("P2 "));
    EXPECT_TRUE(recognises("P6#"));
    EXPECT_TRUE(recognises("P3\t"));
    EXPECT_FALSE(recognises("P4\n"));
    EXPECT_FALSE(recognises("P1\n"));
    EXPECT_FALSE(recognises("P5x"));
    EXPECT_FALSE(recognises("PF\n"));
}

}  // namespace
}  // namespace miragedots
