/*
 * Checks the bytes that WriteBmpHeader and WriteBmpLine put into an in-memory file for one-bit and
 * eight-bit output. The header tests read the fields back by their BMP offsets and compare the
 * palette with black and white or with the given ColorTables. The row test passes one value a
 * pixel and looks at the packed and padded bytes. The last test makes chosen write calls fail and
 * expects a message naming the part being written.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imagefiles/BmpFormat.h"
#include "imagefiles/BmpWriter.h"
#include "imagefiles/LittleEndian.h"
#include "io/MemoryFile.h"

namespace miragedots {
namespace {

// The tables may be null even for a colour style: the header keeps its full length of 1078 bytes,
// which the size cases rely on.
std::vector<uint8_t> WriteHeader(OutputStyle style, int width, int height, const ColorTables* tables = nullptr)
{
    MemoryFileSystem files;
    auto file = files.CreateForWriting("out");
    const DestinationFormat format{style, width, height, tables, nullptr};
    EXPECT_TRUE(WriteBmpHeader(*file, format).ok());
    return *files.Written("out");
}

TEST(BmpWriterTest, HeaderFieldsFollowTheStyleAndSize)
{
    struct Case {
        OutputStyle style;
        int width, height;
        uint32_t offBits, size;
        uint16_t bitCount;
    };
    // Rows are filled up to a multiple of 4 bytes: 33 one-bit pixels need 5 bytes and take 8, so
    // the file size is 62 + 8 * 7 = 118. Pixels start at 14 + 40 + 2 * 4 = 62 or at 14 + 40 + 256
    // * 4 = 1078. The largest case comes to 268428342 bytes, which fits the 32-bit size field.
    const Case cases[] = {
        {OutputStyle::BlackWhiteRds, 33, 7, 62, 62 + 8 * 7, 1},
        {OutputStyle::BlackWhiteRds, 32, 3, 62, 62 + 4 * 3, 1},
        {OutputStyle::BlackWhiteRds, 1, 1, 62, 66, 1},
        {OutputStyle::RandomColorRds, 5, 3, 1078, 1078 + 8 * 3, 8},
        {OutputStyle::CustomColorRds, 640, 480, 1078, 308278, 8},
        {OutputStyle::BlackWhiteRds, 8191, 32767, 62, 62 + 1024u * 32767u, 1},
        {OutputStyle::CustomColorRds, 8191, 32767, 1078, 1078 + 8192u * 32767u, 8},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = WriteHeader(c.style, c.width, c.height);
        // No row is written here, yet the size field checked below already counts the rows to
        // come.
        ASSERT_EQ(bytes.size(), c.offBits);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(ReadU32(&bytes[2]), c.size) << c.width << "x" << c.height;
        EXPECT_EQ(ReadU32(&bytes[6]), 0u);
        EXPECT_EQ(ReadU32(&bytes[10]), c.offBits);
        EXPECT_EQ(ReadU32(&bytes[14]), 40u);
        EXPECT_EQ(ReadU32(&bytes[18]), uint32_t(c.width));
        EXPECT_EQ(ReadU32(&bytes[22]), uint32_t(c.height));
        EXPECT_EQ(ReadU16(&bytes[26]), 1);
        EXPECT_EQ(ReadU16(&bytes[28]), c.bitCount);
        // Compression, image size, resolution and the colour counts. Zero stands for uncompressed
        // rows and a full palette.
        for (int at = 30; at < 54; ++at) EXPECT_EQ(bytes[at], 0) << at;
    }
}

TEST(BmpWriterTest, PalettesAreBlackWhiteOrTheColourTables)
{
    const std::vector<uint8_t> bw = WriteHeader(OutputStyle::BlackWhiteRds, 8, 1);
    EXPECT_EQ(std::vector<uint8_t>(bw.begin() + 54, bw.end()), (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));

    ColorTables tables;
    for (int i = 0; i < 256; ++i) {
        tables.red[i] = uint16_t(i);
        tables.green[i] = uint16_t(255 - i);
        tables.blue[i] = uint16_t(0x100 + i / 2);  // only the low byte is stored
    }
    const std::vector<uint8_t> colour = WriteHeader(OutputStyle::RandomColorRds, 8, 1, &tables);
    for (int i = 0; i < 256; ++i) {
        const uint8_t* quad = &colour[54 + 4 * i];
        // For i = 255 the blue table holds 0x17F and the file gets 0x7F, which is 127.
        EXPECT_EQ(quad[0], i / 2);
        EXPECT_EQ(quad[1], 255 - i);
        EXPECT_EQ(quad[2], i);
        EXPECT_EQ(quad[3], 0);
    }
}

TEST(BmpWriterTest, RowsPackLeftmostPixelHighAndPadWithTheFollowingEntries)
{
    MemoryFileSystem files;
    auto file = files.CreateForWriting("out");
    // Packing runs to the end of the last 32-pixel group, so 33 pixels need 64 entries.
    std::vector<uint8_t> values(64, 0), row(64, 0xEE);
    // 33 pixels: 1 0 1 1 0 0 0 1 | 24 zeros | 3 (odd: a dot); the rest of
    // the last 32-pixel group is filler.
    const uint8_t first[] = {1, 0, 1, 1, 0, 0, 0, 1};
    std::copy(std::begin(first), std::end(first), values.begin());
    values[32] = 3;
    ASSERT_TRUE(WriteBmpLine(*file, DestinationFormat{OutputStyle::BlackWhiteRds, 33, 1}, values.data(), row.data()).ok());
    // The bits 10110001 make 0xB1. Pixel 32 is the top bit of the fifth byte, hence 0x80.
    EXPECT_EQ(*files.Written("out"), (std::vector<uint8_t>{0xB1, 0, 0, 0, 0x80, 0, 0, 0}));

    auto eight = files.CreateForWriting("eight");
    // Five pixels, then the three filler entries that bring the row to 8 bytes.
    std::vector<uint8_t> colours{7, 255, 0, 9, 130, 0, 0, 0};
    ASSERT_TRUE(
        WriteBmpLine(*eight, DestinationFormat{OutputStyle::RandomColorRds, 5, 1}, colours.data(), row.data()).ok());
    EXPECT_EQ(*files.Written("eight"), colours);
}

TEST(BmpWriterTest, EachFailedWriteNamesItsPart)
{
    const char* texts[] = {"Unable to write destination BITMAPFILEHEADER", "Unable to write destination BITMAPINFOHEADER",
                           "Unable to write destination palette"};
    // The header goes out in three write calls in the order of the texts, so the number of the
    // failing call picks the text.
    for (int call = 1; call <= 3; ++call) {
        MemoryFileSystem files;
        auto file = files.CreateForWriting("out");
        files.FailWriteCall(call);
        const Status status = WriteBmpHeader(*file, DestinationFormat{OutputStyle::BlackWhiteRds, 8, 1});
        EXPECT_EQ(status.message(), (Message{"Destination File Error", texts[call - 1]}));
    }
    MemoryFileSystem files;
    auto file = files.CreateForWriting("out");
    files.FailWriteCall(1);
    // Eight pixels still need 32 entries, a whole group.
    std::vector<uint8_t> values(32, 0), row(32);
    EXPECT_EQ(WriteBmpLine(*file, DestinationFormat{OutputStyle::BlackWhiteRds, 8, 1}, values.data(), row.data())
                  .message(),
              (Message{"Destination File Error", "Unable to write destination image line"}));
}

}  // namespace
}  // namespace miragedots
