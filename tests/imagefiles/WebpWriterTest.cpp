/*
 * Encodes pictures of repeatable noise as WebP stills and animations into files held in memory,
 * then decodes the written bytes and compares them with the pixels that went in. The noise passes
 * through a row-by-row copy into libwebp's picture form before it is encoded. An animation is
 * written in a fixed order: Begin with the canvas size and rate, WriteFrame for each encoded
 * frame, then Finish. The remaining tests cover the rounding of frame durations, the limits on a
 * picture's sides and the message given when a write fails.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/MessageTexts.h"
#include "imagefiles/WebpAnimationWriter.h"
#include "imagefiles/WebpEncoding.h"
#include "io/MemoryFile.h"
#include "tests/support/WebpDecoding.h"

namespace miragedots {
namespace {

using testing::DecodeWebp;

// Red, green, blue of distinct values in every channel and pixel, so that a
// swapped channel, a shifted row or a lost last pixel shows.
std::vector<uint8_t> Picture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // Keeps the low 8 bits of each draw. The standard fixes the output of mt19937 for a seed, so a
    // failing picture comes out the same on every run.
    for (uint8_t& value : rgb) value = static_cast<uint8_t>(random());
    return rgb;
}

// The picture as libwebp takes it; its rows given bottom row first and
// turned, when asked.
ArgbPicture RowsOf(const std::vector<uint8_t>& rgb, int width, bool fromBottom = false)
{
    // The height follows from the byte count: 2553 bytes at width 37 are 851 pixels, so 23 rows.
    // The width must not be 0 and must divide the pixel count.
    const int height = static_cast<int>(rgb.size() / 3 / static_cast<size_t>(width));
    ArgbPicture picture;
    picture.Reset(width, height);
    for (int r = 0; r < height; ++r) {
        const int y = fromBottom ? height - 1 - r : r;
        uint32_t* row = picture.AddRow();
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
            row[x] = ArgbOf(p[0], p[1], p[2]);
        }
    }
    // Undoes the bottom-first order, so both ways of filling give the same picture; without it the
    // decoded rows would compare upside down.
    if (fromBottom) picture.Reverse();
    return picture;
}

TEST(WebpWriterTest, StillDecodesToItsPixelsLosslessly)
{
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{37, 23}, std::pair{300, 2}}) {
        const std::vector<uint8_t> rgb = Picture(width, height, static_cast<unsigned>(width));
        MemoryFileSystem files;
        auto file = files.CreateForWriting("still.webp");
        // Odd heights go in bottom row first: 37 x 23 exercises the turning, 300 x 2 the plain
        // order, and for 1 x 1 both are the same.
        ASSERT_TRUE(WriteWebpStill(*file, RowsOf(rgb, width, height % 2 == 1)));
        const auto decoded = DecodeWebp(files.Written("still.webp").value());
        ASSERT_TRUE(decoded.ok) << width;
        EXPECT_TRUE(decoded.lossless);
        EXPECT_TRUE(decoded.opaque);
        EXPECT_EQ(decoded.width, width);
        EXPECT_EQ(decoded.height, height);
        ASSERT_EQ(decoded.frames.size(), 1u);
        EXPECT_EQ(decoded.frames[0].rgb, rgb) << width << " x " << height;
    }
}

// Each frame starts at 1000 k / fps rounded to the nearest millisecond: the
// first n durations add up to that for n, at every rate.
TEST(WebpWriterTest, FrameDurationsKeepTheRateOverTheAnimation)
{
    for (int fps = 1; fps <= 50; ++fps) {
        long long total = 0;
        for (long long n = 0; n < 400; ++n) {
            total += WebpFrameDuration(fps, n);
            const double exact = 1000.0 * static_cast<double>(n + 1) / fps;
            // Comparing the running total, not the single duration, shows rounding errors that add
            // up. Exactly 0.5 is allowed because a tie such as 62.5 ms at 16 fps may round either
            // way.
            ASSERT_LE(std::abs(static_cast<double>(total) - exact), 0.5) << fps << " fps, frame " << n;
        }
    }
    EXPECT_EQ(WebpFrameDuration(10, 0), 100);
    EXPECT_EQ(WebpFrameDuration(30, 0), 33);
    EXPECT_EQ(WebpFrameDuration(30, 1), 34);
    // Frame 1 at 24 fps runs from 41.67, rounded to 42, to 83.33, rounded to 83, so it lasts 41
    // ms.
    EXPECT_EQ(WebpFrameDuration(24, 1), 41);
}

TEST(WebpWriterTest, AnimationPlaysItsFramesAtTheirTimesForever)
{
    const int width = 29;
    const int height = 17;
    const int fps = 30;
    std::vector<std::vector<uint8_t>> pictures;
    MemoryFileSystem files;
    auto file = files.CreateForWriting("moving.webp");
    WebpAnimationWriter writer;
    ASSERT_TRUE(writer.Begin(*file, width, height, fps));
    for (unsigned k = 0; k < 4; ++k) {
        // A seed for each frame makes the pictures differ, so frames repeated or out of order
        // show.
        pictures.push_back(Picture(width, height, 100 + k));
        EncodedWebpFrame frame;
        ASSERT_TRUE(EncodeWebpFrame(RowsOf(pictures.back(), width), frame));
        ASSERT_TRUE(writer.WriteFrame(frame));
    }
    ASSERT_TRUE(writer.Finish());
    const std::vector<uint8_t> bytes = files.Written("moving.webp").value();
    // The RIFF size counts every byte after the first 8.
    ASSERT_GE(bytes.size(), 12u);
    // The size is stored lowest byte first. The top byte is widened to unsigned before its shift,
    // since 24 places could reach the sign bit of an int.
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t{bytes[7]} << 24, bytes.size() - 8);

    const auto decoded = DecodeWebp(bytes);
    ASSERT_TRUE(decoded.ok);
    EXPECT_TRUE(decoded.lossless);
    // In WebP a loop count of 0 means endless repetition.
    EXPECT_EQ(decoded.loopCount, 0);
    EXPECT_EQ(decoded.width, width);
    ASSERT_EQ(decoded.frames.size(), pictures.size());
    const int ends[] = {33, 67, 100, 133};
    for (size_t k = 0; k < pictures.size(); ++k) {
        EXPECT_EQ(decoded.frames[k].rgb, pictures[k]) << "frame " << k;
        EXPECT_EQ(decoded.frames[k].endMilliseconds, ends[k]) << "frame " << k;
    }
}

TEST(WebpWriterTest, PicturesBeyondWebpsSidesAreRefused)
{
    for (const auto& [width, height] : {std::pair{16384, 1}, std::pair{1, 16384}, std::pair{0, 5}, std::pair{5, 0}}) {
        const Status size = CheckWebpSize(width, height);
        ASSERT_FALSE(size);
        EXPECT_EQ(size.message().text, messages::kWebpTooLarge);
    }
    // The limit holds for each side by itself: both may be at the maximum of 16383 together.
    EXPECT_TRUE(CheckWebpSize(16383, 16383));
    MemoryFileSystem files;
    auto file = files.CreateForWriting("big.webp");
    WebpAnimationWriter writer;
    EXPECT_EQ(writer.Begin(*file, 16384, 10, 10).message().text, messages::kWebpTooLarge);
}

// A write that fails anywhere gives the message of the part being written.
TEST(WebpWriterTest, FailedWritesGiveTheirStepsMessage)
{
    const std::vector<uint8_t> rgb = Picture(8, 8, 1);
    {
        MemoryFileSystem files;
        auto file = files.CreateForWriting("still.webp");
        files.FailWriteCall(1);
        const Status written = WriteWebpStill(*file, RowsOf(rgb, 8));
        EXPECT_EQ(written.message().caption, messages::kDestinationFileError);
        EXPECT_EQ(written.message().text, messages::kWritingDestinationImageLine);
    }
    EncodedWebpFrame frame;
    // Encoding needs no writer or file, so one encoded frame serves all the cases below.
    ASSERT_TRUE(EncodeWebpFrame(RowsOf(rgb, 8), frame));
    struct Case {
        int failingWrite;  // 1 header, 2 and 3 the frame, 4 the size at the end
        const char* text;
    };
    for (const Case& c : {Case{1, messages::kWritingWebpHeader}, Case{2, messages::kWritingDestinationImageLine},
                          Case{3, messages::kWritingDestinationImageLine}, Case{4, messages::kWritingDestinationFile}}) {
        MemoryFileSystem files;
        auto file = files.CreateForWriting("moving.webp");
        // Set before Begin, which already makes the first write. Each case has its own file
        // system, so the count starts afresh.
        files.FailWriteCall(c.failingWrite);
        WebpAnimationWriter writer;
        Status status = writer.Begin(*file, 8, 8, 10);
        // Each step runs only if the one before succeeded, so the status keeps the message of the
        // step that failed.
        if (status) status = writer.WriteFrame(frame);
        if (status) status = writer.Finish();
        ASSERT_FALSE(status) << c.failingWrite;
        EXPECT_EQ(status.message().text, c.text) << c.failingWrite;
    }
    // A frame of another size than the canvas is refused, not written.
    MemoryFileSystem files;
    auto file = files.CreateForWriting("moving.webp");
    WebpAnimationWriter writer;
    ASSERT_TRUE(writer.Begin(*file, 9, 8, 10));
    // The frame is 8 x 8 and the canvas 9 x 8: a difference in width alone is enough.
    EXPECT_FALSE(writer.WriteFrame(frame));
}

}  // namespace
}  // namespace miragedots
