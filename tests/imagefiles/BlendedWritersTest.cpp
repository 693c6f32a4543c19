#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imagefiles/DestinationWriter.h"
#include "io/MemoryFile.h"
#include "tests/support/PngDecoding.h"

// The files an oversampled (blended) run writes: 8-bit grey for black and
// white, 24-bit colour for the other styles, in every destination kind.
// BMP and Targa files are taken apart here by their published layouts; PNG
// files are decoded by libspng.
namespace miragedots {
namespace {

constexpr int kWidth = 7;  // odd: BMP rows need filler
constexpr int kHeight = 3;

uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return uint32_t(U16(b, at)) | uint32_t(U16(b, at + 2)) << 16; }

// The value of part `part` (0 for grey, 0 to 2 for blue, green, red) of
// pixel x of the `line`-th line given to the writer.
uint8_t ValueAt(int x, int line, int part) { return uint8_t(x * 37 + line * 101 + part * 13 + 5); }

// Writes kHeight lines of `parts` bytes a pixel, each followed by zeroed
// entries as the job's output lines are. The colour styles have their
// tables, which a blended file leaves out.
std::vector<uint8_t> WriteBlended(DestinationKind kind, OutputStyle style, const SourceImageInfo* source = nullptr)
{
    ColorTables tables;
    for (int i = 0; i < 256; ++i) tables.red[i] = tables.green[i] = tables.blue[i] = uint16_t(i);
    MemoryFileSystem files;
    {
        auto file = files.CreateForWriting("out");
        std::vector<uint8_t> rowBytes(kDestinationLineBytes);
        auto writer = MakeDestinationWriter(kind, *file, rowBytes.data());
        DestinationFormat format{style, kWidth, kHeight, &tables, source};
        format.blended = true;
        EXPECT_TRUE(writer->WriteHeader(format).ok());
        const int parts = style == OutputStyle::BlackWhiteRds ? 1 : 3;
        for (int line = 0; line < kHeight; ++line) {
            std::vector<uint8_t> values(64, 0);
            for (int x = 0; x < kWidth; ++x)
                for (int p = 0; p < parts; ++p) values[size_t(x * parts + p)] = ValueAt(x, line, p);
            EXPECT_TRUE(writer->WriteLine(values.data()).ok());
        }
        EXPECT_TRUE(writer->Finish().ok());
    }
    return *files.Written("out");
}

const OutputStyle kColourStyles[] = {OutputStyle::RandomColorRds, OutputStyle::CustomColorRds,
                                     OutputStyle::DualImageStereogram};

TEST(BlendedWritersTest, BmpBlackAndWhiteIsEightBitGreyWithAGreyPalette)
{
    const std::vector<uint8_t> bmp = WriteBlended(DestinationKind::Bmp, OutputStyle::BlackWhiteRds);
    const size_t rowBytes = 8;  // 7 bytes, filled up to a multiple of 4
    const uint32_t offBits = 14 + 40 + 256 * 4;
    ASSERT_EQ(bmp.size(), offBits + rowBytes * kHeight);
    EXPECT_EQ(U16(bmp, 0), 0x4D42);
    EXPECT_EQ(U32(bmp, 2), bmp.size());
    EXPECT_EQ(U32(bmp, 10), offBits);
    EXPECT_EQ(U32(bmp, 18), uint32_t(kWidth));
    EXPECT_EQ(U32(bmp, 22), uint32_t(kHeight));  // positive: bottom row first
    EXPECT_EQ(U16(bmp, 28), 8);
    for (int i = 0; i < 256; ++i) {
        const size_t quad = 54 + size_t(i) * 4;
        EXPECT_EQ((std::vector<uint8_t>(bmp.begin() + long(quad), bmp.begin() + long(quad) + 4)),
                  (std::vector<uint8_t>{uint8_t(i), uint8_t(i), uint8_t(i), 0}))
            << i;
    }
    for (int line = 0; line < kHeight; ++line) {
        const size_t row = offBits + rowBytes * size_t(line);
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(bmp[row + size_t(x)], ValueAt(x, line, 0)) << x << "," << line;
        EXPECT_EQ(bmp[row + 7], 0);
    }
}

TEST(BlendedWritersTest, BmpColourStylesAreTwentyFourBitWithoutPalette)
{
    for (const OutputStyle style : kColourStyles) {
        const std::vector<uint8_t> bmp = WriteBlended(DestinationKind::Bmp, style);
        const size_t rowBytes = 24;  // 21 bytes, filled up to a multiple of 4
        ASSERT_EQ(bmp.size(), 54 + rowBytes * kHeight) << int(style);
        EXPECT_EQ(U32(bmp, 10), 54u);
        EXPECT_EQ(U16(bmp, 28), 24);
        EXPECT_EQ(U32(bmp, 46), 0u);  // no palette entries
        for (int line = 0; line < kHeight; ++line) {
            const size_t row = 54 + rowBytes * size_t(line);
            // Stored blue, green, red, as the line holds them.
            for (int x = 0; x < kWidth; ++x)
                for (int p = 0; p < 3; ++p) ASSERT_EQ(bmp[row + size_t(3 * x + p)], ValueAt(x, line, p));
            for (size_t filler = 21; filler < rowBytes; ++filler) EXPECT_EQ(bmp[row + filler], 0);
        }
    }
}

// A Targa header is 18 bytes, then the ID "Created by MIRAGEDOTS" (21),
// then (no colour map) the pixels.
TEST(BlendedWritersTest, TargaIsGreyOrTrueColourWithoutColourMap)
{
    struct Case {
        OutputStyle style;
        uint8_t imageType, pixelDepth;
        int parts;
    };
    const Case cases[] = {{OutputStyle::BlackWhiteRds, 3, 8, 1},
                          {OutputStyle::RandomColorRds, 2, 24, 3},
                          {OutputStyle::CustomColorRds, 2, 24, 3},
                          {OutputStyle::DualImageStereogram, 2, 24, 3}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> tga = WriteBlended(DestinationKind::Targa, c.style);
        const size_t pixels = 18 + 21;
        ASSERT_EQ(tga.size(), pixels + size_t(kWidth * kHeight * c.parts));
        EXPECT_EQ(tga[0], 21);
        EXPECT_EQ(tga[1], 0);  // no colour map
        EXPECT_EQ(tga[2], c.imageType);
        EXPECT_EQ(U16(tga, 5), 0);  // colour map length
        EXPECT_EQ(tga[7], 0);
        EXPECT_EQ(U16(tga, 12), kWidth);
        EXPECT_EQ(U16(tga, 14), kHeight);
        EXPECT_EQ(tga[16], c.pixelDepth);
        EXPECT_EQ(tga[17], 0);  // a BMP source: rows from the bottom
        EXPECT_EQ(std::string(tga.begin() + 18, tga.begin() + 39), "Created by MIRAGEDOTS");
        for (int line = 0; line < kHeight; ++line)
            for (int x = 0; x < kWidth; ++x)
                for (int p = 0; p < c.parts; ++p)
                    ASSERT_EQ(tga[pixels + size_t((line * kWidth + x) * c.parts + p)], ValueAt(x, line, p));
    }
}

// Lines of a BMP source come from the bottom; the PNG puts the first one
// last. Grey stays grey; blue, green, red become red, green, blue.
TEST(BlendedWritersTest, PngIsEightBitGreyOrRgbWithRowsFromTheTop)
{
    struct Case {
        OutputStyle style;
        int colorType;
    };
    const Case cases[] = {{OutputStyle::BlackWhiteRds, 0},
                          {OutputStyle::RandomColorRds, 2},
                          {OutputStyle::CustomColorRds, 2},
                          {OutputStyle::DualImageStereogram, 2}};
    for (const Case& c : cases) {
        const testing::DecodedPng png = testing::DecodePng(WriteBlended(DestinationKind::Png, c.style));
        ASSERT_TRUE(png.ok) << int(c.style);
        EXPECT_EQ(png.width, kWidth);
        EXPECT_EQ(png.height, kHeight);
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.colorType, c.colorType);
        EXPECT_EQ(png.paletteEntries, 0);
        for (int y = 0; y < kHeight; ++y) {
            const int line = kHeight - 1 - y;
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* rgb = png.Pixel(x, y);
                for (int p = 0; p < 3; ++p) {
                    const uint8_t expected = c.colorType == 0 ? ValueAt(x, line, 0) : ValueAt(x, line, 2 - p);
                    ASSERT_EQ(rgb[p], expected) << int(c.style) << " " << x << "," << y << " part " << p;
                }
            }
        }
    }
}

}  // namespace
}  // namespace miragedots
