// Whole runs of the two colour styles, in memory.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "colorfiles/ColorFileWriter.h"
#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/SourceImageInfo.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::RunInMemory;

// StateFor puts these names into the settings, and the tests use them to place and fetch the
// files.
const char kSource[] = "depth.bmp";
const char kDestination[] = "stereo.bmp";
const char kColorFile[] = "colors.mdc";

// An odd-sized depth map with a raised plate, so that rows hold dots of
// both kinds.
void PutSource(MemoryFileSystem& files)
{
    // An 8-bit BMP row of 123 pixels is padded to 124 bytes, so the odd width also exercises the
    // padding that ReadPicture has to skip.
    examples::DepthMapCanvas canvas(123, 47);
    canvas.FillRect(30, 10, 100, 40, 8);
    files.Put(kSource, canvas.ToBmp());
}

// Stores the characters unchanged and adds no line end, so a test decides itself whether lines end
// in CR LF or the last one in nothing.
void PutText(MemoryFileSystem& files, const std::string& path, const std::string& text)
{
    files.Put(path, Bytes(text.begin(), text.end()));
}

// Begins with a default ProgramState, which means empty colour tables and the random sequence at
// its start. Tests that need the effects of an earlier run must pass the same state again instead
// of calling this twice.
ProgramState StateFor(OutputStyle style)
{
    ProgramState state;
    state.settings.outputStyle = style;
    state.settings.sourcePath = kSource;
    state.settings.destinationPath = kDestination;
    state.settings.colorFilePath = kColorFile;
    return state;
}

// An 8-bit BMP as the tests look at it.
struct Picture {
    int bitCount = 0;
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<std::vector<uint8_t>> storedRows;  // in file order: bottom row first

    // Turns the bottom-up order around: with 47 rows, t = 0 is stored row 46. t must lie in 0 to
    // height - 1.
    const std::vector<uint8_t>& RowFromTop(int t) const { return storedRows[static_cast<size_t>(height - 1 - t)]; }
};

Picture ReadPicture(const Bytes& file)
{
    Picture picture;
    const size_t info = bmp::kFileHeaderSize;
    // Reads only the low byte of the field, which is enough to tell 8 bits.
    picture.bitCount = file[info + bmp::info_header::biBitCount];
    picture.width = static_cast<int>(ReadU32(&file[info + bmp::info_header::biWidth]));
    picture.height = static_cast<int>(ReadU32(&file[info + bmp::info_header::biHeight]));
    EXPECT_EQ(picture.bitCount, 8);
    // 14 bytes of file header, 40 of info header and 256 palette entries of 4 bytes make 1078.
    EXPECT_EQ(ReadU32(&file[bmp::file_header::bfOffBits]), 1078u);
    for (size_t i = 0; i < 256; ++i) {
        const size_t at = bmp::kHeadersSize + 4 * i;
        // Palette entries are stored blue, green, red and an unused byte, so they are turned
        // around here.
        picture.palette.push_back(Rgb{file[at + 2], file[at + 1], file[at]});
    }
    const size_t rowBytes = static_cast<size_t>(bmp::EightBitRowBytes(picture.width));
    // For a 123 x 47 picture that is 1078 + 124 * 47 = 6906 bytes.
    EXPECT_EQ(file.size(), 1078 + rowBytes * static_cast<size_t>(picture.height));
    for (int row = 0; row < picture.height; ++row) {
        const auto start = file.begin() + static_cast<std::ptrdiff_t>(1078 + rowBytes * static_cast<size_t>(row));
        // Takes width bytes and leaves the padding out, so that tests can look at every value of a
        // row as a pixel.
        picture.storedRows.emplace_back(start, start + picture.width);
    }
    return picture;
}

}  // namespace

// Stands outside the unnamed namespaces because gtest finds it by argument-dependent lookup, which
// searches the namespace of Rgb but not an unnamed one inside it.
void PrintTo(const Rgb& rgb, std::ostream* os)
{
    *os << '(' << int(rgb.red) << ", " << int(rgb.green) << ", " << int(rgb.blue) << ')';
}

namespace {

// Narrows the colour's level to bytes, the form in which ReadPicture delivers palette entries.
Rgb LevelOf(BaseColor color)
{
    const ColorTriple level = InfoOf(color).level;
    return Rgb{static_cast<uint8_t>(level.red), static_cast<uint8_t>(level.green), static_cast<uint8_t>(level.blue)};
}

// Every entry of the three tables: `first` in entry 0, `rest` in entries 1 to 255.
void ExpectEveryEntry(const ColorTables& tables, uint16_t first, uint16_t rest)
{
    const std::pair<const char*, const std::array<uint16_t, 256>*> channels[] = {
        {"red", &tables.red}, {"green", &tables.green}, {"blue", &tables.blue}};
    for (const auto& [name, table] : channels) {
        EXPECT_EQ((*table)[0], first) << name << " entry 0";
        // Stops at the first wrong entry instead of reporting up to 255 of them. The assertion
        // leaves only this function, so later channels go unchecked while the calling test carries
        // on.
        for (size_t entry = 1; entry < 256; ++entry) ASSERT_EQ((*table)[entry], rest) << name << " entry " << entry;
    }
}

// What a run leaves behind once its destination header is written: entry 0
// black, the dot entries at full level.
void ExpectResetTables(const ColorTables& tables) { ExpectEveryEntry(tables, 0, 255); }

TEST(ColorRun, CustomColoursRunFromTheTopOfThePictureToTheBottom)
{
    MemoryFileSystem files;
    PutSource(files);
    BaseColor choice = BaseColor::Black;
    // The dots run from the first colour listed to the second, and Grey becomes palette entry 0,
    // the background.
    ASSERT_TRUE(WriteColorFile(files, kColorFile, {"LtRed", "LtBlue"}, "Grey", choice).ok());
    ProgramState state = StateFor(OutputStyle::CustomColorRds);
    ExpectEveryEntry(state.colorTables, 0, 0);  // a fresh program's tables are empty

    const auto run = RunInMemory(state, files);
    ASSERT_EQ(run.outcome, JobOutcome::Completed);
    EXPECT_TRUE(run.messages.empty());
    const Picture picture = ReadPicture(*files.Get(kDestination));

    // Light red at the top (entry 255) fading to light blue at the bottom
    // (entry 1), grey behind the dots.
    EXPECT_EQ(picture.palette[0], (Rgb{127, 127, 127}));
    // Entry 255 is (255, 0, 0) and entry 1 is (1, 0, 254), so a higher entry belongs further up in
    // the picture.
    for (int entry = 1; entry < 256; ++entry) {
        ASSERT_EQ(picture.palette[static_cast<size_t>(entry)],
                  (Rgb{static_cast<uint8_t>(entry), 0, static_cast<uint8_t>(255 - entry)}))
            << "entry " << entry;
    }

    // Above any byte value, so the top row passes the comparison.
    int previousRed = 256;
    for (int t = 0; t < picture.height; ++t) {
        // Counts the values of a row without the background's 0. One key must remain, since the
        // colour changes between rows and not within one.
        std::map<uint8_t, int> dotValues;
        for (uint8_t value : picture.RowFromTop(t))
            if (value != 0) ++dotValues[value];
        ASSERT_EQ(dotValues.size(), 1u) << "one dot colour in row " << t;
        const Rgb dot = picture.palette[dotValues.begin()->first];
        // Red may stay equal from one row to the next but must not rise, which would mean that the
        // gradient is upside down or jumps.
        EXPECT_LE(dot.red, previousRed) << "row " << t;
        previousRed = dot.red;
        // The limit of 250 leaves the end rows a little room: entry 250 or higher at the top,
        // entry 5 or lower at the bottom.
        if (t == 0) {
            EXPECT_GE(dot.red, 250);
        }
        if (t == picture.height - 1) {
            EXPECT_GE(dot.blue, 250);
        }
    }
    ExpectResetTables(state.colorTables);
}

TEST(ColorRun, RandomColoursAreDrawnBeforeAnyDot)
{
    MemoryFileSystem files;
    PutSource(files);
    ProgramState state = StateFor(OutputStyle::RandomColorRds);

    ASSERT_EQ(RunInMemory(state, files).outcome, JobOutcome::Completed);
    const Picture first = ReadPicture(*files.Get(kDestination));
    // The first draws after seed 875 have the low bits 9, 11, 15, 15, 10,
    // 5, 0, 15; entry 0 keeps the 0 of program start.
    const BaseColor firstColors[] = {BaseColor::Red,   BaseColor::Yellow,    BaseColor::LtGrey, BaseColor::LtGrey,
                                     BaseColor::Green, BaseColor::LtMagenta, BaseColor::Black,  BaseColor::LtGrey};
    EXPECT_EQ(first.palette[0], (Rgb{0, 0, 0}));
    // The draws fill the table from entry 1, so draw i is found in entry i + 1.
    for (size_t i = 0; i < std::size(firstColors); ++i) EXPECT_EQ(first.palette[i + 1], LevelOf(firstColors[i]));
    // Only the first 16 entries are used by the picture, although the palette has 256.
    for (const auto& row : first.storedRows)
        for (uint8_t value : row) ASSERT_LE(value, 15);
    ExpectResetTables(state.colorTables);

    // The next run continues the sequence: other colours, entry 0 from the
    // reset.
    ASSERT_EQ(RunInMemory(state, files).outcome, JobOutcome::Completed);
    const Picture second = ReadPicture(*files.Get(kDestination));
    EXPECT_EQ(second.palette[0], (Rgb{0, 0, 0}));
    // Equal palettes would mean that the sequence was started afresh for each run.
    EXPECT_NE(second.palette, first.palette);
}

// The random-colour palette belongs to the destination: a BMP file's is
// the drawn tables, whatever the source's content (a Targa depth map named
// ".bmp" makes BMP stereograms); a Targa file's the fixed 16-entry map,
// bits 0, 1 and 2 of the entry switching red, green and blue on, at 255
// for entries 0 to 7 and 128 for 8 to 15.
TEST(ColorRun, TheRandomPaletteIsTheDestinationsKind)
{
    const Bytes bmpDepth = [] {
        examples::DepthMapCanvas canvas(123, 47);
        canvas.FillRect(30, 10, 100, 40, 8);
        return canvas.ToBmp();
    }();
    const Bytes targaDepth =
        testing::GreyTarga(123, 47, [](int x, int line) { return uint8_t(x >= 30 && x < 100 && line >= 7 && line < 37 ? 128 : 0); })
            .Build();
    // The first draws after seed 875, as RandomColoursAreDrawnBeforeAnyDot
    // finds them.
    const BaseColor drawn[] = {BaseColor::Red,   BaseColor::Yellow,    BaseColor::LtGrey, BaseColor::LtGrey,
                               BaseColor::Green, BaseColor::LtMagenta, BaseColor::Black,  BaseColor::LtGrey};
    struct Case {
        const char* what;
        const char* source;
        const Bytes* bytes;
        const char* destination;
    };
    const Case cases[] = {
        {"BMP to BMP", "depth.bmp", &bmpDepth, "stereo.bmp"},
        {"Targa named .bmp to BMP", "depth.bmp", &targaDepth, "stereo.bmp"},
        {"Targa to Targa", "depth.tga", &targaDepth, "stereo.tga"},
        {"BMP named .tga to Targa", "depth.tga", &bmpDepth, "stereo.tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem files;
        files.Put(c.source, *c.bytes);
        ProgramState state = StateFor(OutputStyle::RandomColorRds);
        state.settings.sourcePath = c.source;
        state.settings.destinationPath = c.destination;
        // Both flags follow the file names and not the contents, which is what sets up the two
        // cases where name and content disagree.
        state.settings.sourceIsTarga = std::string(c.source).ends_with(".tga");
        state.settings.destinationIsTarga = std::string(c.destination).ends_with(".tga");
        ASSERT_EQ(RunInMemory(state, files).outcome, JobOutcome::Completed);
        const Bytes made = *files.Get(c.destination);
        if (!state.settings.destinationIsTarga) {
            const Picture picture = ReadPicture(made);
            EXPECT_EQ(picture.palette[0], (Rgb{0, 0, 0}));
            for (size_t i = 0; i < std::size(drawn); ++i) EXPECT_EQ(picture.palette[i + 1], LevelOf(drawn[i])) << i + 1;
            continue;
        }
        const testing::WrittenTarga targa = testing::SplitWrittenTarga(made);
        // 16 entries of 3 bytes, against the 256 entries of the BMP palette.
        ASSERT_EQ(targa.colorMap.size(), 48u);
        for (size_t i = 0; i < 16; ++i) {
            const uint8_t on = i < 8 ? 255 : 128;
            // Entry 5 is binary 101, so red and blue are on at 255; entry 13 has the same low bits
            // and shows them at 128.
            const Rgb expected{uint8_t((i & 1) != 0 ? on : 0), uint8_t((i & 2) != 0 ? on : 0),
                               uint8_t((i & 4) != 0 ? on : 0)};
            EXPECT_EQ((Rgb{targa.colorMap[3 * i + 2], targa.colorMap[3 * i + 1], targa.colorMap[3 * i]}), expected) << i;
        }
    }
}

TEST(ColorRun, TheFavouredColourDominatesTheRandomPalette)
{
    MemoryFileSystem files;
    PutSource(files);
    ProgramState state = StateFor(OutputStyle::RandomColorRds);
    state.backgroundChoice = BaseColor::LtBlue;
    state.backgroundChoiceActive = true;

    ASSERT_EQ(RunInMemory(state, files).outcome, JobOutcome::Completed);
    const Picture picture = ReadPicture(*files.Get(kDestination));
    int lightBlue = 0;
    // Each match adds 1. With 16 colours drawn evenly, about 255 / 16, or 16 entries, would be
    // light blue, so more than 60 can only come from the favoured choice.
    for (size_t entry = 1; entry < 256; ++entry) lightBlue += picture.palette[entry] == LevelOf(BaseColor::LtBlue);
    EXPECT_GT(lightBlue, 60);
}

// A hand-made file that covers part of the tables shows, elsewhere, what
// the previous run's reset left.
TEST(ColorRun, UncoveredEntriesKeepWhatThePreviousRunLeft)
{
    MemoryFileSystem files;
    PutSource(files);
    PutText(files, kColorFile, "RED 0 0 0 50");
    ProgramState state = StateFor(OutputStyle::CustomColorRds);

    ASSERT_EQ(RunInMemory(state, files).outcome, JobOutcome::Completed);
    // The tables of a fresh program are zero, so the uncovered entry is black.
    EXPECT_EQ(ReadPicture(*files.Get(kDestination)).palette[1], (Rgb{0, 0, 0}));

    ASSERT_EQ(RunInMemory(state, files).outcome, JobOutcome::Completed);
    const Picture second = ReadPicture(*files.Get(kDestination));
    // The first run's reset left 255 in entries 1 to 255, and the file changes nothing here.
    EXPECT_EQ(second.palette[1], (Rgb{255, 255, 255}));
    // At the top the file puts red to 0, while green and blue keep the 255 of the reset.
    EXPECT_EQ(second.palette[255], (Rgb{0, 255, 255}));
    EXPECT_EQ(second.palette[0], (Rgb{0, 0, 0}));
}

TEST(ColorRun, ABadColourFileEndsTheRunBeforeTheDestination)
{
    // The second case has 50 as both start and end line, so equal lines are refused as well. In
    // the third, the 101 stands in the second line, after a first line that ends at 100.
    const struct {
        const char* name;
        const char* file;  // null: no colour file
        const char* message;
    } cases[] = {
        {"missing file", nullptr, "Unable to open color file"},
        {"end line not above start line", "GREEN 10 20 50 50", "End line must be larger than Start line"},
        {"value out of range", "RED 0 0 0 100\r\nBLACK 0 0 101", "Color file values out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        PutSource(files);
        if (c.file != nullptr) PutText(files, kColorFile, c.file);
        ProgramState state = StateFor(OutputStyle::CustomColorRds);

        const auto run = RunInMemory(state, files);
        EXPECT_EQ(run.outcome, JobOutcome::Failed);
        // Two messages in this order: the exact cause from the colour file, then the general one
        // from the job.
        EXPECT_EQ(run.messages, (std::vector<Message>{{"Color File Error", c.message},
                                                      {"Error Message", "Error trying to set up color arrays"}}));
        EXPECT_FALSE(files.Exists(kDestination));
        // No random number was drawn, so a later run with this state begins at the same point as
        // one in a fresh program.
        EXPECT_EQ(state.random.state(), kStartSeed);
    }
}

}  // namespace
}  // namespace miragedots
