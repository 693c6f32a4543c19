#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/MessageTexts.h"
#include "io/MemoryFile.h"
#include "reveal/StereogramFile.h"
#include "testkit/WideFixtures.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {
namespace {

struct HostileCase {
    const char* name;
    int width;
    int height;
    enum { Flat, Noise, BlackWhiteNoise } fill;
};

class HostilePictures : public ::testing::TestWithParam<HostileCase> {};

RgbPicture HostilePicture(const HostileCase& c)
{
    RgbPicture picture{c.width, c.height, {}};
    uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return uint8_t(state >> 24);
    };
    for (int i = 0; i < c.width * c.height; ++i) {
        if (c.fill == HostileCase::Flat) {
            picture.rgb.insert(picture.rgb.end(), {90, 90, 90});
        } else if (c.fill == HostileCase::Noise) {
            for (int k = 0; k < 3; ++k) picture.rgb.push_back(next());
        } else {
            const uint8_t dot = next() < 128 ? 0 : 255;
            picture.rgb.insert(picture.rgb.end(), {dot, dot, dot});
        }
    }
    return picture;
}

// Pictures with no stereogram in them (a flat colour, colour noise, black
// and white noise) give a flat map of their size, the far plane, and say
// that they show no repeating pattern; they never fail.
TEST_P(HostilePictures, GiveAFlatMapOfTheirSize)
{
    const HostileCase& c = GetParam();
    const RgbPicture picture = HostilePicture(c);
    for (const bool withSettings : {false, true}) {
        for (const int threshold : {0, kBlendedDotsThreshold}) {
            GenerationSettings settings;
            RevealRequest request;
            if (withSettings) request.settings = &settings;
            request.threshold = threshold;
            const std::string how = std::string(withSettings ? "with" : "without") + " settings, threshold " +
                                    std::to_string(threshold);
            Status status;
            RevealSummary summary;
            const LevelPicture revealed = Reveal(picture, request, &summary, &status);
            ASSERT_TRUE(status.ok()) << status.message().text;
            ASSERT_EQ(revealed.width, c.width);
            ASSERT_EQ(revealed.height, c.height);
            EXPECT_TRUE(std::all_of(revealed.levels.begin(), revealed.levels.end(),
                                    [](uint8_t level) { return level == 0; }))
                << how;
            EXPECT_FALSE(summary.patternFound) << how;
            EXPECT_EQ(summary.unambiguous, 0) << how;
            if (c.fill != HostileCase::Flat && c.width >= 64) {
                EXPECT_LT(summary.UnambiguousShare(), 0.05);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NoStereogram, HostilePictures,
                         ::testing::Values(HostileCase{"OnePixel", 1, 1, HostileCase::Flat},
                                           HostileCase{"OneColumn", 1, 50, HostileCase::Noise},
                                           HostileCase{"OneRow", 50, 1, HostileCase::Noise},
                                           HostileCase{"OneBlackWhiteRow", 120, 1, HostileCase::BlackWhiteNoise},
                                           HostileCase{"TwoByTwo", 2, 2, HostileCase::Noise},
                                           HostileCase{"Tiny", 5, 3, HostileCase::Noise},
                                           HostileCase{"FlatColour", 200, 40, HostileCase::Flat},
                                           HostileCase{"FlatNarrow", 12, 30, HostileCase::Flat},
                                           HostileCase{"FlatWide", 900, 20, HostileCase::Flat},
                                           HostileCase{"PureNoise", 200, 40, HostileCase::Noise},
                                           HostileCase{"ColourNoiseSquare", 64, 64, HostileCase::Noise},
                                           HostileCase{"ColourNoiseWide", 700, 30, HostileCase::Noise},
                                           HostileCase{"BlackWhiteNoiseSmall", 64, 16, HostileCase::BlackWhiteNoise},
                                           HostileCase{"BlackWhiteNoise", 200, 40, HostileCase::BlackWhiteNoise},
                                           HostileCase{"BlackWhiteNoiseWide", 640, 48, HostileCase::BlackWhiteNoise},
                                           HostileCase{"BlackWhiteNoiseTall", 97, 411, HostileCase::BlackWhiteNoise},
                                           HostileCase{"BlackWhiteNoiseLarge", 1200, 300, HostileCase::BlackWhiteNoise}),
                         ByName{});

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

// Files whose headers claim far more than their few bytes hold.
struct ClaimingFile {
    const char* name;
    Bytes bytes;
};

void PutLittle(Bytes& bytes, size_t at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A 24-bit BMP's headers, and no rows.
Bytes BmpHeadersOnly(int width, int height)
{
    Bytes bytes(54, 0);
    bytes[0] = 'B', bytes[1] = 'M';
    PutLittle(bytes, 10, 54, 4);
    PutLittle(bytes, 14, 40, 4);
    PutLittle(bytes, 18, static_cast<uint32_t>(width), 4);
    PutLittle(bytes, 22, static_cast<uint32_t>(height), 4);
    PutLittle(bytes, 26, 1, 2);
    PutLittle(bytes, 28, 24, 2);
    return bytes;
}

// A true-colour Targa's header and `rows` rows of grey.
Bytes TargaWithRows(int width, int height, int rows)
{
    Bytes bytes(18 + 3 * static_cast<size_t>(width) * static_cast<size_t>(rows), 0x80);
    std::fill(bytes.begin(), bytes.begin() + 18, 0);
    bytes[2] = 2;
    PutLittle(bytes, 12, static_cast<uint32_t>(width), 2);
    PutLittle(bytes, 14, static_cast<uint32_t>(height), 2);
    bytes[16] = 24;
    return bytes;
}

void PrintTo(const ClaimingFile& file, std::ostream* out) { *out << file.name; }

class ClaimingFiles : public ::testing::TestWithParam<ClaimingFile> {};

// A file that ends before the pixels its header claims is refused as a file
// cut short, "Unable to read a stereogram row.", at once: it costs the
// memory and the time of the bytes it holds, not of the picture it claims
// (an interlaced PNG held whole, or passes over rows that are not there).
// Each reveal runs in a child process whose memory is measured and held to
// a limit.
TEST_P(ClaimingFiles, AreRefusedWithinTheMemoryOfTheirData)
{
    const ClaimingFile& c = GetParam();
    constexpr size_t kLimit = size_t(64) << 20;
    enum Ending { Refused = 0, Revealed = 1, OtherMessage = 2 };
    for (const bool withSettings : {false, true}) {
        const ChildRun run = RunInChild(
            [&] {
                MemoryFileSystem files;
                files.Put("stereogram", c.bytes);
                const auto file = files.OpenForReading("stereogram");
                GenerationSettings settings;
                RevealRequest request;
                if (withSettings) request.settings = &settings;
                StereogramFile stereogram;
                Status status = stereogram.Open(*file);
                if (status) {
                    // The levels go nowhere: only the reading's memory counts.
                    MemoryLevelRows levels(0);
                    RevealSummary summary;
                    status = RevealDepth(stereogram, request, levels, summary);
                }
                if (status) return int(Revealed);
                return status.message().text.rfind(messages::kReadingStereogramRow, 0) == 0 ? int(Refused) : int(OtherMessage);
            },
            kLimit);
        EXPECT_EQ(run.exitCode, Refused) << (withSettings ? "with settings" : "without settings");
        EXPECT_LT(run.grownBytes, static_cast<long long>(kLimit));
    }
}

INSTANTIATE_TEST_SUITE_P(
    HeadersClaimingMore, ClaimingFiles,
    ::testing::Values(
        // 8192 x 8192 RGBA, 256 MB of pixels at most, in 1.2 KB.
        ClaimingFile{"InterlacedPng", PngOfZeros(8192, 8192, 8, 6, true, 1000)},
        ClaimingFile{"InterlacedPngWithItsFirstPass", PngOfZeros(8192, 8192, 8, 6, true, 1024 * (1 + 1024 * 4))},
        ClaimingFile{"BmpWithoutRows", BmpHeadersOnly(3000, 2000)},
        ClaimingFile{"TopDownBmpWithoutRows", BmpHeadersOnly(3000, -2000)},
        ClaimingFile{"TargaWithTenRowsOf2000", TargaWithRows(3000, 2000, 10)}),
    ByName{});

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
