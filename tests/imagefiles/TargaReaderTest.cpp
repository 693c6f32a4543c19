/*
 * Checks Targa depth maps end to end: a fixture is built into bytes, put in an in-memory file
 * system, and read back through the format recognition, the header and then line after line.
 * ReadSource is the one path to the reader, so a test differs only in its fixture, its options,
 * the number of lines and the read call made to fail. Accepted files are compared by their header
 * fields, colour map or depth lines, refused ones by their message and mostly their failure kind
 * as well. Two parameterized suites cover pixel depths and channels, and a third runs a table of
 * spoiled headers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "imagefiles/SourceReader.h"
#include "imagefiles/TargaReader.h"
#include "io/MemoryFile.h"
#include "testkit/TargaFixtures.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::TargaFixture;

// The header and the first `lines` depth lines of a source, read as the job
// reads them: through the format recognition, into buffers of the job's size.
struct ReadOutcome {
    Status header = Status::Ok();
    // Empty when every requested line was read, and also when the header was refused, because no
    // line is tried then; check `header` first.
    std::optional<Status> failedLine;
    // Looked at after a refusal too: the tests for an empty file and for one beginning with "BM"
    // check `kind` although the header failed.
    SourceImageInfo info;
    std::vector<std::vector<uint8_t>> depthLines;  // margin and pixels
};

// Stops at the first failure and returns what was gathered so far, leaving the caller to assert on
// it. With `lines` at 0 only the header is read. `failReadCall` counts read calls from 1; the
// default 0 lets them all succeed.
ReadOutcome ReadSource(const Bytes& bytes, const SourceReadOptions& options, int lines, int failReadCall = 0)
{
    MemoryFileSystem files;
    files.Put("depth.tga", bytes);
    auto file = files.OpenForReading("depth.tga");
    // Set once the file is open and before the first read, so that call 1 is the recognition's
    // read.
    files.FailReadCall(failReadCall);
    ReadOutcome outcome;
    outcome.header = ReadSourceHeader(*file, options, outcome.info);
    if (!outcome.header) return outcome;
    // Both buffers outlive the loop on purpose: a line cut short or missing is completed from what
    // the line before left, which buffers made anew for each line would lose.
    std::vector<uint8_t> raw(kSourceLineBytes, 0);
    // Filled with 0xAA, so a margin or pixel byte the reader leaves unwritten shows up in the
    // comparison instead of passing as a level of 0. The 16 bytes beyond the line are not part of
    // what is returned.
    std::vector<uint8_t> depth(static_cast<size_t>(options.depthMargin + outcome.info.width) + 16, 0xAA);
    for (int i = 0; i < lines; ++i) {
        const Status status = ReadSourceLine(*file, outcome.info, options, raw.data(), depth.data());
        if (!status) {
            outcome.failedLine = status;
            return outcome;
        }
        // Copies the line out before the next read overwrites the buffer. With a margin of 30 and
        // a width of 5, the first 35 bytes are kept.
        outcome.depthLines.emplace_back(depth.begin(), depth.begin() + options.depthMargin + outcome.info.width);
    }
    return outcome;
}

// Without arguments the red channel is read with no margin, so a depth line is exactly as long as
// the image is wide.
SourceReadOptions Options(DepthChannel channel = DepthChannel::Red, int margin = 0)
{
    return SourceReadOptions{DepthMapping::MaximizeQuality, channel, margin};
}

std::vector<uint8_t> Levels(std::initializer_list<int> values)
{
    return std::vector<uint8_t>(values.begin(), values.end());
}

// The XOR with the line number makes the two lines differ in each pixel: 200 becomes 201 and 17
// becomes 16. The margin of the second line must therefore be 201, which shows that it is filled
// again for each line and not kept from the first.
TEST(TargaReaderTest, GreyPixelsAreTheirOwnLevelsAfterAMarginOfTheFirst)
{
    const int pixels[] = {200, 0, 17, 255, 3};
    const TargaFixture fixture = testing::GreyTarga(5, 2, [&](int x, int line) { return uint8_t(pixels[x] ^ line); });
    const ReadOutcome read = ReadSource(fixture.Build(), Options(DepthChannel::Red, 30), 2);
    ASSERT_TRUE(read.header.ok());
    EXPECT_EQ(read.info.kind, SourceKind::Targa);
    EXPECT_EQ(read.info.width, 5);
    EXPECT_EQ(read.info.height, 2);
    // Half of an odd width is rounded down: 5 gives 2.
    EXPECT_EQ(read.info.halfWidth, 2);
    ASSERT_EQ(read.depthLines.size(), 2u);
    std::vector<uint8_t> first(30, 200);
    first.insert(first.end(), {200, 0, 17, 255, 3});
    EXPECT_EQ(read.depthLines[0], first);
    std::vector<uint8_t> second(30, 201);
    second.insert(second.end(), {201, 1, 16, 254, 2});
    EXPECT_EQ(read.depthLines[1], second);
}

// The two origins have different high and low bytes, so a header stored with swapped bytes or with
// zeroed origin fields would not match the start of the file.
TEST(TargaReaderTest, KeepsTheHeaderBytesAsRead)
{
    TargaFixture fixture = testing::GreyTarga(3, 1, [](int, int) { return uint8_t{0}; }, testing::kTopDown);
    fixture.xOrigin = 0x1234;
    fixture.yOrigin = 0x0506;
    const Bytes bytes = fixture.Build();
    const ReadOutcome read = ReadSource(bytes, Options(), 0);
    ASSERT_TRUE(read.header.ok());
    EXPECT_TRUE(std::equal(read.info.targaHeader.begin(), read.info.targaHeader.end(), bytes.begin()));
}

// Distinct values in every component, so a swapped channel shows.
struct ChannelCase {
    DepthChannel channel;
    std::vector<uint8_t> levels;
};

// GoogleTest finds this overload by its argument type and uses it to describe a failing parameter;
// otherwise the struct would be printed as raw bytes.
void PrintTo(const ChannelCase& c, std::ostream* out) { *out << "channel " << int(c.channel); }

// The depths and channels are combined, two by three, so six tests run from one body.
class TrueColorChannelTest : public ::testing::TestWithParam<std::tuple<int, ChannelCase>> {};

TEST_P(TrueColorChannelTest, TakesTheChosenComponent)
{
    const auto& [pixelDepth, channelCase] = GetParam();
    const Rgb colors[] = {{0, 200, 0}, {10, 20, 30}, {255, 1, 128}};
    const TargaFixture fixture = testing::TrueColorTarga(3, 1, pixelDepth, [&](int x, int) { return colors[x]; });
    const ReadOutcome read = ReadSource(fixture.Build(), Options(channelCase.channel, 2), 1);
    ASSERT_TRUE(read.header.ok()) << read.header.message().text;
    // The whole line is first filled with the first level and the pixels are then copied in from
    // index 2, which leaves the margin of two repeating the first pixel. Green, for example,
    // expects 200, 200, 200, 20, 1.
    std::vector<uint8_t> expected(2 + channelCase.levels.size(), channelCase.levels[0]);
    std::copy(channelCase.levels.begin(), channelCase.levels.end(), expected.begin() + 2);
    EXPECT_EQ(read.depthLines.at(0), expected);
}

INSTANTIATE_TEST_SUITE_P(Depths, TrueColorChannelTest,
                         ::testing::Combine(::testing::Values(24, 32),
                                            ::testing::Values(ChannelCase{DepthChannel::Red, {0, 10, 255}},
                                                              ChannelCase{DepthChannel::Green, {200, 20, 1}},
                                                              ChannelCase{DepthChannel::Blue, {0, 30, 128}})));

// 16-bit pixels: A RRRRR GGGGG BBBBB, green spread over both bytes. 15 bits
// are read the same way.
class SixteenBitPixelTest : public ::testing::TestWithParam<int> {};

TEST_P(SixteenBitPixelTest, DecodesEveryComponentAndDropsTheAttributeBit)
{
    TargaFixture fixture;
    fixture.imageType = 2;
    fixture.pixelDepth = static_cast<uint8_t>(GetParam());
    fixture.width = 4;
    fixture.height = 1;
    // The second and fourth pixels have the attribute bit set. The second is otherwise zero and
    // must still decode to 0 in each component, so the bit may not leak into red, its neighbour.
    for (const Bytes& pixel : {testing::Rgb16(1, 25, 3), testing::Rgb16(0, 0, 0, true), testing::Rgb16(31, 31, 31),
                               testing::Rgb16(17, 6, 30, true)})
        fixture.pixels.insert(fixture.pixels.end(), pixel.begin(), pixel.end());
    const Bytes bytes = fixture.Build();

    // Each list starts with the margin of one, a copy of the first pixel, followed by the four
    // pixels. Components keep their five-bit value and are not stretched to 255: a full one stays
    // 31.
    const struct {
        DepthChannel channel;
        std::vector<uint8_t> levels;
    } cases[] = {{DepthChannel::Red, {1, 1, 0, 31, 17}},
                 {DepthChannel::Green, {25, 25, 0, 31, 6}},
                 {DepthChannel::Blue, {3, 3, 0, 31, 30}}};
    for (const auto& c : cases) {
        const ReadOutcome read = ReadSource(bytes, Options(c.channel, 1), 1);
        ASSERT_TRUE(read.header.ok()) << read.header.message().text;
        EXPECT_EQ(read.depthLines.at(0), c.levels) << "channel " << int(c.channel);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, SixteenBitPixelTest, ::testing::Values(15, 16));

TEST(TargaReaderTest, ColorMappedPixelsSelectTheirEntrysComponent)
{
    const std::vector<Rgb> map = {{9, 8, 7}, {100, 150, 200}, {255, 0, 1}};
    const uint8_t indices[] = {1, 0, 2, 2, 5};
    const TargaFixture fixture = testing::ColorMappedTarga(5, 1, map, [&](int x, int) { return indices[x]; });
    // Reads the same file anew for each channel. `at(0)` throws if the header or the line failed,
    // so the test then fails instead of indexing an empty vector.
    const auto line = [&](DepthChannel channel) {
        return ReadSource(fixture.Build(), Options(channel), 1).depthLines.at(0);
    };
    // An index beyond the stored entries selects an entry no file has filled: 0.
    EXPECT_EQ(line(DepthChannel::Red), Levels({100, 9, 255, 255, 0}));
    EXPECT_EQ(line(DepthChannel::Green), Levels({150, 8, 0, 0, 0}));
    EXPECT_EQ(line(DepthChannel::Blue), Levels({200, 7, 1, 1, 0}));
}

TEST(TargaReaderTest, ColorMapEntriesOfEverySizeDecodeToTheSameColours)
{
    // Entries are stored blue first: 30, 20, 10 is the colour {10, 20, 30}. The fourth byte of a
    // 32-bit entry, 0xEE here, must be skipped without shifting the next entry. The bytes 0x23,
    // 0x07 form the little-endian word 0x0723, whose five-bit fields are 1, 25 and 3.
    const struct {
        uint8_t entrySize;
        Bytes entries;
        std::vector<Rgb> colors;
    } cases[] = {
        {24, {30, 20, 10, 0, 0, 255}, {{10, 20, 30}, {255, 0, 0}}},
        {32, {30, 20, 10, 0xEE, 0, 0, 255, 0xEE}, {{10, 20, 30}, {255, 0, 0}}},
        // 16 and 15 bits: the attribute bit alone is black.
        {16, {0x00, 0x80, 0x23, 0x07}, {{0, 0, 0}, {1, 25, 3}}},
        {15, {0x00, 0x80, 0x23, 0x07}, {{0, 0, 0}, {1, 25, 3}}},
    };
    for (const auto& c : cases) {
        // Starts as a grey picture and is turned into a colour-mapped one by hand, so that the raw
        // entry bytes can be given directly. The pixels do not matter, as no line is read.
        TargaFixture fixture = testing::GreyTarga(2, 1, [](int x, int) { return uint8_t(x); });
        fixture.imageType = 1;
        fixture.colorMapType = 1;
        fixture.colorMapEntrySize = c.entrySize;
        fixture.colorMapLength = 2;
        fixture.colorMap = c.entries;
        const ReadOutcome read = ReadSource(fixture.Build(), Options(), 0);
        ASSERT_TRUE(read.header.ok()) << read.header.message().text;
        EXPECT_EQ(read.info.colorMap[0], c.colors[0]) << "entry size " << int(c.entrySize);
        EXPECT_EQ(read.info.colorMap[1], c.colors[1]) << "entry size " << int(c.entrySize);
    }
}

TEST(TargaReaderTest, TheFirstStoredEntryIsColourZeroWhateverTheFirstEntryIndex)
{
    const auto index = [](int x, int) { return uint8_t(x); };
    TargaFixture fixture = testing::ColorMappedTarga(2, 1, {{40, 41, 42}, {50, 51, 52}}, index);
    // Pixel values 0 and 1 must still give 40 and 50; subtracting the first entry index from them
    // would select other entries.
    fixture.colorMapFirstEntry = 5;
    EXPECT_EQ(ReadSource(fixture.Build(), Options(), 1).depthLines.at(0), Levels({40, 50}));
}

TEST(TargaReaderTest, SkipsAnImageIdOf255Bytes)
{
    // The pixels start at byte 18 + 255 = 273; an ID mistaken for pixels
    // would give 0xEE.
    TargaFixture grey = testing::GreyTarga(3, 1, [](int x, int) { return uint8_t(10 + x); });
    grey.imageId.assign(255, 0xEE);
    ASSERT_EQ(grey.Build().size(), 273u + 3u);
    EXPECT_EQ(ReadSource(grey.Build(), Options(), 1).depthLines.at(0), Levels({10, 11, 12}));

    // The indices run backwards, 1 then 0, so the blue levels come out as 6, 3. Here both the map
    // and the pixels lie behind the ID, and failing to skip it would spoil either.
    const auto index = [](int x, int) { return uint8_t(1 - x); };
    TargaFixture mapped = testing::ColorMappedTarga(2, 1, {{1, 2, 3}, {4, 5, 6}}, index);
    mapped.imageId.assign(255, 0xEE);
    EXPECT_EQ(ReadSource(mapped.Build(), Options(DepthChannel::Blue), 1).depthLines.at(0), Levels({6, 3}));
}

TEST(TargaReaderTest, AcceptsAMapOf256Entries)
{
    std::vector<Rgb> map;
    // Red falls as the index rises, so the indices 0, 1 and 255 read below give 255, 254 and 0;
    // the last one proves that the final entry was loaded.
    for (int i = 0; i < 256; ++i) map.push_back(Rgb{uint8_t(255 - i), uint8_t(i), 0});
    const auto index = [](int x, int) { return uint8_t(x == 2 ? 255 : x); };
    const TargaFixture fixture = testing::ColorMappedTarga(3, 1, map, index);
    const ReadOutcome read = ReadSource(fixture.Build(), Options(DepthChannel::Red), 1);
    ASSERT_TRUE(read.header.ok()) << read.header.message().text;
    EXPECT_EQ(read.depthLines.at(0), Levels({255, 254, 0}));
}

// The longest line in bytes that the reader must take, at four bytes a pixel. The last pixel of
// each line is checked because a line cut short would show there first.
TEST(TargaReaderTest, ReadsThirtyTwoBitLinesOfTheWidestAcceptedWidth)
{
    const TargaFixture fixture = testing::TrueColorTarga(kMaxSourceWidth, 2, 32, [](int x, int line) {
        return Rgb{uint8_t(x + line), 0, 0};
    });
    const ReadOutcome read = ReadSource(fixture.Build(), Options(DepthChannel::Red), 2);
    ASSERT_TRUE(read.header.ok()) << read.header.message().text;
    ASSERT_EQ(read.depthLines.size(), 2u);
    EXPECT_EQ(read.depthLines[0].back(), uint8_t(kMaxSourceWidth - 1));
    EXPECT_EQ(read.depthLines[1].back(), uint8_t(kMaxSourceWidth));
}

TEST(TargaReaderTest, LinesMissingAtTheEndRepeatTheLastLineRead)
{
    // Three lines announced; the file stops two bytes into the second.
    Bytes bytes = testing::GreyTarga(4, 3, [](int x, int line) { return uint8_t(10 * line + x); }).Build();
    // Twelve pixel bytes less six leaves six: the whole first line and two bytes of the second.
    bytes.resize(bytes.size() - 4 - 2);
    const ReadOutcome read = ReadSource(bytes, Options(), 3);
    ASSERT_TRUE(read.header.ok());
    ASSERT_EQ(read.depthLines.size(), 3u);
    EXPECT_EQ(read.depthLines[0], Levels({0, 1, 2, 3}));
    EXPECT_EQ(read.depthLines[1], Levels({10, 11, 2, 3}));  // cut short: mixed with the line before
    EXPECT_EQ(read.depthLines[2], Levels({10, 11, 2, 3}));
}

// Every refusal of the header, each by the one field that causes it, and
// pairs of faults that show which check comes first.
struct Refusal {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    // Changes a valid 4 by 2 grey fixture in place; what it leaves alone stays acceptable.
    std::function<void(TargaFixture&)> spoil;
    const char* text;
    FailureKind kind;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

const char kTooLarge[] = "Image too large...\nMax Width = 8191\nMax Height = 32767";

class TargaRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(TargaRefusalTest, GivesItsOneMessage)
{
    TargaFixture fixture = testing::GreyTarga(4, 2, [](int, int) { return uint8_t{1}; });
    GetParam().spoil(fixture);
    const ReadOutcome read = ReadSource(fixture.Build(), Options(), 0);
    EXPECT_FALSE(read.header.ok());
    EXPECT_EQ(read.header.message(), (Message{"Source File Error", GetParam().text}));
    EXPECT_EQ(read.header.kind(), GetParam().kind);
}

// The size of an entry is rounded up to whole bytes, so 24 bits take 3, 31 take 4 and 0 take none.
// The pixel depth is left as it was; cases that need another one set it after the call.
void MakeColorMapped(TargaFixture& f, int entries, uint8_t entrySize)
{
    f.imageType = 1;
    f.colorMapType = 1;
    f.colorMapLength = static_cast<uint16_t>(entries);
    f.colorMapEntrySize = entrySize;
    f.colorMap.assign(static_cast<size_t>(entries * ((entrySize + 7) / 8)), 0);
}

// The paired faults fix the order of the checks: size before image type, type before pixel depth,
// pixel depth before colour map type, and number of entries before entry size. Moving a check in
// the reader changes which message such a file gets. Where a case calls MakeColorMapped and also
// sets a field it writes, the assignment must come second, as with type 9, or the call would
// overwrite it.
const Refusal kRefusals[] = {
    {"Width8192", [](TargaFixture& f) { f.width = 8192; }, kTooLarge, FailureKind::TooLarge},
    {"Height32768", [](TargaFixture& f) { f.height = 32768; }, kTooLarge, FailureKind::TooLarge},
    {"Width65535", [](TargaFixture& f) { f.width = 65535; }, kTooLarge, FailureKind::TooLarge},
    {"SizeBeforeType", [](TargaFixture& f) { f.width = 9000; f.imageType = 10; }, kTooLarge, FailureKind::TooLarge},
    {"Type0", [](TargaFixture& f) { f.imageType = 0; }, "Targa Source file must be Type 1, 2 or 3",
     FailureKind::Unsupported},
    {"RunLengthType9", [](TargaFixture& f) { MakeColorMapped(f, 2, 24); f.imageType = 9; },
     "Targa Source file must be Type 1, 2 or 3", FailureKind::Unsupported},
    {"RunLengthType10", [](TargaFixture& f) { f.imageType = 10; f.pixelDepth = 24; },
     "Targa Source file must be Type 1, 2 or 3", FailureKind::Unsupported},
    {"RunLengthType11", [](TargaFixture& f) { f.imageType = 11; }, "Targa Source file must be Type 1, 2 or 3",
     FailureKind::Unsupported},
    {"TypeBeforePixelDepth", [](TargaFixture& f) { f.imageType = 10; f.pixelDepth = 7; },
     "Targa Source file must be Type 1, 2 or 3", FailureKind::Unsupported},
    {"Grey16Bit", [](TargaFixture& f) { f.pixelDepth = 16; }, "Targa Source pixel depth not supported",
     FailureKind::Unsupported},
    {"ColorMapped16Bit", [](TargaFixture& f) { MakeColorMapped(f, 2, 24); f.pixelDepth = 16; },
     "Targa Source pixel depth not supported", FailureKind::Unsupported},
    {"TrueColor8Bit", [](TargaFixture& f) { f.imageType = 2; }, "Targa Source pixel depth not supported",
     FailureKind::Unsupported},
    {"TrueColor31Bit", [](TargaFixture& f) { f.imageType = 2; f.pixelDepth = 31; },
     "Targa Source pixel depth not supported", FailureKind::Unsupported},
    {"PixelDepthBeforeColorMapType", [](TargaFixture& f) { f.colorMapType = 1; f.pixelDepth = 24; },
     "Targa Source pixel depth not supported", FailureKind::Unsupported},
    {"GreyWithColorMap", [](TargaFixture& f) { f.colorMapType = 1; }, "Can only handle Type 1 color mapping.",
     FailureKind::Unsupported},
    {"TrueColorWithColorMap", [](TargaFixture& f) { f.imageType = 2; f.pixelDepth = 24; f.colorMapType = 1; },
     "Can only handle Type 1 color mapping.", FailureKind::Unsupported},
    {"Map257Entries", [](TargaFixture& f) { MakeColorMapped(f, 257, 24); }, "Can't handle more than 256 colors.",
     FailureKind::Unsupported},
    {"Map65535EntriesBeforeEntrySize", [](TargaFixture& f) { MakeColorMapped(f, 0, 8); f.colorMapLength = 65535; },
     "Can't handle more than 256 colors.", FailureKind::Unsupported},
    {"EntrySize8", [](TargaFixture& f) { MakeColorMapped(f, 4, 8); }, "Targa Source color map entry size not supported",
     FailureKind::Unsupported},
    {"EntrySize0", [](TargaFixture& f) { MakeColorMapped(f, 4, 0); }, "Targa Source color map entry size not supported",
     FailureKind::Unsupported},
    {"EntrySize31", [](TargaFixture& f) { MakeColorMapped(f, 4, 31); },
     "Targa Source color map entry size not supported", FailureKind::Unsupported},
    {"AllZeroHeader", [](TargaFixture& f) { f = TargaFixture{}; f.imageType = 0; f.pixelDepth = 0; },
     "Targa Source file must be Type 1, 2 or 3", FailureKind::Unsupported},
};

INSTANTIATE_TEST_SUITE_P(Header, TargaRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TargaReaderTest, AnEmptyFileIsATargaFileOfZeros)
{
    // Short reads are no failure: the header records stay zero-filled.
    const ReadOutcome read = ReadSource(Bytes{}, Options(), 0);
    EXPECT_EQ(read.info.kind, SourceKind::Targa);
    EXPECT_EQ(read.header.message(), (Message{"Source File Error", "Targa Source file must be Type 1, 2 or 3"}));
}

TEST(TargaReaderTest, AcceptsTheLargestSize)
{
    // The fixture is made with no pixels and only its header then claims 8191 by 32767. The file
    // stays tiny, and accepting it shows that the header check does not ask for the pixels to be
    // present.
    TargaFixture fixture = testing::GreyTarga(0, 0, [](int, int) { return uint8_t{0}; });
    fixture.width = 8191;
    fixture.height = 32767;
    const ReadOutcome read = ReadSource(fixture.Build(), Options(), 0);
    EXPECT_TRUE(read.header.ok()) << read.header.message().text;
    EXPECT_EQ(read.info.width, 8191);
    EXPECT_EQ(read.info.height, 32767);
}

// Read calls: 1 the recognition's 14 bytes, 2 the header, then the image
// ID, the colour map and the lines, each one call.
TEST(TargaReaderTest, FailedReadsGiveTheMessageOfTheirStep)
{
    TargaFixture withId = testing::ColorMappedTarga(2, 1, {{1, 2, 3}}, [](int, int) { return uint8_t{0}; });
    withId.imageId = {'i', 'd'};
    const TargaFixture withoutId = testing::ColorMappedTarga(2, 1, {{1, 2, 3}}, [](int, int) { return uint8_t{0}; });
    // Holds references to the two fixtures above, which must outlive the table. Without an ID no
    // read is spent on it, so the colour map moves from call 4 to call 3.
    const struct {
        const TargaFixture& fixture;
        int failingCall;
        const char* text;
    } cases[] = {
        {withId, 1, "Unable to read source BITMAPFILEHEADER"},
        {withId, 2, "Unable to read source TARGAFILEHEADER"},
        {withId, 3, "Unable to read Image ID Field"},
        {withId, 4, "Unable to read source Palette data"},
        {withoutId, 3, "Unable to read source Palette data"},
    };
    for (const auto& c : cases) {
        const ReadOutcome read = ReadSource(c.fixture.Build(), Options(), 1, c.failingCall);
        EXPECT_EQ(read.header.message(), (Message{"Source File Error", c.text})) << "call " << c.failingCall;
        EXPECT_EQ(read.header.kind(), FailureKind::IoFailed);
    }
    // Call 5 is the first line, so the header succeeds and the failure is found in `failedLine`
    // instead.
    const ReadOutcome line = ReadSource(withId.Build(), Options(), 1, 5);
    ASSERT_TRUE(line.header.ok());
    ASSERT_TRUE(line.failedLine.has_value());
    EXPECT_EQ(line.failedLine->message(), (Message{"Source File Error", "Unable to read source image line"}));
}

TEST(TargaReaderTest, AFileBeginningWithBmIsReadAsBmpWhateverItsName)
{
    // "BM" followed by nothing a BMP reader accepts: the BMP reader's message
    // shows that the Targa reader was never asked.
    Bytes bytes = testing::GreyTarga(2, 2, [](int, int) { return uint8_t{0}; }).Build();
    // In a Targa header these two bytes are the ID length and the colour map type, so the
    // recognition has to decide on them before either is taken as such.
    bytes[0] = 'B';
    bytes[1] = 'M';
    const ReadOutcome read = ReadSource(bytes, Options(), 0);
    EXPECT_EQ(read.info.kind, SourceKind::Bmp);
    EXPECT_EQ(read.header.message().text, "Source file must be 16-color");
}

}  // namespace
}  // namespace miragedots
