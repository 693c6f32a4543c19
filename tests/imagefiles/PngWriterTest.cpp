#include <gtest/gtest.h>

#include "imagefiles/PngWriter.h"
#include "io/MemoryFile.h"
#include "tests/support/PngDecoding.h"

namespace miragedots {
namespace {

using testing::DecodePng;

struct Written {
    Status begun = Status::Ok();
    Status lastRow = Status::Ok();
    bool finished = false;
    std::vector<uint8_t> bytes;
};

// Writes `height` rows whose values are value(x, y) (three a pixel for
// true colour).
Written Write(const PngLayout& layout, const std::function<uint8_t(int x, int y, int part)>& value,
              int failWriteCall = 0)
{
    MemoryFileSystem files;
    Written out;
    {
        auto file = files.CreateForWriting("out.png");
        files.FailWriteCall(failWriteCall);
        PngWriter writer;
        out.begun = writer.Begin(*file, layout);
        const int parts = layout.trueColor ? 3 : 1;
        std::vector<uint8_t> row(static_cast<size_t>(layout.width * parts));
        for (int y = 0; out.begun && y < layout.height; ++y) {
            for (int x = 0; x < layout.width; ++x)
                for (int p = 0; p < parts; ++p) row[static_cast<size_t>(x * parts + p)] = value(x, y, p);
            out.lastRow = writer.WriteRow(row.data());
            if (!out.lastRow) break;
        }
        out.finished = writer.finished();
    }
    out.bytes = files.Written("out.png").value_or(std::vector<uint8_t>{});
    return out;
}

std::vector<Rgb> Palette(int entries)
{
    std::vector<Rgb> palette;
    for (int i = 0; i < entries; ++i) palette.push_back(Rgb{uint8_t(i * 11 + 1), uint8_t(255 - i), uint8_t(i * 5)});
    return palette;
}

// Each layout, odd widths so the last byte of a packed row is partial
// (1 bit: several groups of eight pixels, packed together, before it):
// decoded by libspng, every pixel is the palette colour of its value (only
// the low bits counting) or its own red, green, blue.
TEST(PngWriterTest, EveryLayoutDecodesToTheValuesWritten)
{
    struct Case {
        int bitDepth;
        bool trueColor;
        int paletteEntries;
        int width;
    };
    for (const Case c : {Case{1, false, 2, 37}, Case{4, false, 16, 9}, Case{8, false, 256, 7}, Case{8, true, 0, 11}}) {
        const PngLayout layout{c.width, 6, c.bitDepth, c.trueColor, Palette(c.paletteEntries)};
        auto value = [](int x, int y, int p) { return static_cast<uint8_t>(x * 31 + y * 17 + p * 7 + 0x40); };
        const Written written = Write(layout, value);
        ASSERT_TRUE(written.begun) << written.begun.message().text;
        ASSERT_TRUE(written.lastRow);
        EXPECT_TRUE(written.finished);
        const auto decoded = DecodePng(written.bytes);
        ASSERT_TRUE(decoded.ok) << "depth " << c.bitDepth;
        EXPECT_EQ(decoded.bitDepth, c.bitDepth);
        EXPECT_EQ(decoded.colorType, c.trueColor ? 2 : 3);
        EXPECT_EQ(decoded.paletteEntries, c.paletteEntries);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* pixel = decoded.Pixel(x, y);
                if (c.trueColor) {
                    for (int p = 0; p < 3; ++p) ASSERT_EQ(pixel[p], value(x, y, p)) << x << "," << y;
                    continue;
                }
                const Rgb expected = layout.palette[static_cast<size_t>(value(x, y, 0) & ((1 << c.bitDepth) - 1))];
                ASSERT_EQ((Rgb{pixel[0], pixel[1], pixel[2]}), expected) << "depth " << c.bitDepth << " " << x << "," << y;
            }
        }
    }
}

// Whichever write fails, the writer says so: the first belongs to the
// header, the last to the image data, which libspng flushes as its
// buffers fill and when the last row ends the file.
TEST(PngWriterTest, EveryFailedWriteGivesADestinationMessage)
{
    const PngLayout layout{300, 200, 8, false, Palette(256)};
    auto value = [](int x, int y, int) { return static_cast<uint8_t>((x * 7919 + y * 104729) >> 3); };
    MemoryFileSystem counter;
    {
        auto file = counter.CreateForWriting("count.png");
        PngWriter writer;
        ASSERT_TRUE(writer.Begin(*file, layout));
        std::vector<uint8_t> row(300);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) row[size_t(x)] = value(x, y, 0);
            ASSERT_TRUE(writer.WriteRow(row.data()));
        }
    }
    const int calls = counter.writeCalls;
    ASSERT_GE(calls, 2);
    for (int failing = 1; failing <= calls; ++failing) {
        const Written written = Write(layout, value, failing);
        const Status failure = written.begun ? written.lastRow : written.begun;
        ASSERT_FALSE(failure.ok()) << "write " << failing;
        EXPECT_FALSE(written.finished);
        EXPECT_EQ(failure.message().caption, "Destination File Error");
        if (failing == 1) {
            EXPECT_EQ(failure.message().text, "Unable to write destination PNG header");
        }
        if (failing == calls) {
            EXPECT_EQ(failure.message().text, "Unable to write destination image line");
        }
    }
}

}  // namespace
}  // namespace miragedots
