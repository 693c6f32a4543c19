#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/MessageTexts.h"
#include "imagefiles/GifWriter.h"
#include "io/MemoryFile.h"
#include "testkit/GifDecoding.h"

namespace miragedots {
namespace {

using testing::DecodeGif;

using IndexOf = std::function<uint8_t(int x, int y, int frame)>;

struct Animation {
    int width = 1;
    int height = 1;
    std::vector<Rgb> palette;
    int frames = 3;
    int fps = 10;
};

struct Written {
    Status status = Status::Ok();  // the first failure, if any
    std::vector<uint8_t> bytes;
    int writeCalls = 0;
};

// Writes the animation; every frame through BeginFrame(), or through
// BeginFrame(palettes[frame]) when given, then its rows; or, compressed
// apart, through EncodeGifFrame and WriteFrame.
Written Write(const Animation& a, const IndexOf& index, int failWriteCall = 0,
              const std::vector<std::vector<Rgb>>& palettes = {}, bool compressedApart = false)
{
    MemoryFileSystem files;
    Written out;
    {
        auto file = files.CreateForWriting("out.gif");
        files.FailWriteCall(failWriteCall);
        GifAnimationWriter writer;
        auto step = [&](Status status) {
            if (out.status && !status) out.status = status;
            return out.status.ok();
        };
        if (step(writer.Begin(*file, a.width, a.height, a.palette, a.fps))) {
            std::vector<uint8_t> row(static_cast<size_t>(a.width));
            std::vector<uint8_t> picture(static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
            for (int f = 0; f < a.frames && out.status && compressedApart; ++f) {
                for (int y = 0; y < a.height; ++y)
                    for (int x = 0; x < a.width; ++x) picture[static_cast<size_t>(y * a.width + x)] = index(x, y, f);
                const std::vector<Rgb>& palette = palettes.empty() ? a.palette : palettes[static_cast<size_t>(f)];
                EncodedGifFrame frame;
                if (step(EncodeGifFrame(a.width, a.height, palette, picture.data(), frame))) step(writer.WriteFrame(frame));
            }
            for (int f = 0; f < a.frames && out.status && !compressedApart; ++f) {
                if (!step(palettes.empty() ? writer.BeginFrame() : writer.BeginFrame(palettes[static_cast<size_t>(f)])))
                    break;
                for (int y = 0; y < a.height && out.status; ++y) {
                    for (int x = 0; x < a.width; ++x) row[static_cast<size_t>(x)] = index(x, y, f);
                    step(writer.WriteRow(row.data()));
                }
                if (out.status) step(writer.EndFrame());
            }
            if (out.status) step(writer.Finish());
        }
    }
    out.bytes = files.Written("out.gif").value_or(std::vector<uint8_t>{});
    out.writeCalls = files.writeCalls;
    return out;
}

std::vector<Rgb> Palette(int entries, int salt = 0)
{
    std::vector<Rgb> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(Rgb{uint8_t(i * 11 + 1 + salt), uint8_t(255 - i), uint8_t(i * 5 + salt * 3)});
    return palette;
}

// The GIF colour table: the palette, then black up to a power of two.
std::vector<Rgb> Padded(std::vector<Rgb> palette)
{
    size_t size = 2;
    while (size < palette.size()) size *= 2;
    palette.resize(size, Rgb{0, 0, 0});
    return palette;
}

// Sizes from a single pixel to a wide strip, palettes from two entries to
// 256 and sizes between powers of two: decoded by giflib, the screen, the
// palette, the frames and every pixel's index are what was written, each
// frame a full-screen image with the delay, and the loop extension once
// with a count of 0 (forever).
TEST(GifWriterTest, EveryAnimationDecodesToTheIndicesWritten)
{
    struct Case {
        int width;
        int height;
        int entries;
    };
    for (const Case c : {Case{1, 1, 2}, Case{7, 3, 16}, Case{300, 2, 256}, Case{7, 3, 2}, Case{300, 2, 16},
                         Case{1, 1, 256}, Case{5, 4, 3}, Case{9, 2, 100}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + std::to_string(c.entries));
        const Animation a{c.width, c.height, Palette(c.entries), 3, 10};
        const IndexOf index = [&](int x, int y, int f) { return uint8_t((x * 7 + y * 13 + f * 5 + x * y) % c.entries); };
        const Written written = Write(a, index);
        ASSERT_TRUE(written.status) << written.status.message().text;
        const auto gif = DecodeGif(written.bytes);
        ASSERT_TRUE(gif.ok);
        EXPECT_EQ(gif.version, "GIF89a");
        EXPECT_EQ(gif.width, c.width);
        EXPECT_EQ(gif.height, c.height);
        EXPECT_EQ(gif.globalPalette, Padded(a.palette));
        EXPECT_EQ(gif.loopExtensions, 1);
        EXPECT_EQ(gif.loopCount, 0);
        ASSERT_EQ(gif.frames.size(), 3u);
        for (int f = 0; f < 3; ++f) {
            const auto& frame = gif.frames[static_cast<size_t>(f)];
            EXPECT_EQ(frame.left, 0);
            EXPECT_EQ(frame.top, 0);
            ASSERT_EQ(frame.width, c.width);
            ASSERT_EQ(frame.height, c.height);
            EXPECT_FALSE(frame.interlaced);
            EXPECT_TRUE(frame.localPalette.empty());
            EXPECT_EQ(frame.delay, 10);
            EXPECT_EQ(frame.transparentIndex, -1);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    ASSERT_EQ(frame.Index(x, y), index(x, y, f)) << "frame " << f << " at " << x << "," << y;
        }
    }
}

// The file's first bytes as the GIF89a layout has them, read without
// giflib: the signature, the screen (7 x 300, low byte first), a global
// table of 16 entries (flag 0x80, 16 = 2 to the power 3 + 1), then the
// loop block: extension 0x21 0xFF, 11 bytes "NETSCAPE2.0", sub-block 1
// with a loop count of 0, terminator; then the first frame's graphic
// control extension with its delay of 4 (24 fps).
TEST(GifWriterTest, TheHeaderAndLoopBlockHaveTheirBytes)
{
    const Animation a{7, 300, Palette(10), 1, 24};
    const Written written = Write(a, [](int, int, int) { return uint8_t{0}; });
    ASSERT_TRUE(written.status);
    const std::vector<uint8_t> head{'G', 'I', 'F', '8', '9', 'a', 7, 0, 44, 1};
    ASSERT_GT(written.bytes.size(), 13u + 48u + 19u + 8u);
    EXPECT_EQ(std::vector<uint8_t>(written.bytes.begin(), written.bytes.begin() + 10), head);
    EXPECT_EQ(written.bytes[10] & 0x87, 0x83) << "a global table of 16 entries";
    const size_t loop = 13 + 16 * 3;
    const std::vector<uint8_t> loopBlock{0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                         3,    1,    0,  0,   0};
    EXPECT_EQ(std::vector<uint8_t>(written.bytes.begin() + loop, written.bytes.begin() + loop + 19), loopBlock);
    const size_t control = loop + 19;
    EXPECT_EQ(written.bytes[control], 0x21);
    EXPECT_EQ(written.bytes[control + 1], 0xF9);
    EXPECT_EQ(written.bytes[control + 2], 4);
    EXPECT_EQ(written.bytes[control + 4] | (written.bytes[control + 5] << 8), 4) << "the delay";
    EXPECT_EQ(written.bytes.back(), 0x3B) << "the trailer";
}

// The delay is 100 / fps centiseconds, rounded to the nearest (halves up),
// for rates brought into 1 to 50; the file carries it on every frame.
TEST(GifWriterTest, TheDelayIsTheRateInCentiseconds)
{
    const auto model = [](int fps) {
        const int rate = fps < 1 ? 1 : fps > 50 ? 50 : fps;
        return static_cast<int>(std::floor(100.0 / rate + 0.5));
    };
    for (int fps = -1; fps <= 52; ++fps) EXPECT_EQ(GifFrameDelay(fps), model(fps)) << fps << " fps";
    const std::pair<int, int> kWritten[] = {{1, 100}, {3, 33}, {8, 13}, {10, 10}, {24, 4}, {30, 3}, {50, 2}};
    for (const auto& [fps, delay] : kWritten) {
        const Animation a{4, 2, Palette(2), 2, fps};
        const Written written = Write(a, [](int x, int, int f) { return uint8_t((x + f) & 1); });
        ASSERT_TRUE(written.status);
        const auto gif = DecodeGif(written.bytes);
        ASSERT_TRUE(gif.ok);
        ASSERT_EQ(gif.frames.size(), 2u);
        for (const auto& frame : gif.frames) EXPECT_EQ(frame.delay, delay) << fps << " fps";
    }
}

// Only the low bits a padded table needs are stored: with 3 entries
// (a table of 4), index 3 is the black padding entry and 6 wraps to 2;
// with 2 entries (whose pixels giflib codes in 2 bits), 2 and 3 wrap to 0
// and 1, never past the table. A frame with a table of its own wraps by
// its own size.
TEST(GifWriterTest, IndicesBeyondThePaletteKeepTheirLowBits)
{
    const IndexOf index = [](int x, int, int) { return uint8_t(x == 3 ? 6 : x); };
    const Animation a{4, 1, Palette(3), 1, 10};
    const Written written = Write(a, index);
    ASSERT_TRUE(written.status);
    const auto gif = DecodeGif(written.bytes);
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].indices, (std::vector<uint8_t>{0, 1, 2, 2}));
    EXPECT_EQ(gif.globalPalette[3], (Rgb{0, 0, 0}));

    const Animation twoColours{4, 1, Palette(16), 2, 10};
    const Written own = Write(twoColours, [](int x, int, int) { return uint8_t(x + 13); }, 0, {Palette(2, 1), Palette(16)});
    ASSERT_TRUE(own.status);
    const auto ownGif = DecodeGif(own.bytes);
    ASSERT_TRUE(ownGif.ok);
    ASSERT_EQ(ownGif.frames.size(), 2u);
    EXPECT_EQ(ownGif.frames[0].indices, (std::vector<uint8_t>{1, 0, 1, 0}));
    EXPECT_EQ(ownGif.frames[1].indices, (std::vector<uint8_t>{13, 14, 15, 0}));
}

// A frame given the global palette again repeats nothing; a frame with
// other colours carries them as its own table, padded like the global one.
TEST(GifWriterTest, AFrameWithOtherColoursCarriesItsOwnTable)
{
    const Animation a{6, 2, Palette(16), 3, 10};
    const std::vector<std::vector<Rgb>> palettes = {Palette(16), Palette(16, 7), Palette(5, 2)};
    const IndexOf index = [](int x, int y, int f) { return uint8_t((x + y + f) % 5); };
    const Written written = Write(a, index, 0, palettes);
    ASSERT_TRUE(written.status) << written.status.message().text;
    const auto gif = DecodeGif(written.bytes);
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 3u);
    EXPECT_TRUE(gif.frames[0].localPalette.empty());
    EXPECT_EQ(gif.frames[1].localPalette, Palette(16, 7));
    EXPECT_EQ(gif.frames[2].localPalette, Padded(Palette(5, 2)));
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x) ASSERT_EQ(gif.frames[static_cast<size_t>(f)].Index(x, y), index(x, y, f));
}

// Rows go to the file as they come, gathered into large writes: half a
// large frame in, the file already holds more than the header and a few
// blocks.
TEST(GifWriterTest, RowsReachTheFileBeforeTheFrameEnds)
{
    MemoryFileSystem files;
    auto file = files.CreateForWriting("out.gif");
    GifAnimationWriter writer;
    constexpr int kWidth = 1000;
    ASSERT_TRUE(writer.Begin(*file, kWidth, 200, Palette(256), 10));
    ASSERT_TRUE(writer.BeginFrame());
    std::vector<uint8_t> row(kWidth);
    uint32_t noise = 12345;
    for (int y = 0; y < 100; ++y) {
        for (auto& value : row) {
            noise = noise * 1103515245u + 12345u;
            value = static_cast<uint8_t>(noise >> 24);
        }
        ASSERT_TRUE(writer.WriteRow(row.data()));
    }
    // 100 rows of noise at 8 bits or more a pixel, in writes of about
    // 16 KiB rather than giflib's sub-blocks of 255 bytes.
    const size_t written = files.Written("out.gif")->size();
    EXPECT_GT(written, size_t{50} * kWidth);
    EXPECT_LE(static_cast<size_t>(files.writeCalls), written / 16000 + 2);
}

// Calls out of order, and palettes a GIF cannot hold, fail with the
// writer's messages instead of writing a broken file.
TEST(GifWriterTest, CallsOutOfOrderAndUnfitPalettesFail)
{
    MemoryFileSystem files;
    auto file = files.CreateForWriting("out.gif");
    const uint8_t row[3] = {0, 1, 0};
    {
        GifAnimationWriter writer;
        for (const auto& palette : {Palette(0), Palette(1), Palette(257)})
            EXPECT_EQ(writer.Begin(*file, 3, 2, palette, 10).message().text, messages::kWritingGifHeader);
        EXPECT_FALSE(writer.Begin(*file, 0, 2, Palette(2), 10));
        EXPECT_FALSE(writer.Begin(*file, 3, 70000, Palette(2), 10));
    }
    GifAnimationWriter writer;
    ASSERT_TRUE(writer.Begin(*file, 3, 2, Palette(2), 10));
    EXPECT_EQ(writer.WriteRow(row).message().text, messages::kWritingDestinationImageLine);
    EXPECT_FALSE(writer.EndFrame());
    EXPECT_EQ(writer.BeginFrame(Palette(300)).message().text, messages::kWritingGifFrameHeader);
    ASSERT_TRUE(writer.BeginFrame());
    EXPECT_FALSE(writer.BeginFrame());
    ASSERT_TRUE(writer.WriteRow(row));
    EXPECT_FALSE(writer.EndFrame()) << "a row is missing";
    EXPECT_EQ(writer.Finish().message().text, messages::kWritingGifTrailer) << "inside a frame";
    ASSERT_TRUE(writer.WriteRow(row));
    EXPECT_FALSE(writer.WriteRow(row)) << "one row too many";
    ASSERT_TRUE(writer.EndFrame());
    EXPECT_EQ(writer.framesWritten(), 1);
    ASSERT_TRUE(writer.Finish());
    EXPECT_FALSE(writer.BeginFrame()) << "after the trailer";
}

// Every write call of a small animation failing in turn: the writer stops
// with the step's message under "Destination File Error", never crashes,
// and the first write past the last succeeds.
TEST(GifWriterTest, AFailedWriteGivesTheStepsMessage)
{
    const Animation a{40, 3, Palette(16), 2, 10};
    const IndexOf index = [](int x, int y, int f) { return uint8_t((x * 3 + y + f) % 16); };
    MemoryFileSystem counting;
    {
        auto file = counting.CreateForWriting("out.gif");
        GifAnimationWriter writer;
        ASSERT_TRUE(writer.Begin(*file, a.width, a.height, a.palette, a.fps));
    }
    const int headerWrites = counting.writeCalls;
    const std::vector<std::string> kTexts = {messages::kWritingGifHeader, messages::kWritingGifFrameHeader,
                                             messages::kWritingDestinationImageLine, messages::kWritingGifTrailer};
    std::vector<std::string> seen;
    int call = 1;
    for (;; ++call) {
        const Written written = Write(a, index, call);
        if (written.status) break;
        EXPECT_EQ(written.status.message().caption, messages::kDestinationFileError);
        EXPECT_EQ(written.status.kind(), FailureKind::IoFailed);
        const std::string& text = written.status.message().text;
        ASSERT_NE(std::find(kTexts.begin(), kTexts.end(), text), kTexts.end()) << text;
        if (call <= headerWrites) {
            EXPECT_EQ(text, messages::kWritingGifHeader) << "call " << call;
        }
        if (seen.empty() || seen.back() != text) seen.push_back(text);
    }
    EXPECT_GT(call, headerWrites + 3);
    EXPECT_EQ(seen.front(), messages::kWritingGifHeader);
    EXPECT_EQ(seen.back(), messages::kWritingGifTrailer) << "the trailer is the last write";
    EXPECT_NE(std::find(seen.begin(), seen.end(), messages::kWritingDestinationImageLine), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), messages::kWritingGifFrameHeader), seen.end());
}

// A frame compressed apart and written whole gives the file the bytes its
// rows would have, in the same writes: palettes of every table size, own
// tables and repeated global ones, indices beyond the palette, and noise
// enough to fill giflib's code table (its clear codes) and to cross many
// sub-blocks.
TEST(GifWriterTest, FramesCompressedApartWriteTheBytesOfTheirRows)
{
    struct Case {
        const char* name;
        Animation animation;
        std::vector<std::vector<Rgb>> palettes;  // empty: the global one
        IndexOf index;
    };
    const auto noise = [](int x, int y, int f) {
        uint32_t n = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                     static_cast<uint32_t>(f) * 83492791u;
        n = n * 1103515245u + 12345u;
        return uint8_t(n >> 23);
    };
    const std::vector<Case> cases = {
        {"one pixel", {1, 1, Palette(2), 2, 10}, {}, [](int, int, int f) { return uint8_t(f); }},
        {"two colours, indices past them", {7, 3, Palette(2), 3, 24}, {}, [](int x, int y, int f) { return uint8_t(x + y + f); }},
        {"three colours padded", {9, 4, Palette(3), 2, 10}, {}, [](int x, int y, int) { return uint8_t((x * y) % 7); }},
        {"256 colours of noise", {300, 40, Palette(256), 2, 10}, {}, noise},
        {"16 colours of noise", {200, 50, Palette(16), 2, 50}, {}, noise},
        {"own tables", {40, 30, Palette(16), 4, 10}, {Palette(16), Palette(16, 7), Palette(5, 2), Palette(16)}, noise},
        {"own tables of other sizes", {64, 20, Palette(4), 3, 10}, {Palette(256, 1), Palette(2, 3), Palette(4)}, noise},
    };
    for (const Case& c : cases) {
        const Written rows = Write(c.animation, c.index, 0, c.palettes);
        const Written apart = Write(c.animation, c.index, 0, c.palettes, true);
        ASSERT_TRUE(rows.status) << c.name;
        ASSERT_TRUE(apart.status) << c.name << ": " << apart.status.message().text;
        EXPECT_EQ(apart.bytes, rows.bytes) << c.name;
        EXPECT_EQ(apart.writeCalls, rows.writeCalls) << c.name;
    }
}

// Every write call failing in turn gives the same message either way.
TEST(GifWriterTest, AFrameCompressedApartFailsAsItsRowsWould)
{
    const Animation a{300, 30, Palette(16), 2, 10};
    const IndexOf index = [](int x, int y, int f) { return uint8_t((x * x + y * 3 + f) % 16); };
    const int calls = Write(a, index).writeCalls;
    ASSERT_GT(calls, 4);
    for (int call = 1; call <= calls; ++call) {
        const Written rows = Write(a, index, call);
        const Written apart = Write(a, index, call, {}, true);
        ASSERT_FALSE(rows.status) << "call " << call;
        EXPECT_EQ(apart.status.message(), rows.status.message()) << "call " << call;
        EXPECT_EQ(apart.bytes, rows.bytes) << "call " << call;
    }
}

// What cannot be compressed or does not fit the screen is refused with the
// writer's messages, and nothing of the frame reaches the file.
TEST(GifWriterTest, UnfitFramesAreRefused)
{
    const uint8_t pixels[6] = {0, 1, 0, 1, 1, 0};
    EncodedGifFrame frame;
    for (const auto& palette : {Palette(1), Palette(257)})
        EXPECT_EQ(EncodeGifFrame(3, 2, palette, pixels, frame).message().text, messages::kWritingDestinationImageLine);
    EXPECT_FALSE(EncodeGifFrame(0, 2, Palette(2), pixels, frame));
    EXPECT_FALSE(EncodeGifFrame(3, 70000, Palette(2), pixels, frame));

    MemoryFileSystem files;
    auto file = files.CreateForWriting("out.gif");
    GifAnimationWriter writer;
    ASSERT_TRUE(writer.Begin(*file, 3, 2, Palette(2), 10));
    const size_t header = files.Written("out.gif")->size();
    ASSERT_TRUE(EncodeGifFrame(2, 3, Palette(2), pixels, frame));
    EXPECT_EQ(writer.WriteFrame(frame).message().text, messages::kWritingGifFrameHeader) << "another size";
    ASSERT_TRUE(EncodeGifFrame(3, 2, Palette(2), pixels, frame));
    EncodedGifFrame cut = frame;
    cut.data.pop_back();
    EXPECT_EQ(writer.WriteFrame(cut).message().text, messages::kWritingGifFrameHeader) << "no end block";
    EncodedGifFrame trailing = frame;
    trailing.data.push_back(0);
    EXPECT_FALSE(writer.WriteFrame(trailing)) << "bytes after the end block";
    EXPECT_EQ(files.Written("out.gif")->size(), header);
    ASSERT_TRUE(writer.WriteFrame(frame));
    EXPECT_EQ(writer.framesWritten(), 1);
    ASSERT_TRUE(writer.Finish());
    const auto gif = DecodeGif(*files.Written("out.gif"));
    ASSERT_TRUE(gif.ok);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_EQ(gif.frames[0].indices, std::vector<uint8_t>(pixels, pixels + 6));
}

}  // namespace
}  // namespace miragedots
