// WebP depth maps: the chosen sample of each pixel as a PNG's would be,
// sizes held to the sources' limits and damaged files refused with the
// source's messages.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/MessageTexts.h"
#include "imagefiles/WebpReader.h"
#include "testkit/WebpFixtures.h"
#include "tests/support/CountedFile.h"
#include "tests/support/WideReading.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::CountedFile;
using testing::MakeWebp;
using testing::ReadWide;
using testing::WebpFixture;

constexpr int kWidth = 29;
constexpr int kHeight = 13;

int SampleAt(int x, int y, int s) { return (x * 37 + y * 91 + s * 85 + x * y) % 256; }

WebpFixture Lossless(int channels)
{
    WebpFixture fixture = MakeWebp(kWidth, kHeight, channels, SampleAt);
    fixture.lossless = true;
    return fixture;
}

// Lossless, each channel chosen gives that channel exactly; a grey picture
// gives its grey whatever the channel; alpha is no depth.
TEST(WebpReaderTest, TheChosenSampleOfALosslessPictureIsTheDepthExactly)
{
    for (const int channels : {1, 3, 4}) {
        const Bytes webp = Lossless(channels).Build();
        for (const int channel : {0, 1, 2}) {
            DepthReadOptions options;
            options.channel = static_cast<DepthChannel>(channel);
            const auto read = ReadWide<WebpReader>(webp, options);
            ASSERT_TRUE(read.opened.ok()) << read.opened.message().text;
            ASSERT_FALSE(read.failedRow);
            ASSERT_EQ(read.width, kWidth);
            ASSERT_EQ(read.height, kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(read.rows[size_t(y)][size_t(x)], 257 * SampleAt(x, y, channels == 1 ? 0 : channel))
                        << channels << " channels, channel " << channel << " at " << x << "," << y;
        }
    }
}

// The automatic range stretches the picture's own lowest and highest
// values of the chosen channel, as for a PNG.
TEST(WebpReaderTest, TheAutomaticRangeStretchesTheValuesFound)
{
    WebpFixture fixture = MakeWebp(kWidth, kHeight, 3, [](int x, int y, int s) { return s == 1 ? 40 + x + y : 7; });
    fixture.lossless = true;
    DepthReadOptions options;
    options.channel = DepthChannel::Green;
    options.rangeGiven = true;
    options.range = DepthRange::Auto();
    const auto read = ReadWide<WebpReader>(fixture.Build(), options);
    ASSERT_TRUE(read.opened.ok());
    const int low = 40;
    const int high = 40 + kWidth - 1 + kHeight - 1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_NEAR(read.rows[size_t(y)][size_t(x)], 65535.0 * (x + y) / (high - low), 0.5);
}

// An animation's first frame is the depth map.
TEST(WebpReaderTest, AnAnimationGivesItsFirstFrame)
{
    WebpFixture second = MakeWebp(kWidth, kHeight, 3, [](int x, int y, int s) { return 255 - SampleAt(x, y, s); });
    second.lossless = true;
    const auto read = ReadWide<WebpReader>(testing::AnimatedWebp({Lossless(3), second}));
    ASSERT_TRUE(read.opened.ok()) << read.opened.message().text;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(read.rows[size_t(y)][size_t(x)], 257 * SampleAt(x, y, 0));
}

// A lossless picture's header: the signature 2F at byte 20, then the width
// and height less one, 14 bits each, from bit 0 of bytes 21 to 24
// (little-endian), before the alpha and version bits.
Bytes WithVp8lSize(Bytes webp, int width, int height)
{
    EXPECT_EQ(webp[20], 0x2F);
    uint32_t bits = uint32_t(webp[21]) | uint32_t(webp[22]) << 8 | uint32_t(webp[23]) << 16 | uint32_t(webp[24]) << 24;
    bits = (bits & 0xF0000000u) | uint32_t(width - 1) | uint32_t(height - 1) << 14;
    for (int i = 0; i < 4; ++i) webp[21 + size_t(i)] = uint8_t(bits >> (8 * i));
    return webp;
}

Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

TEST(WebpReaderTest, DamagedOrTooLargeFilesAreRefusedWithTheSourcesMessages)
{
    using namespace messages;
    const std::string tooLarge = std::string(kTargaTooLarge) + "\nMax Width = 8191\nMax Height = 32767";
    const Bytes lossless = Lossless(3).Build();
    WebpFixture lossyFixture = MakeWebp(kWidth, kHeight, 3, SampleAt);
    const Bytes lossy = lossyFixture.Build();
    const struct {
        const char* name;
        Bytes bytes;
        std::string message;
    } cases[] = {
        {"too wide", WithVp8lSize(lossless, 8192, 10), tooLarge},
        {"within the sources' width", WithVp8lSize(lossless, 8191, 10), kReadingSourceLine},
        {"more pixels than may be held", WithVp8lSize(lossless, 8191, 12000), kNoMemoryForSourcePixels},
        {"cut in its header", Cut(lossless, 20), kReadingWebpHeader},
        {"lossless, cut in its data", Cut(lossless, lossless.size() - 10), kReadingSourceLine},
        {"lossy, cut in its data", Cut(lossy, lossy.size() - 10), kReadingSourceLine},
    };
    for (const auto& c : cases) {
        const auto read = ReadWide<WebpReader>(c.bytes);
        EXPECT_FALSE(read.opened.ok()) << c.name;
        EXPECT_EQ(read.opened.message().text, c.message) << c.name;
        EXPECT_EQ(read.opened.message().caption, kSourceFileError) << c.name;
    }
}

// A lossless still whose VP8X header says it holds a colour profile, the
// profile's chunk (`profileBytes` of it) before the picture's: the size
// is in the VP8X chunk, and what follows lies far past the first bytes.
Bytes WithColourProfile(const Bytes& still, int width, int height, size_t profileBytes)
{
    const auto put32 = [](Bytes& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    const auto put24 = [](Bytes& out, uint32_t v) {
        for (int i = 0; i < 3; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    Bytes body = {'W', 'E', 'B', 'P', 'V', 'P', '8', 'X'};
    put32(body, 10);
    body.push_back(0x20);  // a colour profile
    body.insert(body.end(), 3, 0);
    put24(body, uint32_t(width - 1));
    put24(body, uint32_t(height - 1));
    body.insert(body.end(), {'I', 'C', 'C', 'P'});
    put32(body, uint32_t(profileBytes));
    body.insert(body.end(), profileBytes, 0x11);
    body.insert(body.end(), still.begin() + 12, still.end());  // the VP8L chunk
    Bytes file = {'R', 'I', 'F', 'F'};
    put32(file, uint32_t(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// For its size alone a WebP is read no further than its first bytes (a
// few dozen where they hold it) and nothing is decoded; the size and any
// refusal are those of opening it whole.
TEST(WebpReaderTest, ItsSizeAloneIsReadFromItsFirstBytes)
{
    using namespace messages;
    WebpFixture second = MakeWebp(kWidth, kHeight, 3, [](int x, int y, int s) { return 255 - SampleAt(x, y, s); });
    second.lossless = true;
    const Bytes lossless = Lossless(3).Build();
    const Bytes profiled = WithColourProfile(lossless, kWidth, kHeight, 300);
    ASSERT_TRUE(ReadWide<WebpReader>(profiled).opened.ok());
    const struct {
        const char* name;
        Bytes bytes;
        size_t mostRead;
    } cases[] = {
        {"lossless", lossless, 64},
        {"lossy", MakeWebp(kWidth, kHeight, 3, SampleAt).Build(), 64},
        {"an animation", testing::AnimatedWebp({Lossless(3), second}), 64},
        {"a colour profile first", profiled, profiled.size()},
        {"too wide", WithVp8lSize(lossless, 8192, 10), 64},
        {"more pixels than may be held", WithVp8lSize(lossless, 8191, 12000), 64},
        {"cut in its header", Cut(lossless, 20), 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        files.Put("depth", c.bytes);
        std::atomic<long long> delivered{0};
        CountedFile file(files.OpenForReading("depth"), delivered);
        DepthReadOptions options;
        options.sizeOnly = true;
        WebpReader reader;
        const Status opened = reader.Open(file, options);
        const auto whole = ReadWide<WebpReader>(c.bytes);
        EXPECT_LE(static_cast<size_t>(delivered), c.mostRead);
        EXPECT_EQ(reader.width(), whole.width);
        EXPECT_EQ(reader.height(), whole.height);
        EXPECT_EQ(opened.ok(), whole.opened.ok());
        EXPECT_EQ(opened.message().text, whole.opened.message().text);
    }
    EXPECT_EQ(ReadWide<WebpReader>(profiled).width, kWidth);
}

}  // namespace
}  // namespace miragedots
