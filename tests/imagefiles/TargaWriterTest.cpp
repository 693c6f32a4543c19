/*
 * Checks the bytes that the Targa writer produces for the dot styles, and how it behaves when a
 * write fails or a style is refused. Write sends a header and some numbered lines to an in-memory
 * file and returns the status, the file's bytes and the count of write calls. Tests describe the
 * source through TargaSource, because origin and descriptor are taken from it, and split the
 * result into header, ID, map and lines to compare them separately. Lines are written only after
 * the header has succeeded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imagefiles/TargaWriter.h"
#include "io/MemoryFile.h"
#include "testkit/TargaFixtures.h"

namespace miragedots {
namespace {

using testing::Bytes;

struct Written {
    Status header = Status::Ok();
    // Fetched after a failure too, so it shows what was written up to then.
    Bytes file;
    // Includes the call that failed: a failure at call 2 leaves 2 here.
    int writeCalls = 0;
};

// Writes a header, then `lines` lines whose pixel x holds x + line.
Written Write(const DestinationFormat& format, int lines = 0, int failWriteCall = 0)
{
    MemoryFileSystem files;
    // Call numbers start at 1; the default 0 lets every write succeed.
    files.FailWriteCall(failWriteCall);
    auto file = files.CreateForWriting("stereo.tga");
    Written written;
    written.header = WriteTargaHeader(*file, format);
    std::vector<uint8_t> values(kDestinationLineBytes, 0);
    for (int line = 0; written.header.ok() && line < lines; ++line) {
        for (int x = 0; x < format.width; ++x) values[static_cast<size_t>(x)] = static_cast<uint8_t>(x + line);
        EXPECT_TRUE(WriteTargaLine(*file, format, values.data()).ok());
    }
    // The bytes are copied out because the file system is local and ends with this function.
    written.file = *files.Written("stereo.tga");
    written.writeCalls = files.writeCalls;
    return written;
}

// Lets the fixture lay out a real header and keeps its first kTargaHeaderSize bytes, as the reader
// does. The fixture itself stays at 0 x 0, so the size a test asks for is found only in width and
// height, not in the header bytes.
SourceImageInfo TargaSource(int width, int height, uint16_t xOrigin, uint16_t yOrigin, uint8_t descriptor)
{
    testing::TargaFixture fixture = testing::GreyTarga(0, 0, [](int, int) { return uint8_t{0}; }, descriptor);
    fixture.xOrigin = xOrigin;
    fixture.yOrigin = yOrigin;
    const Bytes bytes = fixture.Build();
    SourceImageInfo info;
    info.kind = SourceKind::Targa;
    info.width = width;
    info.height = height;
    std::copy(bytes.begin(), bytes.begin() + kTargaHeaderSize, info.targaHeader.begin());
    return info;
}

// The - 1 drops the literal's terminating zero and leaves 21 bytes, the ID length given in the
// first header byte.
const Bytes kImageId(std::begin("Created by MIRAGEDOTS"), std::end("Created by MIRAGEDOTS") - 1);

TEST(TargaWriterTest, BlackAndWhiteHeaderCarriesTheSourcesOriginAndDescriptor)
{
    const SourceImageInfo source = TargaSource(100, 50, 0x1234, 0x0506, 0x28);
    const Written written = Write(DestinationFormat{OutputStyle::BlackWhiteRds, 100, 50, nullptr, &source}, 50);
    ASSERT_TRUE(written.header.ok());
    const testing::WrittenTarga parts = testing::SplitWrittenTarga(written.file);
    // In order: ID length 21, colour map type 1, image type 1, first entry 0, 2 entries of 24
    // bits, the origins, 100 x 50, 8 bits a pixel and the source's descriptor. Two-byte values go
    // low byte first, so 0x1234 becomes 0x34, 0x12.
    EXPECT_EQ(parts.header, (Bytes{21, 1, 1, 0, 0, 2, 0, 24, 0x34, 0x12, 0x06, 0x05, 100, 0, 50, 0, 8, 0x28}));
    EXPECT_EQ(parts.imageId, kImageId);
    EXPECT_EQ(parts.colorMap, (Bytes{0, 0, 0, 255, 255, 255}));
    ASSERT_EQ(parts.lines.size(), 50u);
    EXPECT_EQ(parts.lines[49][99], uint8_t(99 + 49));
    EXPECT_TRUE(parts.trailing.empty());
    // 18 header bytes, 21 for the ID, 6 for the map and 100 * 50 pixels make 5045.
    EXPECT_EQ(written.file.size(), 5045u);
    // Header, ID and map, then one write a line.
    EXPECT_EQ(written.writeCalls, 3 + 50);
}

TEST(TargaWriterTest, ABmpSourceGivesOriginAndDescriptorZero)
{
    SourceImageInfo source = TargaSource(7, 3, 0x1234, 0x0506, 0x20);
    source.kind = SourceKind::Bmp;  // header bytes of some earlier Targa source must not leak
    const Written written = Write(DestinationFormat{OutputStyle::BlackWhiteRds, 7, 3, nullptr, &source});
    const testing::WrittenTarga parts = testing::SplitWrittenTarga(written.file);
    // Both origins and the descriptor are 0 although the record holds 0x1234, 0x0506 and 0x20. The
    // kind alone decides whether those bytes are used.
    EXPECT_EQ(parts.header, (Bytes{21, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 7, 0, 3, 0, 8, 0}));
}

TEST(TargaWriterTest, RandomColourMapIsTheFixedSixteenEntries)
{
    // Colour tables that differ from the fixed map, to show they are not used.
    ColorTables tables;
    // 77 occurs nowhere in the fixed map, so any use of this table would show.
    tables.red.fill(77);
    const SourceImageInfo source = TargaSource(3, 2, 0, 0, 0);
    const Written written = Write(DestinationFormat{OutputStyle::RandomColorRds, 3, 2, &tables, &source}, 2);
    const testing::WrittenTarga parts = testing::SplitWrittenTarga(written.file);
    EXPECT_EQ(parts.header[5], 16);
    // Blue, green, red: entries 0-7 at 255, 8-15 at 128.
    EXPECT_EQ(parts.colorMap, (Bytes{0, 0, 0,       0, 0, 255,     0, 255, 0,     0, 255, 255,  // entries 0-3
                                     255, 0, 0,     255, 0, 255,   255, 255, 0,   255, 255, 255,
                                     0, 0, 0,       0, 0, 128,     0, 128, 0,     0, 128, 128,  // entries 8-11
                                     128, 0, 0,     128, 0, 128,   128, 128, 0,   128, 128, 128}));
    // Entry n starts at byte 3 * n: entry 8 at 24 and entry 15 at 45.
    EXPECT_EQ(Bytes(parts.colorMap.begin() + 24, parts.colorMap.begin() + 27), (Bytes{0, 0, 0}));
    EXPECT_EQ(Bytes(parts.colorMap.begin() + 45, parts.colorMap.end()), (Bytes{128, 128, 128}));
    // The two lines take 3 bytes each, so lines are not padded as they are in a BMP file.
    EXPECT_EQ(written.file.size(), 18u + 21u + 48u + 2u * 3u);
}

TEST(TargaWriterTest, CustomColourMapIsTheLowBytesOfTheColourTables)
{
    ColorTables tables;
    for (size_t i = 0; i < 256; ++i) {
        // Lies above the byte range on purpose: entry 5 holds 0x105 and must be written as 5, not
        // clamped to 255.
        tables.red[i] = static_cast<uint16_t>(0x100 + i);
        tables.green[i] = static_cast<uint16_t>(255 - i);
        tables.blue[i] = static_cast<uint16_t>(i ^ 0x55);
    }
    const SourceImageInfo source = TargaSource(5, 1, 0, 0, 0);
    const Written written = Write(DestinationFormat{OutputStyle::CustomColorRds, 5, 1, &tables, &source}, 1);
    const testing::WrittenTarga parts = testing::SplitWrittenTarga(written.file);
    // The map length is stored low byte first: 0 + 1 * 256.
    EXPECT_EQ(parts.header[5], 0);
    EXPECT_EQ(parts.header[6], 1);  // 256 entries
    ASSERT_EQ(parts.colorMap.size(), 768u);
    for (size_t i = 0; i < 256; ++i) {
        // Each entry is stored blue, green, red, and the three formulas differ so that a swap
        // shows.
        EXPECT_EQ(parts.colorMap[3 * i + 0], uint8_t(i ^ 0x55)) << i;
        EXPECT_EQ(parts.colorMap[3 * i + 1], uint8_t(255 - i)) << i;
        EXPECT_EQ(parts.colorMap[3 * i + 2], uint8_t(i)) << i;
    }
    EXPECT_EQ(parts.lines.size(), 1u);
    EXPECT_TRUE(parts.trailing.empty());
}

// Write calls: 1 header, 2 image ID, 3 colour map. Each failure gives the
// same message.
TEST(TargaWriterTest, EveryFailedHeaderWriteGivesTheHeaderMessage)
{
    ColorTables tables;
    const SourceImageInfo source = TargaSource(4, 4, 0, 0, 0);
    const OutputStyle styles[] = {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds, OutputStyle::CustomColorRds};
    // The styles get their maps from different sources, yet each must keep to the same three calls
    // and the same message.
    for (const OutputStyle style : styles) {
        for (int call = 1; call <= 3; ++call) {
            const Written written = Write(DestinationFormat{style, 4, 4, &tables, &source}, 0, call);
            EXPECT_EQ(written.header.message(),
                      (Message{"Destination File Error", "Unable to write destination TARGAFILEHEADER"}))
                << "style " << int(style) << ", call " << call;
            EXPECT_EQ(written.header.kind(), FailureKind::IoFailed);
            EXPECT_EQ(written.writeCalls, call);  // nothing written after the failure
        }
    }
}

TEST(TargaWriterTest, AFailedLineWriteGivesTheLineMessage)
{
    MemoryFileSystem files;
    auto file = files.CreateForWriting("stereo.tga");
    const SourceImageInfo source = TargaSource(4, 4, 0, 0, 0);
    const DestinationFormat format{OutputStyle::BlackWhiteRds, 4, 4, nullptr, &source};
    ASSERT_TRUE(WriteTargaHeader(*file, format).ok());
    // writeCalls already counts the header's calls, so one more is the line's own write.
    files.FailWriteCall(files.writeCalls + 1);
    std::vector<uint8_t> values(16, 1);
    const Status status = WriteTargaLine(*file, format, values.data());
    EXPECT_EQ(status.message(), (Message{"Destination File Error", "Unable to write destination image line"}));
}

TEST(TargaWriterTest, TheDualImageStyleIsRefusedUntilItsBackgroundCanBeRead)
{
    const SourceImageInfo source = TargaSource(4, 4, 0, 0, 0);
    const Written written = Write(DestinationFormat{OutputStyle::DualImageStereogram, 4, 4, nullptr, &source});
    EXPECT_FALSE(written.header.ok());
    EXPECT_EQ(written.header.message().caption, "Destination File Error");
    // The refusal comes before the first write, so the file was created but holds no bytes.
    EXPECT_TRUE(written.file.empty());
}

}  // namespace
}  // namespace miragedots
