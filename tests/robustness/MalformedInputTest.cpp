// Malformed, truncated and foreign files, through the command line on the
// real file system: each ends in its own messages (caption and text, in
// order) and leaves a stereogram only where the run legitimately completes.
// Each runs twice, the second time over an existing destination, which a
// failed run leaves as it was; no other file is ever left behind.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "imagefiles/LittleEndian.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/JpegFixtures.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::TargaFixture;

// A file to make, or a folder in its place.
struct Made {
    std::optional<Bytes> bytes;  // none: a directory
    static Made File(Bytes b) { return Made{std::move(b)}; }
    static Made Directory() { return Made{std::nullopt}; }
};

struct BadInput {
    std::string name;
    std::string sourceName;  // its extension sets the destination's kind
    Made source;
    std::vector<std::string> options;
    std::optional<Made> colorFile;     // --color-file colors.mdc
    std::optional<Made> background;    // --background background.*
    bool destinationIsFolder = false;
    std::vector<Message> messages;     // none: the run completes
    int width = 0, height = 0;         // of the stereogram a completed run leaves
    // Not 0: the run may take no more memory than this (its address space,
    // or any one allocation under AddressSanitizer, is held to it) and its
    // peak resident size stays below it. A file that claims far more than
    // it holds costs the memory of what it holds.
    size_t memoryLimit = 0;
    std::string destinationName{};     // empty: a BMP or Targa one, as the source's extension
    int wholeLines = -1;  // a Targa source's whole lines, when fewer than its height: warned of
};

void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

const char kSourceError[] = "Source File Error";
const Message kHeaderJob{"Error Message", "Error trying to read Source File header"};
const Message kColorJob{"Error Message", "Error trying to set up color arrays"};
const char kBmpTooLarge[] = "Image to large...\nMax Width = 8191\nMax Height = 32767";
const char kTargaTooLarge[] = "Image too large...\nMax Width = 8191\nMax Height = 32767";
const char kTargaType[] = "Targa Source file must be Type 1, 2 or 3";
// A picture named .bmp that is no BMP cannot make the BMP file its name asks for.
const Message kNotABmpPicture{"MIRAGEDOTS",
                              "Destination file must be same type as Source.\nA BMP source makes BMP, PNG or WebP files, "
                              "a Targa source Targa, PNG or WebP files, a PNG, PGM, PPM, PFM, JPEG or WebP source PNG, "
                              "WebP or Targa files."};

std::vector<Message> HeaderRefused(const std::string& text) { return {{kSourceError, text}, kHeaderJob}; }

// A message about a file of the case's folder (named as the case names
// it), and why: the command line writes "  PATH: REASON" after it.
Message AboutFile(const std::string& caption, const std::string& text, const std::string& name,
                  const std::string& reason)
{
    return Message{caption, text, name, reason};
}

// A source of none of the kinds we read: the Targa reader, the last resort,
// refuses its type, and the command line says what it is not.
std::vector<Message> NotAPicture(const std::string& name)
{
    return {AboutFile(kSourceError, kTargaType, name, "not a picture this program reads"), kHeaderJob};
}

const std::string kIsAFolder = std::strerror(EISDIR);

// --- Files -----------------------------------------------------------------

// 21 x 6: rows of 12 bytes (the last one half filler), 190 bytes in all.
Bytes ShapesBmp()
{
    examples::DepthMapCanvas canvas(21, 6);
    canvas.FillRect(4, 1, 17, 5, 12);
    canvas.Set(20, 0, 15);
    return canvas.ToBmp();
}

// 9 x 4 colour-mapped with a 7-byte image ID and 5 map entries: header 0..17,
// ID 18..24, map 25..39, pixels 40..75.
Bytes MappedTarga()
{
    TargaFixture fixture = testing::ColorMappedTarga(
        9, 4, {{0, 0, 0}, {60, 0, 0}, {120, 0, 0}, {180, 0, 0}, {240, 0, 0}},
        [](int x, int line) { return uint8_t((x + line) % 5); });
    fixture.imageId = {'d', 'e', 'p', 't', 'h', 'm', 'p'};
    return fixture.Build();
}

Bytes Cut(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes BmpWith(int32_t width, int32_t height, uint16_t bitCount)
{
    Bytes bytes = ShapesBmp();
    WriteU32(&bytes[18], static_cast<uint32_t>(width));
    WriteU32(&bytes[22], static_cast<uint32_t>(height));
    WriteU16(&bytes[28], bitCount);
    return bytes;
}

TargaFixture Grey(int width, int height)
{
    return testing::GreyTarga(width, height, [](int x, int line) { return uint8_t(x * 20 + line); });
}

TargaFixture ColorMapped(int entries, uint8_t entrySize)
{
    TargaFixture fixture = Grey(6, 3);
    fixture.imageType = 1;
    fixture.colorMapType = 1;
    fixture.colorMapLength = static_cast<uint16_t>(entries);
    fixture.colorMapEntrySize = entrySize;
    fixture.colorMap.assign(static_cast<size_t>(entries) * ((entrySize + 7u) / 8u), 0x40);
    return fixture;
}

template <class Spoil>
Bytes GreyWith(Spoil spoil)
{
    TargaFixture fixture = Grey(6, 3);
    spoil(fixture);
    return fixture.Build();
}

// The first bytes of a PNG: signature, then the IHDR chunk (13 bytes: 40 x 30,
// 8-bit RGB) and its CRC.
Bytes PngStart()
{
    return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
            0, 0, 0, 40, 0, 0, 0, 30, 8, 2, 0, 0, 0, 0x3A, 0x7E, 0x9B, 0x55};
}

// The first bytes of a JPEG: start of image and a JFIF APP0 segment.
Bytes JpegStart()
{
    return {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0xFF, 0xD9};
}

// Bytes of no format at all: no line of them begins with a keyword.
Bytes Junk()
{
    Bytes bytes;
    uint32_t state = 12345;
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<uint8_t>(state >> 16));
    }
    bytes[0] = 0x8F;
    return bytes;
}

// A keyword and numbers, a NUL byte and junk.
Bytes JunkAfter(const std::string& line)
{
    Bytes bytes(line.begin(), line.end());
    bytes.push_back(0);
    const Bytes junk = Junk();
    bytes.insert(bytes.end(), junk.begin(), junk.end());
    return bytes;
}

// --- The table ---------------------------------------------------------------

// A 16-colour BMP cut at every boundary of its header and inside its rows.
// A file that ends early is read as far as it goes: the missing header bytes
// count as zero, the missing palette entries as black and the missing rows as
// the last bytes read.
void AddTruncatedBmps(std::vector<BadInput>& rows)
{
    const Bytes whole = ShapesBmp();
    const std::vector<Message> completes;
    const struct {
        size_t size;
        std::vector<Message> messages;
    } cuts[] = {
        {1, NotAPicture("depth.bmp")},  // no "BM": the Targa reader, with a header of zeros
        {2, HeaderRefused("Unsupported BMP header")},    // "BM" alone: no info header size
        {14, HeaderRefused("Unsupported BMP header")},   // file header only
        {18, HeaderRefused("Source file must be 16-color")},  // info header size only
        {30, completes},         // through biBitCount
        {54, completes},         // both headers, no palette
        {54 + 30, completes},    // inside the palette
        {118, completes},        // no rows
        {118 + 6, completes},    // inside the first row
        {118 + 3 * 12 + 5, completes},  // inside the fourth row
    };
    for (const auto& cut : cuts) {
        rows.push_back({"BmpCutAt" + std::to_string(cut.size), "depth.bmp", Made::File(Cut(whole, cut.size)), {}, {},
                        {}, false, cut.messages, 21, 6});
    }
}

// A colour-mapped Targa cut inside and after each of its parts.
void AddTruncatedTargas(std::vector<BadInput>& rows)
{
    const Bytes whole = MappedTarga();
    const std::vector<Message> completes;
    const struct {
        size_t size;
        std::vector<Message> messages;
        int wholeLines;  // of 4, 9 bytes each from byte 40
    } cuts[] = {
        {9, HeaderRefused("Targa Source pixel depth not supported"), -1},  // no size, no pixel depth
        {17, completes, 0},  // all but the descriptor
        {18, completes, 0},  // header only
        {21, completes, 0},  // inside the image ID
        {25, completes, 0},  // no colour map
        {32, completes, 0},  // inside the colour map
        {40, completes, 0},  // no lines
        {44, completes, 0},  // inside the first line
        {61, completes, 2},  // inside the third line
        {75, completes, 3},  // the last line but its last byte
    };
    for (const auto& cut : cuts) {
        rows.push_back({"TargaCutAt" + std::to_string(cut.size), "depth.tga", Made::File(Cut(whole, cut.size)), {},
                        {}, {}, false, cut.messages, 9, 4, 0, {}, cut.wholeLines});
    }
}

// Files whose headers claim gigabytes and whose data is a kilobyte: each is
// refused as a file cut short is, within the memory of its data.
void AddHeadersClaimingMore(std::vector<BadInput>& rows)
{
    const size_t limit = size_t(200) << 20;
    const std::vector<Message> sourceLine = {{kSourceError, "Unable to read source image line"},
                                             {"Error Message", "Error trying to read Source File header"}};
    rows.push_back({"InterlacedPngClaiming2GB", "depth.png",
                    Made::File(testing::PngOfZeros(kMaxSourceWidth, kMaxSourceHeight, 16, 6, true, 1000)), {}, {}, {},
                    false, sourceLine, 0, 0, limit});
    // The first pass over a float map for its range reads only the rows
    // that are there.
    const std::string floats = "Pf\n8191 32767\n-1.0\n" + std::string(3 * 4 * 8191, '\0');
    rows.push_back({"PfmClaiming1GB", "depth.pfm", Made::File(Bytes(floats.begin(), floats.end())), {}, {}, {}, false,
                    sourceLine, 0, 0, limit});
    // A progressive JPEG holds every coefficient while it is decoded, 2
    // bytes a sample: one of a few kilobytes claiming 8191 x 32767 colour
    // pixels is refused before libjpeg takes the gigabyte.
    testing::JpegFixture progressive =
        testing::MakeJpeg(64, 64, false, [](int x, int y, int s) { return (x * 7 + y * 3 + s * 50) % 256; });
    progressive.progressive = true;
    progressive.fullChroma = true;
    Bytes claiming = progressive.Build();
    for (size_t i = 2; i + 8 < claiming.size(); ++i) {
        if (claiming[i] != 0xFF || claiming[i + 1] != 0xC2) continue;  // SOF2: length, precision, height, width
        claiming[i + 5] = 32767 >> 8, claiming[i + 6] = 32767 & 0xFF;
        claiming[i + 7] = 8191 >> 8, claiming[i + 8] = 8191 & 0xFF;
        break;
    }
    rows.push_back({"ProgressiveJpegClaiming1GB", "depth.jpg", Made::File(claiming), {}, {}, {}, false,
                    {{kSourceError, "Unable to read source image line"},
                     {"Error Message", "Error trying to read Source File header"}},
                    0, 0, limit});
}

// Depth maps of today's kinds whose pixels end early: the run fails at the
// line it cannot read, after the destination's header was written.
void AddSourcesCutInTheirPixels(std::vector<BadInput>& rows)
{
    const std::vector<Message> lineUnreadable = {{kSourceError, "Unable to read source image line"}};
    std::vector<uint16_t> samples(40 * 12);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint16_t>(i % 200);
    const Bytes pgm = testing::BuildPnm("P5", 40, 12, 255, samples);
    rows.push_back({"PgmCutToTarga", "depth.pgm", Made::File(Cut(pgm, pgm.size() / 2)), {}, {}, {}, false,
                    lineUnreadable, 0, 0, 0, "stereogram.tga"});
    rows.push_back({"PgmCutToPng", "depth.pgm", Made::File(Cut(pgm, pgm.size() / 2)), {}, {}, {}, false,
                    lineUnreadable, 0, 0, 0, "stereogram.png"});
}

std::vector<BadInput> BadInputs()
{
    std::vector<BadInput> rows;
    AddTruncatedBmps(rows);
    AddTruncatedTargas(rows);
    AddHeadersClaimingMore(rows);
    const Bytes grey = Grey(6, 3).Build();
    const std::vector<Message> completes;
    const std::vector<BadInput> more = {
        {"EmptyFile", "depth.bmp", Made::File({}), {}, {}, {}, false, NotAPicture("depth.bmp")},
        {"SourceIsAFolder", "depth.bmp", Made::Directory(), {}, {}, {}, false,
         {AboutFile(kSourceError, "Unable to open source file", "depth.bmp", kIsAFolder),
          {"Error Message", "Error opening Source File"}}},
        {"DestinationIsAFolder", "depth.bmp", Made::File(ShapesBmp()), {}, {}, {}, true,
         {AboutFile("Destination File Error", "Unable to open destination file", "stereogram.bmp", kIsAFolder),
          {"Error Message", "Error trying to open Destination File"}}},
        {"ColorFileIsAFolder", "depth.bmp", Made::File(ShapesBmp()), {"--style", "custom"}, Made::Directory(), {},
         false, {AboutFile("Color File Error", "Unable to open color file", "colors.mdc", kIsAFolder), kColorJob}},
        {"BackgroundIsAFolder", "depth.bmp", Made::File(ShapesBmp()), {"--style", "dual"}, {}, Made::Directory(),
         false,
         {AboutFile("Background File Error", "Unable to open background file", "background.bmp", kIsAFolder),
          {"Error Message", "Error trying to read Background File header"}}},
        // Recognised by content whatever the name: a PNG cut short after its
        // header goes to the PNG reader, which refuses it, and a JPEG of no
        // picture (a JFIF segment, then its end) to the JPEG reader. Neither
        // makes a BMP stereogram, whatever its name.
        {"PngNamedBmp", "picture.bmp", Made::File(PngStart()), {}, {}, {}, false,
         {kNotABmpPicture}},
        {"PngNamedTga", "picture.tga", Made::File(PngStart()), {}, {}, {}, false,
         HeaderRefused("Unable to read source PNG header")},
        {"JpegNamedBmp", "photo.bmp", Made::File(JpegStart()), {}, {}, {}, false,
         {kNotABmpPicture}},
        {"JpegNamedTga", "photo.tga", Made::File(JpegStart()), {}, {}, {}, false,
         HeaderRefused("Unable to read source JPEG header")},
        {"RunLengthTarga", "depth.tga",
         Made::File(GreyWith([](TargaFixture& f) { f.imageType = 10; f.pixelDepth = 24; })), {}, {}, {}, false,
         NotAPicture("depth.tga")},
        {"EightBitBmp", "depth.bmp",
         Made::File(testing::IndexedBmp(8, {{1, 2, 3}, {4, 5, 6}}, 7, 3, [](int x, int) { return uint8_t(x % 2); })),
         {}, {}, {}, false, HeaderRefused("Source file must be 16-color")},
        {"TwentyFourBitBmp", "depth.bmp",
         Made::File(testing::TrueColorBmp(7, 3, [](int x, int y) { return Rgb{uint8_t(x), uint8_t(y), 9}; })), {}, {},
         {}, false, HeaderRefused("Source file must be 16-color")},
        {"OneBitBmp", "depth.bmp", Made::File(BmpWith(21, 6, 1)), {}, {}, {}, false,
         HeaderRefused("Source file must be 16-color")},
        {"TopDownBmp", "depth.bmp", Made::File(BmpWith(21, -6, 4)), {}, {}, {}, false, HeaderRefused(kBmpTooLarge)},
        {"BmpWidth8192", "depth.bmp", Made::File(BmpWith(8192, 6, 4)), {}, {}, {}, false, HeaderRefused(kBmpTooLarge)},
        {"BmpHeight32768", "depth.bmp", Made::File(BmpWith(21, 32768, 4)), {}, {}, {}, false,
         HeaderRefused(kBmpTooLarge)},
        {"TargaWidth8192", "depth.tga", Made::File(GreyWith([](TargaFixture& f) { f.width = 8192; })), {}, {}, {},
         false, HeaderRefused(kTargaTooLarge)},
        {"TargaHeight32768", "depth.tga", Made::File(GreyWith([](TargaFixture& f) { f.height = 32768; })), {}, {}, {},
         false, HeaderRefused(kTargaTooLarge)},
        // Zero sizes are pictures without pixels: a stereogram of headers (and
        // for a zero width, rows of filler).
        {"BmpZeroBySix", "depth.bmp", Made::File(BmpWith(0, 6, 4)), {}, {}, {}, false, completes, 0, 6},
        {"BmpTwentyOneByZero", "depth.bmp", Made::File(BmpWith(21, 0, 4)), {}, {}, {}, false, completes, 21, 0},
        {"TargaZeroByZero", "depth.tga", Made::File(Grey(0, 0).Build()), {}, {}, {}, false, completes, 0, 0},
        {"BackgroundWithoutPixels", "depth.bmp", Made::File(ShapesBmp()), {"--style", "dual"}, {},
         Made::File(testing::TrueColorBmp(0, 4, [](int, int) { return Rgb{}; })), false,
         {{"Background File Error", "Background image has no pixels"},
          {"Error Message", "Error trying to read Background File header"}}},
        {"ColorMapOf257", "depth.tga", Made::File(ColorMapped(257, 24).Build()), {}, {}, {}, false,
         HeaderRefused("Can't handle more than 256 colors.")},
        {"GreySixteenBits", "depth.tga", Made::File(GreyWith([](TargaFixture& f) { f.pixelDepth = 16; })), {}, {}, {},
         false, HeaderRefused("Targa Source pixel depth not supported")},
        {"TrueColorEightBits", "depth.tga", Made::File(GreyWith([](TargaFixture& f) { f.imageType = 2; })), {}, {}, {},
         false, HeaderRefused("Targa Source pixel depth not supported")},
        {"ColorMappedSixteenBits", "depth.tga",
         Made::File([] { TargaFixture f = ColorMapped(4, 24); f.pixelDepth = 16; return f.Build(); }()), {}, {}, {},
         false, HeaderRefused("Targa Source pixel depth not supported")},
        {"MapEntriesOfEightBits", "depth.tga", Made::File(ColorMapped(4, 8).Build()), {}, {}, {}, false,
         HeaderRefused("Targa Source color map entry size not supported")},
        {"MapEntriesOfZeroBits", "depth.tga", Made::File(ColorMapped(4, 0).Build()), {}, {}, {}, false,
         HeaderRefused("Targa Source color map entry size not supported")},
        // The ID swallows the pixels, which are then missing: read as zero,
        // and warned of.
        {"ImageIdLongerThanTheFile", "depth.tga", Made::File([&] { Bytes b = grey; b[0] = 200; return b; }()), {}, {},
         {}, false, completes, 6, 3, 0, {}, 0},
        // No line of it begins with a keyword: the colour file ends at once.
        {"ColorFileOfJunk", "depth.bmp", Made::File(ShapesBmp()), {"--style", "custom"}, Made::File(Junk()), {}, false,
         completes, 21, 6},
        {"ColorFileOfJunkAfterAKeyword", "depth.bmp", Made::File(ShapesBmp()), {"--style", "custom"},
         Made::File(JunkAfter("BluE 9 -7")), {}, false,
         {{"Color File Error", "Color file values out of range"}, kColorJob}},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    AddSourcesCutInTheirPixels(rows);
    return rows;
}

// --- The test ----------------------------------------------------------------

void Make(const std::string& path, const Made& made)
{
    if (made.bytes) testing::WriteWholeFile(path, *made.bytes);
    else fs::create_directory(path);
}

// The messages as the command line writes them, a file named by a message
// being in `folder`.
std::string StandardErrorOf(const std::vector<Message>& messages, const testing::TemporaryDirectory& folder)
{
    std::string text;
    for (const Message& m : messages) {
        text += m.caption + ": " + m.text + "\n";
        if (!m.fileReason.empty()) text += "  " + folder.Path(m.filePath) + ": " + m.fileReason + "\n";
    }
    return text;
}

// The names in the folder.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

class MalformedInputTest : public ::testing::TestWithParam<std::tuple<BadInput, bool>> {};

TEST_P(MalformedInputTest, EndsInItsOwnMessagesAndLeavesAStereogramOnlyWhenItCompletes)
{
    const auto& [input, overExistingFile] = GetParam();
    // A folder in the destination's place is the case's own.
    const bool overExisting = overExistingFile && !input.destinationIsFolder;
    testing::TemporaryDirectory dir;
    const std::string source = dir.Path(input.sourceName);
    // A BMP or Targa source makes a stereogram (and takes a background) of
    // its own kind, any other a PNG, unless the case names its destination.
    const std::string kind = input.sourceName.ends_with(".tga")   ? ".tga"
                             : input.sourceName.ends_with(".bmp") ? ".bmp"
                                                                  : ".png";
    const std::string destinationName =
        input.destinationName.empty() ? "stereogram" + kind : input.destinationName;
    const std::string destination = dir.Path(destinationName);
    Make(source, input.source);
    if (input.destinationIsFolder) fs::create_directory(destination);
    const Bytes earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    if (overExisting) testing::WriteWholeFile(destination, earlier);

    std::vector<std::string> arguments = input.options;
    if (input.colorFile) {
        Make(dir.Path("colors.mdc"), *input.colorFile);
        arguments.insert(arguments.end(), {"--color-file", dir.Path("colors.mdc")});
    }
    if (input.background) {
        const std::string background = dir.Path("background" + kind);
        Make(background, *input.background);
        arguments.insert(arguments.end(), {"--background", background});
    }
    arguments.insert(arguments.end(), {source, destination});

    std::set<std::string> namesAfter = NamesIn(dir.path());
    if (input.messages.empty()) namesAfter.insert(destinationName);
    const testing::ProcessResult run = input.memoryLimit == 0
                                           ? testing::RunProcess(MIRAGEDOTS_CLI, arguments)
                                           : testing::RunProcessWithin(input.memoryLimit, MIRAGEDOTS_CLI, arguments);
    // A Targa source that ends early makes its stereogram as ever, and
    // says so first.
    const std::string warning =
        input.wholeLines < 0 ? ""
                             : "miragedots-cli: warning: " + source + " holds " + std::to_string(input.wholeLines) +
                                   " of its " + std::to_string(input.height) +
                                   " lines: the Targa file ends early, and the lines missing repeat the last one read\n";
    EXPECT_EQ(run.standardError, warning + StandardErrorOf(input.messages, dir));
    if (input.memoryLimit != 0) {
        EXPECT_LT(run.peakResidentBytes, static_cast<long long>(input.memoryLimit));
    }
    EXPECT_EQ(run.exitCode, input.messages.empty() ? 0 : 1);
    if (input.source.bytes) {
        EXPECT_EQ(testing::ReadWholeFile(source), *input.source.bytes);
    }
    EXPECT_EQ(NamesIn(dir.path()), namesAfter);
    if (!input.messages.empty()) {
        if (overExisting)
            EXPECT_EQ(testing::ReadWholeFile(destination), earlier);
        else
            EXPECT_FALSE(fs::is_regular_file(destination));
        return;
    }
    const auto picture = testing::DecodePicture(testing::ReadWholeFile(destination));
    ASSERT_TRUE(picture.has_value()) << "no complete stereogram";
    EXPECT_EQ(picture->width, input.width);
    EXPECT_EQ(picture->height, input.height);
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedInputTest,
                         ::testing::Combine(::testing::ValuesIn(BadInputs()), ::testing::Bool()),
                         [](const auto& info) {
                             const bool overExisting = std::get<1>(info.param);
                             return std::get<0>(info.param).name + (overExisting ? "OverAnExistingFile" : "");
                         });

}  // namespace
}  // namespace miragedots
