#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "imagefiles/PngReader.h"
#include "io/MemoryFile.h"
#include "testkit/WideFixtures.h"
#include "tests/support/WideReading.h"

namespace miragedots {
namespace {

using testing::FullRangeLevel;
using testing::MakePng;
using testing::ReadWide;

// The file's rows decoded in turn, then ahead on a thread of their own
// however small the picture: the rows and failures must be the same.
std::vector<testing::WideReadOutcome> ReadBothWays(const testing::Bytes& png, DepthReadOptions options = {})
{
    options.readAhead = ReadAhead::Never;
    testing::WideReadOutcome inTurn = ReadWide<PngReader>(png, options);
    options.readAhead = ReadAhead::Always;
    return {inTurn, ReadWide<PngReader>(png, options)};
}

// Distinct values per channel and position, so a swapped channel, a pixel
// taken from the wrong place or a lost last pixel shows.
int SampleAt(int x, int y, int s, int maximum) { return (x * 7 + y * 13 + s * 5 + 3) % (maximum + 1); }

struct PngCase {
    int colorType;
    int bitDepth;
    bool interlaced;
};

std::string Name(const PngCase& c)
{
    return "type" + std::to_string(c.colorType) + "_" + std::to_string(c.bitDepth) + "bit" +
           (c.interlaced ? "_interlaced" : "");
}

class PngColorTypes : public ::testing::TestWithParam<PngCase> {};

// Every colour type and bit depth, plain and interlaced, odd sizes: each
// pixel's level is its chosen sample scaled to 0..65535 (palette entries
// through the palette, alpha ignored), decoded in turn or ahead.
TEST_P(PngColorTypes, EveryPixelTakesItsChosenSampleScaledToTheFullRange)
{
    const PngCase c = GetParam();
    const int width = 13;
    const int height = 11;
    const int maximum = (1 << c.bitDepth) - 1;
    auto png = MakePng(width, height, c.bitDepth, c.colorType,
                       [&](int x, int y, int s) { return SampleAt(x, y, s, maximum); }, c.interlaced);
    for (int i = 0; i < 256; ++i)
        png.palette.push_back(Rgb{uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7 + 1)});
    if (c.colorType == 3) png.palette.resize(static_cast<size_t>(maximum) + 1);

    for (const DepthChannel channel : {DepthChannel::Red, DepthChannel::Green, DepthChannel::Blue}) {
        DepthReadOptions options;
        options.channel = channel;
      for (const auto& outcome : ReadBothWays(png.Build(), options)) {
        ASSERT_TRUE(outcome.opened) << outcome.opened.message().text;
        ASSERT_EQ(outcome.rows.size(), static_cast<size_t>(height));
        EXPECT_FALSE(outcome.rowsFromBottom);
        const bool color = c.colorType == 2 || c.colorType == 6;
        const int sample = color ? static_cast<int>(channel) : 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint16_t expected = 0;
                if (c.colorType == 3) {
                    const Rgb entry = png.palette[static_cast<size_t>(SampleAt(x, y, 0, maximum))];
                    const uint8_t parts[3] = {entry.red, entry.green, entry.blue};
                    expected = FullRangeLevel(parts[static_cast<int>(channel)], 255);
                } else {
                    expected = FullRangeLevel(SampleAt(x, y, sample, maximum), maximum);
                }
                ASSERT_EQ(outcome.rows[static_cast<size_t>(y)][static_cast<size_t>(x)], expected)
                    << "pixel " << x << "," << y << " channel " << static_cast<int>(channel);
            }
        }
      }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PngColorTypes,
                         ::testing::Values(PngCase{0, 1, false}, PngCase{0, 2, false}, PngCase{0, 4, false},
                                           PngCase{0, 8, false}, PngCase{0, 16, false}, PngCase{2, 8, false},
                                           PngCase{2, 16, false}, PngCase{3, 1, false}, PngCase{3, 2, false},
                                           PngCase{3, 4, false}, PngCase{3, 8, false}, PngCase{4, 8, false},
                                           PngCase{4, 16, false}, PngCase{6, 8, false}, PngCase{6, 16, false},
                                           PngCase{0, 1, true}, PngCase{0, 4, true}, PngCase{0, 16, true},
                                           PngCase{2, 8, true}, PngCase{3, 2, true}, PngCase{6, 16, true}),
                         [](const auto& info) { return Name(info.param); });

// Interlaced pictures so small that some of their seven passes have no
// pixels, and one just wider than a pass's step: every pixel takes its own
// sample, with the automatic range (a first pass over the kept samples) as
// with the full one.
TEST(PngReaderTest, SmallInterlacedPicturesKeepEveryPixelInItsPlace)
{
    const int sizes[][2] = {{1, 1}, {1, 9}, {3, 2}, {4, 4}, {5, 1}, {2, 6}, {9, 17}};
    for (const int bitDepth : {1, 16}) {
        const int maximum = (1 << bitDepth) - 1;
        // Values span the whole range in every picture: the automatic
        // range is then the full one.
        const auto value = [&](int x, int y) { return x + y == 0 ? 0 : (x + y == 1 ? maximum : SampleAt(x, y, 0, maximum)); };
        for (const auto& size : sizes) {
            const int width = size[0], height = size[1];
            const auto png = MakePng(width, height, bitDepth, 0, [&](int x, int y, int) { return value(x, y); }, true);
            for (const bool automatic : {false, true}) {
                if (automatic && width * height == 1) continue;  // no range of its own
                DepthReadOptions options;
                if (automatic) options.range = DepthRange::Auto(), options.rangeGiven = true;
                const auto outcome = ReadWide<PngReader>(png.Build(), options);
                const std::string what = std::to_string(width) + " x " + std::to_string(height) + ", " +
                                         std::to_string(bitDepth) + " bits" + (automatic ? ", automatic range" : "");
                ASSERT_TRUE(outcome.opened) << what;
                ASSERT_EQ(outcome.rows.size(), static_cast<size_t>(height)) << what;
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const uint16_t expected = FullRangeLevel(value(x, y), maximum);
                        ASSERT_EQ(outcome.rows[static_cast<size_t>(y)][static_cast<size_t>(x)], expected)
                            << what << ", pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}

// An interlaced picture is decoded when opened: damage anywhere in its
// image data, or a missing end, is told there as a line that cannot be read.
TEST(PngReaderTest, DamagedInterlacedFilesGiveTheLineMessageWhenOpened)
{
    const auto png = MakePng(40, 30, 8, 2, [](int x, int y, int s) { return (x * y + s) & 255; }, true).Build();
    const std::vector<std::pair<const char*, std::function<void(testing::Bytes&)>>> cases = {
        {"cut in the pixels", [](testing::Bytes& b) { b.resize(b.size() / 2); }},
        {"cut in the first pass", [](testing::Bytes& b) { b.resize(33 + 12 + 40); }},
        {"bad CRC of a middle IDAT", [](testing::Bytes& b) { b[33 + 3 * (12 + 256) - 1] ^= 0x55; }},
        {"bad CRC of the last IDAT", [](testing::Bytes& b) { b[b.size() - 12 - 1] ^= 0x55; }},
        {"no IEND", [](testing::Bytes& b) { b.resize(b.size() - 12); }},
    };
    for (const auto& [name, damage] : cases) {
        testing::Bytes bytes = png;
        damage(bytes);
        const auto outcome = ReadWide<PngReader>(bytes);
        EXPECT_EQ(outcome.opened.message(), (Message{"Source File Error", "Unable to read source image line"})) << name;
    }
}

TEST(PngReaderTest, EightBitGreyGivesTwoHundredFiftySevenTimesItsValue)
{
    const auto png = MakePng(256, 1, 8, 0, [](int x, int, int) { return x; });
    const auto outcome = ReadWide<PngReader>(png.Build());
    ASSERT_TRUE(outcome.opened);
    for (int v = 0; v < 256; ++v) EXPECT_EQ(outcome.rows[0][static_cast<size_t>(v)], 257 * v);
}

TEST(PngReaderTest, NearDarkTurnsTheLevelsAround)
{
    const auto png = MakePng(3, 1, 16, 0, [](int x, int, int) { return x == 0 ? 0 : (x == 1 ? 1000 : 65535); });
    DepthReadOptions options;
    options.nearIsDark = true;
    const auto outcome = ReadWide<PngReader>(png.Build(), options);
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.rows[0], (std::vector<uint16_t>{65535, 64535, 0}));
}

TEST(PngReaderTest, AutomaticRangeSpansTheFilesOwnValues)
{
    const auto png = MakePng(4, 2, 16, 0, [](int x, int y, int) { return 1000 + 100 * (x + 4 * y); });
    DepthReadOptions options;
    options.range = DepthRange::Auto();
    options.rangeGiven = true;
    for (const auto& outcome : ReadBothWays(png.Build(), options)) {
        ASSERT_TRUE(outcome.opened) << outcome.opened.message().text;
        ASSERT_EQ(outcome.rows.size(), 2u);
        EXPECT_EQ(outcome.rows[0][0], 0);
        EXPECT_EQ(outcome.rows[1][3], 65535);
        EXPECT_EQ(outcome.rows[0][1], FullRangeLevel(100, 700));
    }
}

TEST(PngReaderTest, ExplicitRangeClipsBeyondItsEnds)
{
    const auto png = MakePng(4, 1, 8, 0, [](int x, int, int) { return std::vector<int>{10, 20, 30, 40}[size_t(x)]; });
    DepthReadOptions options;
    options.range = DepthRange::Between(20, 30);
    options.rangeGiven = true;
    const auto outcome = ReadWide<PngReader>(png.Build(), options);
    ASSERT_TRUE(outcome.opened);
    EXPECT_EQ(outcome.rows[0], (std::vector<uint16_t>{0, 0, 65535, 65535}));
}

// The CRC-32 of the PNG format (ISO 3309, bit by bit) over IHDR's type and
// data, stored after them.
void RestoreIhdrCrc(testing::Bytes& b)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= b[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int k = 0; k < 4; ++k) b[29 + static_cast<size_t>(k)] = static_cast<uint8_t>(crc >> (24 - 8 * k));
}

// Damaged files: each names the one message it must give.
struct DamageCase {
    const char* name;
    std::function<void(testing::Bytes&)> damage;
    bool atOpen;
    const char* text;
};

// Decoded in turn or ahead, the same message after the same rows.
TEST(PngReaderTest, DamagedFilesGiveTheSourceMessages)
{
    const auto png = MakePng(40, 30, 8, 0, [](int x, int y, int) { return (x * y) & 255; }).Build();
    const size_t ihdrCrc = 8 + 8 + 13;
    const std::vector<DamageCase> cases = {
        {"bad IHDR CRC", [&](testing::Bytes& b) { b[ihdrCrc] ^= 0xFF; }, true, "Unable to read source PNG header"},
        {"cut in the header", [](testing::Bytes& b) { b.resize(20); }, true, "Unable to read source PNG header"},
        // With its CRC made good again, so that only the depth is wrong.
        {"bad bit depth", [](testing::Bytes& b) { b[8 + 8 + 8] = 3; RestoreIhdrCrc(b); }, true,
         "Unable to read source PNG header"},
        {"cut in the pixels", [](testing::Bytes& b) { b.resize(b.size() / 2); }, false,
         "Unable to read source image line"},
        {"bad CRC of a middle IDAT", [](testing::Bytes& b) { b[33 + 3 * (12 + 256) - 1] ^= 0x55; }, false,
         "Unable to read source image line"},
        {"bad CRC of the last IDAT", [](testing::Bytes& b) { b[b.size() - 12 - 1] ^= 0x55; }, false,
         "Unable to read source image line"},
        {"no IEND", [](testing::Bytes& b) { b.resize(b.size() - 12); }, false, "Unable to read source image line"},
    };
    for (const auto& c : cases) {
        testing::Bytes bytes = png;
        c.damage(bytes);
        const auto outcomes = ReadBothWays(bytes);
        for (const auto& outcome : outcomes) {
            const Status failure = c.atOpen ? outcome.opened : outcome.failedRow.value_or(Status::Ok());
            if (!c.atOpen) {
                EXPECT_TRUE(outcome.opened) << c.name << ": " << outcome.opened.message().text;
            }
            EXPECT_FALSE(failure.ok()) << c.name;
            EXPECT_EQ(failure.message().caption, "Source File Error") << c.name;
            EXPECT_EQ(failure.message().text, c.text) << c.name;
        }
        // Decoded ahead, the rows before the damage still come, and no more.
        EXPECT_EQ(outcomes[1].rows, outcomes[0].rows) << c.name;
    }
}

TEST(PngReaderTest, PicturesBeyondTheLimitsAreRefusedBeforeDecoding)
{
    for (const auto& [width, height] : {std::pair{8192, 1}, std::pair{1, 32768}, std::pair{8191, 32767}}) {
        // Only the header and no pixel data: a picture within the limits
        // fails on its first row, one beyond them at its header.
        testing::PngFixture png;
        png.width = width;
        png.height = height;
        png.headerOnly = true;
        const auto outcome = ReadWide<PngReader>(png.Build());
        if (width <= 8191 && height <= 32767) {
            EXPECT_NE(outcome.opened.kind(), FailureKind::TooLarge) << outcome.opened.message().text;
            continue;
        }
        EXPECT_EQ(outcome.opened.kind(), FailureKind::TooLarge);
        EXPECT_EQ(outcome.opened.message(),
                  (Message{"Source File Error", "Image too large...\nMax Width = 8191\nMax Height = 32767"}));
    }
}

// Sources of at most 8 bits over their full range have byte levels; 16
// bits, or a range of the file's own, make levels between.
TEST(PngReaderTest, LevelsAreBytesOnlyForFullRangeSourcesOfEightBitsOrFewer)
{
    struct Case {
        int bitDepth;
        int colorType;
        bool automatic;
        bool bytes;
    };
    for (const Case c : {Case{8, 0, false, true}, Case{2, 0, false, true}, Case{8, 3, false, true},
                         Case{16, 0, false, false}, Case{8, 0, true, false}}) {
        // Values 1, 2, 3, 5: their own range of 4 puts levels between.
        auto png = MakePng(4, 1, c.bitDepth, c.colorType, [](int x, int, int) { return x == 3 ? 5 : x + 1; });
        png.palette.assign(256, Rgb{10, 20, 30});
        MemoryFileSystem files;
        files.Put("p", png.Build());
        auto file = files.OpenForReading("p");
        DepthReadOptions options;
        options.rangeGiven = c.automatic;
        options.range = DepthRange::Auto();
        PngReader reader;
        ASSERT_TRUE(reader.Open(*file, options));
        EXPECT_EQ(reader.levelsAreBytes(), c.bytes) << c.bitDepth << " " << c.colorType << " " << c.automatic;
    }
}

TEST(PngReaderTest, RecognisesOnlyTheSignature)
{
    const auto png = MakePng(1, 1, 8, 0, [](int, int, int) { return 0; }).Build();
    EXPECT_TRUE(PngReader::Recognizes(png.data(), png.size()));
    EXPECT_FALSE(PngReader::Recognizes(png.data(), 7));
    const uint8_t bmp[] = {'B', 'M', 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(PngReader::Recognizes(bmp, sizeof bmp));
}

}  // namespace
}  // namespace miragedots

namespace miragedots {
namespace {

// A file written in many small chunks (the fixtures' IDAT chunks hold 256
// bytes) is read in blocks, not a few bytes a call; a failed read part way
// still ends the reading with the line message.
TEST(PngReaderTest, SmallChunksAreReadInBlocks)
{
    const auto value = [](int x, int y, int) { return (x * 3 + y * 5) & 255; };
    const auto png = MakePng(400, 300, 8, 0, value).Build();  // about 470 chunks
    for (const int failedCall : {0, 2}) {
        MemoryFileSystem files;
        files.Put("depth", png);
        const auto file = files.OpenForReading("depth");
        files.FailReadCall(failedCall);
        PngReader reader;
        ASSERT_TRUE(reader.Open(*file, DepthReadOptions{}));
        std::vector<uint16_t> row(400);
        Status read = Status::Ok();
        int y = 0;
        for (; y < 300 && read; ++y) {
            read = reader.ReadRow(row.data());
            if (read) {
                EXPECT_EQ(row[7], FullRangeLevel(value(7, y, 0), 255)) << "row " << y;
            }
        }
        if (failedCall == 0) {
            EXPECT_TRUE(read) << read.message().text;
            EXPECT_LE(files.readCalls, 8);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(read.message().text, "Unable to read source image line");
            EXPECT_LT(y, 300);
        }
    }
}

}  // namespace
}  // namespace miragedots
