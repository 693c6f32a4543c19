// JPEG and WebP stereograms as the reveal reads them: every kind decoded to
// the pixels it was made from (exactly where the compression is lossless,
// within what it loses otherwise), a JPEG turned as its Exif orientation
// says, and damaged files refused with the reveal's own messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/MessageTexts.h"
#include "imagefiles/ExifOrientation.h"
#include "io/MemoryFile.h"
#include "reveal/StereogramFile.h"
#include "testkit/JpegFixtures.h"
#include "testkit/WebpFixtures.h"
#include "tests/support/CaseNames.h"
#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {
namespace {

// A file's pixels as the reveal reads them, twice over (the reveal makes
// several passes; the second starts with Restart).
struct ReadOutcome {
    Status status;
    RgbPicture pixels;
};

ReadOutcome ReadPixels(const Bytes& bytes)
{
    ReadOutcome outcome;
    MemoryFileSystem files;
    files.Put("stereogram", bytes);
    const auto file = files.OpenForReading("stereogram");
    StereogramFile stereogram;
    if (outcome.status = stereogram.Open(*file); !outcome.status) return outcome;
    for (int pass = 0; pass < 2; ++pass) {
        RgbPicture pixels{stereogram.width(), stereogram.height(), {}};
        pixels.rgb.resize(3 * size_t(pixels.width) * size_t(pixels.height));
        if (outcome.status = stereogram.Restart(); !outcome.status) return outcome;
        for (int y = 0; y < pixels.height; ++y) {
            outcome.status = stereogram.ReadRow(&pixels.rgb[3 * size_t(y) * size_t(pixels.width)]);
            if (!outcome.status) return outcome;
        }
        if (pass == 1) {
            EXPECT_EQ(pixels.rgb, outcome.pixels.rgb) << "the second pass differs";
        }
        outcome.pixels = std::move(pixels);
    }
    return outcome;
}

// A picture of odd size (partial 8 x 8 blocks and 16 x 16 macroblocks on
// both sides) whose channels run apart: red grows to the right, green
// downwards, blue falls along the diagonal. Smooth, so that a JPEG of it
// stays close.
int SmoothSample(int x, int y, int s)
{
    if (s == 0) return 40 + 4 * x;
    if (s == 1) return 30 + 5 * y;
    return 220 - 2 * x - 2 * y;
}

struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference DifferenceOf(const RgbPicture& read, const JpegFixture& fixture)
{
    Difference d;
    long total = 0;
    const int channels = fixture.grey ? 1 : 3;
    for (int y = 0; y < fixture.height; ++y) {
        for (int x = 0; x < fixture.width; ++x) {
            for (int s = 0; s < 3; ++s) {
                const size_t pixel = size_t(y) * size_t(fixture.width) + size_t(x);
                const int want = fixture.samples[pixel * size_t(channels) + size_t(fixture.grey ? 0 : s)];
                const int got = read.rgb[pixel * 3 + size_t(s)];
                total += std::abs(got - want);
                d.largest = std::max(d.largest, std::abs(got - want));
            }
        }
    }
    d.mean = double(total) / (3.0 * fixture.width * fixture.height);
    return d;
}

struct JpegKind {
    const char* name;
    bool grey;
    bool progressive;
    bool fullChroma;
    int quality;
    double meanWithin;
    int largestWithin;
};

class JpegKinds : public ::testing::TestWithParam<JpegKind> {};

// Each kind decodes to the picture encoded, its size exact and every pixel
// close: a channel out of place, a row out of order or a missed grey
// would differ by tens of levels.
TEST_P(JpegKinds, DecodeCloseToThePixelsEncoded)
{
    const JpegKind& kind = GetParam();
    JpegFixture fixture = MakeJpeg(37, 23, kind.grey, SmoothSample);
    fixture.progressive = kind.progressive;
    fixture.fullChroma = kind.fullChroma;
    fixture.quality = kind.quality;
    const ReadOutcome read = ReadPixels(fixture.Build());
    ASSERT_TRUE(read.status.ok()) << read.status.message().text;
    ASSERT_EQ(read.pixels.width, 37);
    ASSERT_EQ(read.pixels.height, 23);
    const Difference d = DifferenceOf(read.pixels, fixture);
    EXPECT_LE(d.mean, kind.meanWithin) << "largest " << d.largest;
    EXPECT_LE(d.largest, kind.largestWithin);
    if (kind.grey) {
        for (size_t i = 0; i < read.pixels.rgb.size(); i += 3) {
            ASSERT_EQ(read.pixels.rgb[i], read.pixels.rgb[i + 1]);
            ASSERT_EQ(read.pixels.rgb[i], read.pixels.rgb[i + 2]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, JpegKinds,
                         ::testing::Values(JpegKind{"BaselineGrey", true, false, false, 95, 0.5, 3},
                                           JpegKind{"BaselineColour", false, false, false, 95, 1.0, 8},
                                           JpegKind{"BaselineColourWhole", false, false, true, 95, 0.8, 5},
                                           JpegKind{"ProgressiveGrey", true, true, false, 95, 0.5, 3},
                                           JpegKind{"ProgressiveColour", false, true, false, 95, 1.0, 8},
                                           JpegKind{"ProgressiveColourWhole", false, true, true, 95, 0.8, 5},
                                           JpegKind{"BaselineColourQuality75", false, false, false, 75, 2.5, 12}),
                         ByName{});

// The turns of the Exif orientations, put together from two plain moves as
// the tag's definition reads: 6 is "rotate 90 CW to view", and so on.
RgbPicture TurnClockwise(const RgbPicture& p)
{
    RgbPicture turned{p.height, p.width, std::vector<uint8_t>(p.rgb.size())};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int s = 0; s < 3; ++s)  // the left column becomes the top row
                turned.rgb[3 * (size_t(x) * size_t(turned.width) + size_t(p.height - 1 - y)) + size_t(s)] =
                    p.rgb[3 * (size_t(y) * size_t(p.width) + size_t(x)) + size_t(s)];
    return turned;
}

RgbPicture MirrorLeftRight(const RgbPicture& p)
{
    RgbPicture mirrored{p.width, p.height, std::vector<uint8_t>(p.rgb.size())};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int s = 0; s < 3; ++s)
                mirrored.rgb[3 * (size_t(y) * size_t(p.width) + size_t(p.width - 1 - x)) + size_t(s)] =
                    p.rgb[3 * (size_t(y) * size_t(p.width) + size_t(x)) + size_t(s)];
    return mirrored;
}

RgbPicture Shown(const RgbPicture& stored, int orientation)
{
    const auto cw = [](int times, RgbPicture p) {
        for (int i = 0; i < times; ++i) p = TurnClockwise(p);
        return p;
    };
    switch (orientation) {
    case 2: return MirrorLeftRight(stored);               // mirror horizontal
    case 3: return cw(2, stored);                          // rotate 180
    case 4: return MirrorLeftRight(cw(2, stored));         // mirror vertical
    case 5: return MirrorLeftRight(cw(1, stored));         // mirror horizontal and rotate 270 CW
    case 6: return cw(1, stored);                          // rotate 90 CW
    case 7: return cw(1, MirrorLeftRight(stored));         // mirror horizontal and rotate 90 CW
    case 8: return cw(3, stored);                          // rotate 270 CW
    default: return stored;
    }
}

class ExifOrientations : public ::testing::TestWithParam<std::tuple<int, bool, bool>> {};

// A JPEG tagged with each orientation shows its stored pixels turned as the
// tag says, pixel for pixel: the stored pixels are those of the same file
// untagged (its coded data is the same), turned by the model above. The
// picture is asymmetric every way, so a turn mistaken for another shows.
TEST_P(ExifOrientations, TurnTheStoredPixelsAsTheTagSays)
{
    const auto& [orientation, bigEndian, progressive] = GetParam();
    JpegFixture fixture = MakeJpeg(29, 13, false, [](int x, int y, int s) {
        const bool corner = x < 6 && y < 4;  // a bright block at the stored top left
        return corner ? 255 : SmoothSample(x, y, s);
    });
    fixture.progressive = progressive;
    const ReadOutcome stored = ReadPixels(fixture.Build());
    ASSERT_TRUE(stored.status.ok());
    fixture.orientation = orientation;
    fixture.exifBigEndian = bigEndian;
    const ReadOutcome shown = ReadPixels(fixture.Build());
    ASSERT_TRUE(shown.status.ok()) << shown.status.message().text;
    const RgbPicture expected = Shown(stored.pixels, orientation);
    ASSERT_EQ(shown.pixels.width, expected.width);
    ASSERT_EQ(shown.pixels.height, expected.height);
    EXPECT_EQ(shown.pixels.rgb, expected.rgb);
    EXPECT_EQ(shown.pixels.width, SwapsSides(orientation) ? 13 : 29);
}

INSTANTIATE_TEST_SUITE_P(OneToEight, ExifOrientations,
                         ::testing::Combine(::testing::Range(1, 9), ::testing::Bool(), ::testing::Values(false)));
INSTANTIATE_TEST_SUITE_P(Progressive, ExifOrientations,
                         ::testing::Combine(::testing::Values(3, 6), ::testing::Values(false), ::testing::Values(true)));

// The tag read from segments as cameras and programs write them, and from
// ones no reader should trust.
TEST(ExifOrientationOf, ReadsTheTagWhereverItStandsAndIgnoresTheRest)
{
    const Bytes six = ExifOrientationPayload(6, false);
    EXPECT_EQ(ExifOrientationOf(six.data(), six.size()), 6);
    const Bytes eight = ExifOrientationPayload(8, true);
    EXPECT_EQ(ExifOrientationOf(eight.data(), eight.size()), 8);

    // IFD0 of three entries (ImageWidth, Make, Orientation 3), Motorola order.
    Bytes three = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 3,
                   0x01, 0x00, 0, 3, 0, 0, 0, 1, 0x01, 0x40, 0, 0,
                   0x01, 0x0F, 0, 2, 0, 0, 0, 4, 'A', 'B', 'C', 0,
                   0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 3, 0, 0,
                   0, 0, 0, 0};
    EXPECT_EQ(ExifOrientationOf(three.data(), three.size()), 3);

    const auto orientationOf = [&](Bytes bytes) { return ExifOrientationOf(bytes.data(), bytes.size()); };
    Bytes outOfRange = six;
    outOfRange[24] = 9;
    EXPECT_EQ(orientationOf(outOfRange), 1);
    Bytes wrongType = six;
    wrongType[18] = 4;  // LONG
    EXPECT_EQ(orientationOf(wrongType), 1);
    Bytes ifdBeyond = six;
    ifdBeyond[10] = 0xF0;
    EXPECT_EQ(orientationOf(ifdBeyond), 1);
    Bytes manyEntries = six;
    manyEntries[14] = 0xFF, manyEntries[15] = 0xFF;  // 65535 entries claimed, one held
    EXPECT_EQ(orientationOf(manyEntries), 6);  // found before the claim runs out
    manyEntries[16] = 0x13;  // another tag: the search runs off the end
    EXPECT_EQ(orientationOf(manyEntries), 1);
    EXPECT_EQ(orientationOf(Bytes(six.begin(), six.begin() + 20)), 1);
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    EXPECT_EQ(orientationOf(Bytes(xmp.begin(), xmp.end())), 1);
    EXPECT_EQ(ExifOrientationOf(nullptr, 0), 1);
}

// Where the segment or marker FF `code` starts, from `from` on.
size_t MarkerAt(const Bytes& jpeg, uint8_t code, size_t from = 2)
{
    for (size_t i = from; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
    ADD_FAILURE() << "no marker " << int(code);
    return 0;
}

Bytes Cut(Bytes bytes, size_t keep)
{
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

Bytes Changed(Bytes bytes, const std::function<void(Bytes&)>& change)
{
    change(bytes);
    return bytes;
}

// A picture of noise: its coded data fills the file, so that a cut
// anywhere in it loses rows.
JpegFixture NoiseJpeg(bool progressive)
{
    JpegFixture fixture = MakeJpeg(96, 64, false, [](int x, int y, int s) {
        return int((uint32_t(x * 7919 + y * 104729 + s * 31) * 2654435761u) >> 24);
    });
    fixture.progressive = progressive;
    return fixture;
}

// The height and width fields of the SOF segment (after its length and
// precision), big-endian.
Bytes WithSize(const Bytes& jpeg, uint8_t sof, int width, int height)
{
    Bytes out = jpeg;
    const size_t at = MarkerAt(out, sof) + 5;
    out[at] = uint8_t(height >> 8), out[at + 1] = uint8_t(height);
    out[at + 2] = uint8_t(width >> 8), out[at + 3] = uint8_t(width);
    return out;
}

// A damaged file of either kind, and the message it is refused with.
struct DamagedFile {
    const char* name;
    Bytes bytes;
    const char* message;  // null: the file reads
};

// A damaged file is refused with the message that says what is wrong, under
// the reveal's caption, however far it got; never a crash nor a picture
// half grey.
void ExpectRefusedAsSaid(const DamagedFile& c)
{
    const ReadOutcome read = ReadPixels(c.bytes);
    if (c.message == nullptr) {
        EXPECT_TRUE(read.status.ok()) << read.status.message().text;
        EXPECT_EQ(read.pixels.width, 96);
        return;
    }
    EXPECT_FALSE(read.status.ok());
    EXPECT_EQ(read.status.message().text, c.message);
    EXPECT_EQ(read.status.message().caption, messages::kRunStep);
}

std::vector<DamagedFile> DamagedJpegCases()
{
    using namespace messages;
    const Bytes baseline = NoiseJpeg(false).Build();
    const Bytes progressive = NoiseJpeg(true).Build();
    const size_t scan = MarkerAt(baseline, 0xDA);
    const size_t firstScan = MarkerAt(progressive, 0xDA);
    const size_t thirdScan = MarkerAt(progressive, 0xDA, MarkerAt(progressive, 0xDA, firstScan + 2) + 2);
    Bytes trailing = baseline;
    trailing.insert(trailing.end(), 300, 0xAB);
    return {
        {"WithBytesAfterItsEnd", trailing, nullptr},
        {"BaselineWithoutItsEnd", Cut(baseline, baseline.size() - 2), nullptr},
        {"OnlyItsSignature", Cut(baseline, 3), kStereogramJpegHeader},
        {"CutInItsHeader", Cut(baseline, 40), kStereogramJpegHeader},
        {"CutBeforeItsScan", Cut(baseline, scan), kStereogramJpegHeader},
        {"CutJustAfterItsScanHeader", Cut(baseline, scan + 14), kReadingStereogramRow},
        {"CutInItsFirstRows", Cut(baseline, scan + 200), kReadingStereogramRow},
        {"CutHalfway", Cut(baseline, baseline.size() / 2), kReadingStereogramRow},
        {"CutInItsLastRow", Cut(baseline, baseline.size() - 40), kReadingStereogramRow},
        {"ProgressiveCutInItsFirstScan", Cut(progressive, firstScan + 100), kReadingStereogramRow},
        {"ProgressiveCutBetweenScans", Cut(progressive, thirdScan), kReadingStereogramRow},
        {"ProgressiveCutHalfway", Cut(progressive, progressive.size() / 2), kReadingStereogramRow},
        {"ProgressiveWithoutItsEnd", Cut(progressive, progressive.size() - 2), kReadingStereogramRow},
        {"ZeroHigh", WithSize(baseline, 0xC0, 96, 0), kStereogramJpegHeader},
        {"ZeroWide", WithSize(baseline, 0xC0, 0, 64), kStereogramJpegHeader},
        // A few kilobytes cannot hold the blocks of 65000 x 65000 pixels.
        {"ClaimingAHugeSize", WithSize(baseline, 0xC0, 65000, 65000), kReadingStereogramRow},
        {"ProgressiveClaimingAHugeSize", WithSize(progressive, 0xC2, 65000, 65000), kReadingStereogramRow},
        {"ArithmeticCoded", [] {
             JpegFixture f = NoiseJpeg(false);
             f.arithmetic = true;
             return f.Build();
         }(), kStereogramJpegArithmetic},
        {"LosslessFrame", Changed(baseline, [](Bytes& b) { b[MarkerAt(b, 0xC0) + 1] = 0xC3; }), kStereogramJpegHeader},
        {"NoFrameBeforeItsScan", Changed(baseline, [](Bytes& b) { b[MarkerAt(b, 0xC0) + 1] = 0xEF; }),
         kStereogramJpegHeader},
        // libjpeg passes over bytes before a marker, as its readers should.
        {"BytesBeforeItsSecondSegment", Changed(baseline, [](Bytes& b) {
             b.insert(b.begin() + 4 + (b[4] << 8 | b[5]), 5, 0x41);  // after APP0
         }), nullptr},
        {"NoSegmentAfterItsSignature", Changed(Cut(baseline, 3), [](Bytes& b) { b.insert(b.end(), 300, 0x41); }),
         kStereogramJpegHeader},
        {"AMarkerInItsData", Changed(baseline, [&](Bytes& b) { b[scan + 300] = 0xFF, b[scan + 301] = 0xD3; }),
         kStereogramJpegData},
    };
}

class DamagedJpegs : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedJpegs, AreRefusedWithTheRevealsMessages) { ExpectRefusedAsSaid(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, DamagedJpegs, ::testing::ValuesIn(DamagedJpegCases()), ByName{});

// --- WebP ------------------------------------------------------------------

RgbPicture RgbOf(const WebpFixture& fixture)
{
    RgbPicture picture{fixture.width, fixture.height, {}};
    for (size_t p = 0; p < size_t(fixture.width) * size_t(fixture.height); ++p)
        for (int s = 0; s < 3; ++s)
            picture.rgb.push_back(fixture.samples[p * size_t(fixture.channels) + size_t(fixture.channels >= 3 ? s : 0)]);
    return picture;
}

// Noise-like but repeatable samples, distinct in every channel: a lossless
// picture of them leaves libwebp no room to be near instead of exact.
int Busy(int x, int y, int s) { return int((uint32_t(x * 7919 + y * 104729 + s * 31) * 2654435761u) >> 24); }

struct WebpKind {
    const char* name;
    int channels;
    bool lossless;
};

class WebpKinds : public ::testing::TestWithParam<WebpKind> {};

// Lossless: every pixel's red, green and blue exactly (alpha left out, the
// colour under a transparent pixel kept); lossy: close to them.
TEST_P(WebpKinds, DecodeToThePixelsEncoded)
{
    const WebpKind& kind = GetParam();
    WebpFixture fixture = MakeWebp(37, 23, kind.channels, kind.lossless ? Busy : SmoothSample);
    fixture.lossless = kind.lossless;
    fixture.quality = 95;
    const ReadOutcome read = ReadPixels(fixture.Build());
    ASSERT_TRUE(read.status.ok()) << read.status.message().text;
    const RgbPicture want = RgbOf(fixture);
    ASSERT_EQ(read.pixels.width, want.width);
    ASSERT_EQ(read.pixels.height, want.height);
    if (kind.lossless) {
        EXPECT_EQ(read.pixels.rgb, want.rgb);
        return;
    }
    long total = 0;
    int largest = 0;
    for (size_t i = 0; i < want.rgb.size(); ++i) {
        const int d = std::abs(int(read.pixels.rgb[i]) - int(want.rgb[i]));
        total += d;
        largest = std::max(largest, d);
    }
    EXPECT_LE(double(total) / double(want.rgb.size()), 2.0);
    EXPECT_LE(largest, 16);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, WebpKinds,
                         ::testing::Values(WebpKind{"LosslessGrey", 1, true}, WebpKind{"LosslessColour", 3, true},
                                           WebpKind{"LosslessWithAlpha", 4, true}, WebpKind{"LossyColour", 3, false},
                                           WebpKind{"LossyWithAlpha", 4, false}),
                         ByName{});

// Of an animation, the first frame: the second differs everywhere.
TEST(WebpAnimation, ShowsItsFirstFrame)
{
    WebpFixture first = MakeWebp(31, 17, 3, Busy);
    first.lossless = true;
    WebpFixture second = MakeWebp(31, 17, 3, [](int x, int y, int s) { return 255 - Busy(x, y, s); });
    second.lossless = true;
    const ReadOutcome read = ReadPixels(AnimatedWebp({first, second}));
    ASSERT_TRUE(read.status.ok()) << read.status.message().text;
    EXPECT_EQ(read.pixels.rgb, RgbOf(first).rgb);
}

// The RIFF header's size: what follows its first 8 bytes.
Bytes WithRiffSize(Bytes webp, uint32_t size)
{
    for (int i = 0; i < 4; ++i) webp[4 + size_t(i)] = uint8_t(size >> (8 * i));
    return webp;
}

// A lossy picture's VP8 frame header gives its size at bytes 26 to 29 of
// the file (14 bits each, little-endian, after the start code 9D 01 2A).
Bytes WithVp8Size(Bytes webp, int width, int height)
{
    EXPECT_EQ(webp[23], 0x9D);
    webp[26] = uint8_t(width), webp[27] = uint8_t(width >> 8);
    webp[28] = uint8_t(height), webp[29] = uint8_t(height >> 8);
    return webp;
}

std::vector<DamagedFile> DamagedWebpCases()
{
    using namespace messages;
    WebpFixture noise = MakeWebp(96, 64, 3, Busy);
    const Bytes lossy = noise.Build();
    noise.lossless = true;
    const Bytes lossless = noise.Build();
    Bytes trailing = lossless;
    trailing.insert(trailing.end(), 300, 0xAB);
    WebpFixture dark = MakeWebp(96, 64, 3, [](int x, int y, int s) { return 255 - Busy(x, y, s); });
    dark.lossless = true;
    const Bytes animation = AnimatedWebp({noise, dark});
    return {
        {"WithBytesAfterItsEnd", trailing, nullptr},
        {"OnlyItsRiffHeader", Cut(lossless, 12), kStereogramWebpHeader},
        {"CutInItsHeader", Cut(lossless, 22), kStereogramWebpHeader},
        {"LosslessCutHalfway", Cut(lossless, lossless.size() / 2), kReadingStereogramRow},
        {"LosslessCutInItsLastBytes", Cut(lossless, lossless.size() - 3), kReadingStereogramRow},
        {"LossyCutHalfway", Cut(lossy, lossy.size() / 2), kReadingStereogramRow},
        {"LossyCutInItsLastBytes", Cut(lossy, lossy.size() - 3), kReadingStereogramRow},
        // libwebp holds a file to its RIFF size, whole chunks or not.
        {"OverstatingItsSize", WithRiffSize(lossless, uint32_t(lossless.size() + 100 - 8)), kReadingStereogramRow},
        {"AnimationCutHalfway", Cut(animation, animation.size() / 2), kReadingStereogramRow},
        // A RIFF size of 4 GB reads what the file holds, and finds it short.
        {"ClaimingFourGigabytes", WithRiffSize(lossless, 0xFFFFFFF0u), kReadingStereogramRow},
        {"ClaimingTheLargestSize", WithVp8Size(lossy, 16383, 16383), kNoMemoryForStereogramPixels},
        {"ClaimingNoWidth", WithVp8Size(lossy, 0, 64), kStereogramWebpHeader},
        {"AnUnknownChunk", Changed(lossy, [](Bytes& b) { b[15] = '9'; }), kStereogramWebpHeader},
        {"ZeroedData", Changed(lossless, [](Bytes& b) { std::fill(b.begin() + 40, b.end(), 0); }), kStereogramWebpData},
    };
}

class DamagedWebps : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedWebps, AreRefusedWithTheRevealsMessages) { ExpectRefusedAsSaid(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, DamagedWebps, ::testing::ValuesIn(DamagedWebpCases()), ByName{});

}  // namespace
}  // namespace miragedots::testing
