// JPEG depth maps: the chosen sample of each pixel as a PNG's would be,
// turned as the Exif orientation says, sizes held to the sources' limits
// and damaged files refused with the source's messages.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/MessageTexts.h"
#include "imagefiles/JpegReader.h"
#include "testkit/JpegFixtures.h"
#include "tests/support/WideReading.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::JpegFixture;
using testing::MakeJpeg;
using testing::ReadWide;

// Pictures whose every 8 x 8 block is of one colour: such a block codes
// its mean alone (the DC coefficient, 8 x (v - 128) for grey, exact at
// quality 100), so a grey picture decodes to exactly the values encoded
// and a colour one to within the rounding of its colour conversion.
int BlockGrey(int x, int y) { return (x / 8 * 37 + y / 8 * 59 + 11) % 256; }

int BlockSample(int x, int y, int s)
{
    const int bx = x / 8;
    const int by = y / 8;
    if (s == 0) return 30 + 40 * bx;
    if (s == 1) return 200 - 30 * by;
    return 90 + 15 * (bx + by);
}

constexpr int kWidth = 40;   // five blocks
constexpr int kHeight = 24;  // three blocks

JpegFixture GreyBlocks(bool progressive = false)
{
    JpegFixture fixture = MakeJpeg(kWidth, kHeight, true, [](int x, int y, int) { return BlockGrey(x, y); });
    fixture.quality = 100;
    fixture.progressive = progressive;
    return fixture;
}

TEST(JpegReaderTest, GreyBlocksDecodeToExactlyTheirValuesAtFullRange)
{
    for (const bool progressive : {false, true}) {
        for (const DepthChannel channel : {DepthChannel::Red, DepthChannel::Blue}) {
            DepthReadOptions options;
            options.channel = channel;  // a grey picture has one sample to choose
            const auto read = ReadWide<JpegReader>(GreyBlocks(progressive).Build(), options);
            ASSERT_TRUE(read.opened.ok()) << read.opened.message().text;
            ASSERT_FALSE(read.failedRow);
            ASSERT_EQ(read.width, kWidth);
            ASSERT_EQ(read.height, kHeight);
            EXPECT_FALSE(read.rowsFromBottom);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(read.rows[size_t(y)][size_t(x)], 257 * BlockGrey(x, y)) << x << "," << y;
        }
    }
}

// Each channel chosen gives that channel's values (within the colour
// conversion's rounding), the others lying tens of levels away.
TEST(JpegReaderTest, TheChosenChannelOfAColourPictureIsTheDepth)
{
    for (const bool progressive : {false, true}) {
        JpegFixture fixture = MakeJpeg(kWidth, kHeight, false, BlockSample);
        fixture.quality = 100;
        fixture.fullChroma = true;
        fixture.progressive = progressive;
        const Bytes jpeg = fixture.Build();
        for (const int channel : {0, 1, 2}) {
            DepthReadOptions options;
            options.channel = static_cast<DepthChannel>(channel);
            const auto read = ReadWide<JpegReader>(jpeg, options);
            ASSERT_TRUE(read.opened.ok());
            ASSERT_FALSE(read.failedRow);
            int largest = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const int level = read.rows[size_t(y)][size_t(x)];
                    EXPECT_EQ(level % 257, 0);
                    largest = std::max(largest, std::abs(level / 257 - BlockSample(x, y, channel)));
                }
            }
            EXPECT_LE(largest, 2) << "channel " << channel << (progressive ? " progressive" : "");
        }
    }
}

// A CMYK JPEG with Adobe's segment (as libjpeg writes one) stores its inks
// inverted, 255 for none: red is then C x K / 255, green M x K / 255 and
// blue Y x K / 255 of the stored values.
TEST(JpegReaderTest, ACmykPictureGivesTheColoursOfItsInks)
{
    const auto ink = [](int x, int y, int s) { return s == 3 ? 255 - 20 * (y / 8) : 60 + 50 * s + 20 * (x / 8); };
    JpegFixture fixture = MakeJpeg(kWidth, kHeight, false, [](int, int, int) { return 0; });
    fixture.cmyk = true;
    fixture.quality = 100;
    fixture.samples.clear();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int s = 0; s < 4; ++s) fixture.samples.push_back(static_cast<uint8_t>(ink(x, y, s)));
    const Bytes jpeg = fixture.Build();
    for (const int channel : {0, 1, 2}) {
        DepthReadOptions options;
        options.channel = static_cast<DepthChannel>(channel);
        const auto read = ReadWide<JpegReader>(jpeg, options);
        ASSERT_TRUE(read.opened.ok()) << read.opened.message().text;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_NEAR(read.rows[size_t(y)][size_t(x)] / 257, ink(x, y, channel) * ink(x, y, 3) / 255.0, 2)
                    << "channel " << channel << " at " << x << "," << y;
    }
}

// The automatic range stretches the picture's own lowest and highest
// values over the levels, (v - low) / (high - low) x 65535, near dark
// turning it round, as for a PNG.
TEST(JpegReaderTest, TheAutomaticRangeStretchesTheValuesFound)
{
    const auto grey = [](int x, int y) { return 50 + (x / 8 + y / 8) * 25; };  // 50 to 200
    JpegFixture fixture = MakeJpeg(kWidth, kHeight, true, [&](int x, int y, int) { return grey(x, y); });
    fixture.quality = 100;
    for (const bool nearIsDark : {false, true}) {
        DepthReadOptions options;
        options.rangeGiven = true;
        options.range = DepthRange::Auto();
        options.nearIsDark = nearIsDark;
        const auto read = ReadWide<JpegReader>(fixture.Build(), options);
        ASSERT_TRUE(read.opened.ok());
        ASSERT_EQ(read.rows.size(), size_t(kHeight));
        for (int y = 0; y < kHeight; y += 7) {
            for (int x = 0; x < kWidth; x += 3) {
                const double share = (grey(x, y) - 50) / 150.0;
                const int want = int(65535 * (nearIsDark ? 1 - share : share) + 0.5);
                EXPECT_NEAR(read.rows[size_t(y)][size_t(x)], want, 1) << x << "," << y;
            }
        }
    }
}

// Orientation 6 ("the 0th row is the visual right-hand side, the 0th
// column the visual top"): the stored top row is the shown right column.
TEST(JpegReaderTest, AnExifOrientationTurnsTheDepthMap)
{
    JpegFixture fixture = GreyBlocks();
    fixture.orientation = 6;
    const auto read = ReadWide<JpegReader>(fixture.Build());
    ASSERT_TRUE(read.opened.ok());
    ASSERT_EQ(read.width, kHeight);
    ASSERT_EQ(read.height, kWidth);
    for (int storedY = 0; storedY < kHeight; ++storedY)
        for (int storedX = 0; storedX < kWidth; ++storedX)
            ASSERT_EQ(read.rows[size_t(storedX)][size_t(kHeight - 1 - storedY)], 257 * BlockGrey(storedX, storedY));
}

// Where the segment FF `code` starts.
size_t MarkerAt(const Bytes& jpeg, uint8_t code)
{
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
    ADD_FAILURE() << "no marker " << int(code);
    return 0;
}

Bytes WithSize(Bytes jpeg, int width, int height)
{
    const size_t at = MarkerAt(jpeg, 0xC0) + 5;  // after the length and the precision
    jpeg[at] = uint8_t(height >> 8), jpeg[at + 1] = uint8_t(height);
    jpeg[at + 2] = uint8_t(width >> 8), jpeg[at + 3] = uint8_t(width);
    return jpeg;
}

Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

struct RefusedJpeg {
    const char* name;
    Bytes bytes;
    std::string message;
};

// The sources' limits hold for the picture as shown: 9000 pixels wide is
// too wide, but not when the orientation stands it on end (then the few
// bytes of data are what is wrong).
TEST(JpegReaderTest, DamagedOrTooLargeFilesAreRefusedWithTheSourcesMessages)
{
    using namespace messages;
    const std::string tooLarge = std::string(kTargaTooLarge) + "\nMax Width = 8191\nMax Height = 32767";
    JpegFixture turned = GreyBlocks();
    turned.orientation = 6;
    const Bytes baseline = GreyBlocks().Build();
    const Bytes progressive = GreyBlocks(true).Build();
    const RefusedJpeg cases[] = {
        {"too wide", WithSize(baseline, 9000, 100), tooLarge},
        {"too tall", WithSize(baseline, 100, 32768), tooLarge},
        {"wide but turned on end", WithSize(turned.Build(), 9000, 100), kReadingSourceLine},
        {"tall, turned on its side", WithSize(turned.Build(), 32768, 100), tooLarge},
        {"cut in its header", Cut(baseline, 30), kReadingJpegHeader},
        {"cut in its data", Cut(baseline, baseline.size() - 30), kReadingSourceLine},
        {"progressive, cut in its data", Cut(progressive, progressive.size() - 30), kReadingSourceLine},
        {"no pixels", WithSize(baseline, 0, 24), kReadingJpegHeader},
        {"arithmetic-coded", [] {
             JpegFixture f = GreyBlocks();
             f.arithmetic = true;
             return f.Build();
         }(), kSourceJpegArithmetic},
    };
    for (const RefusedJpeg& c : cases) {
        const auto read = ReadWide<JpegReader>(c.bytes);
        const Status& status = read.opened.ok() && read.failedRow ? *read.failedRow : read.opened;
        EXPECT_FALSE(status.ok()) << c.name;
        EXPECT_EQ(status.message().text, c.message) << c.name;
        EXPECT_EQ(status.message().caption, kSourceFileError) << c.name;
    }
}

}  // namespace
}  // namespace miragedots
