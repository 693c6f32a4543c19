/*
 * Checks how 16-colour BMP sources become depth values, from the palette down to one decoded row.
 * The palette tests reach BuildDepthTable through DepthTableOf, with palettes given as red, green,
 * blue. The header tests start from a file that DepthMapCanvas draws, overwrite or cut its bytes,
 * and pass it to ReadHeader to see the status and the SourceImageInfo that come back. The row test
 * joins the two steps: ReadSourceHeader fills the info, depth table included, and ReadBmpLine then
 * uses that info to turn nibbles into depths.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "imagefiles/BmpReader.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/SourceReader.h"
#include "io/MemoryFile.h"
#include "testkit/DepthMapCanvas.h"

namespace miragedots {
namespace {

using examples::DepthMapCanvas;
using Palette = std::array<std::array<uint8_t, 3>, 16>;  // red, green, blue

// Reorders the palette into the four-byte entries of a BMP, blue first, with the fourth byte left
// 0. Pure red {255, 0, 0} is stored as 0, 0, 255, 0.
std::array<uint8_t, 16> DepthTableOf(const Palette& palette, DepthMapping mapping)
{
    std::array<uint8_t, 64> quads{};
    for (size_t i = 0; i < 16; ++i) {
        quads[4 * i + 0] = palette[i][2];
        quads[4 * i + 1] = palette[i][1];
        quads[4 * i + 2] = palette[i][0];
    }
    std::array<uint8_t, 16> table{};
    BuildDepthTable(quads.data(), mapping, table.data());
    return table;
}

// The list may hold at most 16 entries, the size of the array it is copied into. Entries after the
// given ones stay black.
Palette PaletteOf(std::initializer_list<std::array<uint8_t, 3>> leading)
{
    Palette palette{};
    size_t i = 0;
    for (const auto& entry : leading) palette[i++] = entry;
    return palette;
}

TEST(BmpDepthTableTest, StandardPaletteGivesLevelsInPaletteOrder)
{
    const auto levels = DepthTableOf(examples::kStandardPalette, DepthMapping::MaximizeLevels);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(levels[i], i);
    // Both scaled mappings multiply the level by 16, so level 15 becomes 240 and still fits a
    // byte.
    for (DepthMapping scaled : {DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        const auto sixteenths = DepthTableOf(examples::kStandardPalette, scaled);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(sixteenths[i], 16 * i);
    }
}

TEST(BmpDepthTableTest, ColoursAreClassifiedByWhichComponentsAreSet)
{
    struct Case {
        std::array<uint8_t, 3> rgb;
        int level;
    };
    // The nonzero components pick the colour, and a deciding component of exactly 255 adds 8:
    // {255, 0, 0} is 9 but {254, 0, 0} is 1. In a mix of two, one component decides: red beside
    // green, so {254, 255, 0} is 3, and blue beside either other, so {255, 0, 254} is 5. Three
    // nonzero components that differ match no colour and give 0.
    const Case cases[] = {
        {{0, 0, 0}, 0},       {{255, 0, 0}, 9},     {{254, 0, 0}, 1},      {{1, 0, 0}, 1},
        {{0, 255, 0}, 10},    {{0, 77, 0}, 2},      {{255, 9, 0}, 11},     {{254, 255, 0}, 3},
        {{0, 0, 255}, 12},    {{0, 0, 3}, 4},       {{9, 0, 255}, 13},     {{255, 0, 254}, 5},
        {{0, 9, 255}, 14},    {{0, 255, 254}, 6},   {{255, 255, 255}, 15}, {{10, 20, 30}, 0},
        {{255, 255, 254}, 0}, {{128, 128, 128}, 0},  // a single grey keeps level 0
    };
    for (const Case& c : cases) {
        // Entry 1 under test; entry 0 is black, every other entry black too.
        const auto levels = DepthTableOf(PaletteOf({{0, 0, 0}, c.rgb}), DepthMapping::MaximizeLevels);
        EXPECT_EQ(levels[1], c.level) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
    }
}

TEST(BmpDepthTableTest, OfTwoGreysTheDarkerIsSevenWhicheverComesFirst)
{
    // A first grey can't be placed until a second one is seen, so both orders are tried. Scaled by
    // 16, levels 8 and 7 become 128 and 112.
    const Palette darkFirst = PaletteOf({{100, 100, 100}, {200, 200, 200}});
    const Palette lightFirst = PaletteOf({{200, 200, 200}, {100, 100, 100}});
    EXPECT_EQ(DepthTableOf(darkFirst, DepthMapping::MaximizeLevels)[0], 7);
    EXPECT_EQ(DepthTableOf(darkFirst, DepthMapping::MaximizeLevels)[1], 8);
    EXPECT_EQ(DepthTableOf(lightFirst, DepthMapping::MaximizeDepth)[0], 128);
    EXPECT_EQ(DepthTableOf(lightFirst, DepthMapping::MaximizeDepth)[1], 112);

    // With three greys each later one decides the first grey anew; the last
    // decision stands.
    const auto three = DepthTableOf(PaletteOf({{100, 100, 100}, {200, 200, 200}, {50, 50, 50}}),
                                    DepthMapping::MaximizeLevels);
    EXPECT_EQ(three[0], 8);
    EXPECT_EQ(three[1], 8);
    EXPECT_EQ(three[2], 7);
}

std::vector<uint8_t> BmpOf(int width, int height)
{
    DepthMapCanvas canvas(width, height);
    return canvas.ToBmp();
}

Status ReadHeader(std::vector<uint8_t> bytes, SourceImageInfo& info,
                  DepthMapping mapping = DepthMapping::MaximizeLevels)
{
    MemoryFileSystem files;
    files.Put("source", std::move(bytes));
    auto file = files.OpenForReading("source");
    return ReadSourceHeader(*file, SourceReadOptions{mapping, DepthChannel::Red, 30}, info);
}

TEST(BmpHeaderTest, SizeLimitsAndFormatChecks)
{
    const std::string tooLarge = "Image to large...\nMax Width = 8191\nMax Height = 32767";
    struct Case {
        const char* name;
        int32_t biWidth, biHeight;
        uint16_t bitCount;
        const char* text;  // null: accepted
    };
    // The size is checked before the colour depth: the file that is both 24-bit and 9000 wide gets
    // the size message. A negative height, which marks a top-down BMP, gets that message too,
    // while a picture of 0 by 0 passes.
    const Case cases[] = {
        {"widest", 8191, 2, 4, nullptr},
        {"too wide", 8192, 2, 4, tooLarge.c_str()},
        {"tallest", 2, 32767, 4, nullptr},
        {"too tall", 2, 32768, 4, tooLarge.c_str()},
        {"top-down", 2, -2, 4, tooLarge.c_str()},
        {"24-bit", 100, 100, 24, "Source file must be 16-color"},
        {"24-bit and too wide", 9000, 100, 24, tooLarge.c_str()},
        {"8-bit", 16, 16, 8, "Source file must be 16-color"},
        {"empty picture", 0, 0, 4, nullptr},
    };
    for (const Case& c : cases) {
        // Just the width, height and bit count in the header change. The file keeps the rows of a
        // 4 by 2 picture, so the accepted cases also show that reading the header does not demand
        // the rows it announces.
        std::vector<uint8_t> bytes = BmpOf(4, 2);
        WriteU32(bytes.data() + 18, static_cast<uint32_t>(c.biWidth));
        WriteU32(bytes.data() + 22, static_cast<uint32_t>(c.biHeight));
        WriteU16(bytes.data() + 28, c.bitCount);
        SourceImageInfo info;
        const Status status = ReadHeader(bytes, info);
        if (c.text == nullptr) {
            EXPECT_TRUE(status.ok()) << c.name << ": " << status.message().text;
            EXPECT_EQ(info.width, c.biWidth) << c.name;
            EXPECT_EQ(info.height, c.biHeight) << c.name;
            EXPECT_EQ(info.halfWidth, c.biWidth / 2) << c.name;
        } else {
            EXPECT_EQ(status.message(), (Message{"Source File Error", c.text})) << c.name;
        }
        // The kind is set for refused files as well as accepted ones.
        EXPECT_EQ(info.kind, SourceKind::Bmp) << c.name;
    }
}

TEST(BmpHeaderTest, AFileCutShortIsReadAsFarAsItGoes)
{
    // Short reads are no failure: the missing header bytes read as zero, so
    // a file that stops inside its info header has 0 bits per pixel.
    std::vector<uint8_t> bytes = BmpOf(4, 2);
    // 26 bytes hold the 14-byte file header and the info header up to the height, so the bit count
    // at offset 28 is gone.
    bytes.resize(26);
    SourceImageInfo info;
    EXPECT_EQ(ReadHeader(bytes, info).message().text, "Source file must be 16-color");

    // Cut inside the palette: the missing entries read as black.
    bytes = BmpOf(4, 2);
    // Keeps palette entries 0 to 7, so entry 4 still gets its level.
    bytes.resize(54 + 4 * 8);
    EXPECT_TRUE(ReadHeader(bytes, info).ok());
    EXPECT_EQ(info.depthTable[8], 0);  // light grey lost, so dark grey is the only grey
    EXPECT_EQ(info.depthTable[7], 0);
    EXPECT_EQ(info.depthTable[4], 4);
}

TEST(BmpLineTest, RowsDecodeHighNibbleFirstBehindTheMargin)
{
    DepthMapCanvas canvas(5, 1);
    for (int x = 0; x < 5; ++x) canvas.Set(x, 0, 12 - x);  // 12 11 10 9 8
    std::vector<uint8_t> bytes = canvas.ToBmp();
    // The row was CB A9 80 00, since five nibbles are filled up to four bytes. The third byte now
    // reads 87.
    bytes[118 + 2] |= 0x07;  // a filler nibble after the fifth pixel
    MemoryFileSystem files;
    files.Put("source", bytes);
    auto file = files.OpenForReading("source");

    // Both rounds share one open file, so the second header read comes after a row has been read
    // from it.
    for (const auto& [margin, mapping, scale] :
         {std::tuple{30, DepthMapping::MaximizeLevels, 1}, std::tuple{0, DepthMapping::MaximizeDepth, 16}}) {
        const SourceReadOptions options{mapping, DepthChannel::Red, margin};
        SourceImageInfo info;
        ASSERT_TRUE(ReadSourceHeader(*file, options, info).ok());
        std::vector<uint8_t> raw(64, 0), depth(64, 0xEE);
        ASSERT_TRUE(ReadBmpLine(*file, info, options, raw.data(), depth.data()).ok());
        // The margin repeats the depth of the leftmost pixel: 12 over 30 entries in the first
        // round. In the second the margin is 0 and there is nothing to check.
        for (int i = 0; i < margin; ++i) EXPECT_EQ(depth[i], 12 * scale);
        // Whole bytes are decoded, filler included, so the 7 set above comes out as depth 7 or
        // 112. The depth buffer therefore needs room for 8 entries behind the margin, not 5.
        const std::vector<int> row{12, 11, 10, 9, 8, 7, 0, 0};  // 5 pixels, 3 filler nibbles
        for (size_t x = 0; x < row.size(); ++x) EXPECT_EQ(depth[margin + x], row[x] * scale) << x;
        EXPECT_EQ(depth[margin + 8], 0xEE);  // nothing beyond the row's 4 bytes
    }
}

}  // namespace
}  // namespace miragedots
