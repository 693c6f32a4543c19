/*
 * Checks how a list of colour names and an optional background become the text of a color file.
 * The tests go from the exact text, through the rounding of the segment positions, to failures at
 * each stage, and end by loading written files back into color tables. Everything runs on an
 * in-memory file system, which can be told to deny a path or to fail a given write or commit.
 * WriteColorFile also updates the caller's background choice through a reference, so that value is
 * checked next to the status and the text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "colorfiles/ColorFileWriter.h"
#include "colorfiles/ColorGradient.h"
#include "colorfiles/ColorTableLoader.h"
#include "io/MemoryFile.h"
#include "tests/support/ColorTableFixtures.h"

namespace miragedots {
namespace {

const char kPath[] = "colors.mdc";

// The marker text keeps a missing file apart from an empty one in a failed comparison.
std::string TextOf(const MemoryFileSystem& files, const std::string& path)
{
    const auto bytes = files.Get(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<no file>");
}

struct Written {
    Status status;
    std::string text;
    BaseColor backgroundChoice;
};

// Each call gets a new file system, so nothing is left from an earlier write. LtCyan is not the
// background of any case here, so finding it afterwards means that the choice was left alone.
Written Write(const std::vector<std::string>& names, const std::optional<std::string>& background,
              BaseColor choiceBefore = BaseColor::LtCyan)
{
    MemoryFileSystem files;
    BaseColor choice = choiceBefore;
    Status status = WriteColorFile(files, kPath, names, background, choice);
    return {status, TextOf(files, kPath), choice};
}

// Each pair of neighbouring colours gives one line per channel, holding start level, end level,
// start line and end line in percent. For Red, Blue, White the red levels run 50, 0, 100, hence
// "RED 50 0 0 50" and "RED 0 100 50 100". A single colour becomes one flat segment from 0 to 100.
// With no background selected the last line is still written, as black, but the choice does not
// change. No line end follows that last line.
TEST(WriteColorFile, WritesTheDialogsLines)
{
    const struct {
        const char* name;
        std::vector<std::string> colors;
        std::optional<std::string> background;
        std::string text;
        BaseColor choiceAfter;
    } cases[] = {
        {"three colours on grey",
         {"Red", "Blue", "White"},
         "Grey",
         "RED 50 0 0 50\r\nRED 0 100 50 100\r\nGREEN 0 0 0 50\r\nGREEN 0 100 50 100\r\n"
         "BLUE 0 50 0 50\r\nBLUE 50 100 50 100\r\nBLACK 50 50 50",
         BaseColor::Grey},
        {"names in any case",
         {"rED", "BLUE", "white"},
         "gReY",
         "RED 50 0 0 50\r\nRED 0 100 50 100\r\nGREEN 0 0 0 50\r\nGREEN 0 100 50 100\r\n"
         "BLUE 0 50 0 50\r\nBLUE 50 100 50 100\r\nBLACK 50 50 50",
         BaseColor::Grey},
        {"one colour on black",
         {"LtGreen"},
         "Black",
         "RED 0 0 0 100\r\nGREEN 100 100 0 100\r\nBLUE 0 0 0 100\r\nBLACK 0 0 0",
         BaseColor::Black},
        {"no background selected",
         {"LtGrey"},
         std::nullopt,
         "RED 75 75 0 100\r\nGREEN 75 75 0 100\r\nBLUE 75 75 0 100\r\nBLACK 0 0 0",
         BaseColor::LtCyan},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Written written = Write(c.colors, c.background);
        EXPECT_TRUE(written.status.ok()) << written.status.message().text;
        EXPECT_EQ(written.text, c.text);
        EXPECT_EQ(written.backgroundChoice, c.choiceAfter);
    }
}

// The start and end lines of the RED lines of a written file.
std::vector<std::pair<int, int>> RedSegments(const std::string& text)
{
    std::vector<std::pair<int, int>> segments;
    std::istringstream lines(text);
    std::string keyword;
    int startLevel = 0, endLevel = 0, startLine = 0, endLine = 0;
    // The levels are read only to get past them. The loop ends at the first other keyword, so it
    // relies on the RED lines standing together at the top of the file. The CR before each LF is
    // skipped as white space.
    while (lines >> keyword && keyword == "RED" && lines >> startLevel >> endLevel >> startLine >> endLine)
        segments.emplace_back(startLine, endLine);
    return segments;
}

TEST(WriteColorFile, SpreadsTheColoursWithIntegerDivisions)
{
    using Segments = std::vector<std::pair<int, int>>;
    EXPECT_EQ(RedSegments(Write({"Red", "Green"}, "Black").text), (Segments{{0, 100}}));
    EXPECT_EQ(RedSegments(Write({"Red", "Green", "Blue"}, "Black").text), (Segments{{0, 50}, {50, 100}}));
    // Positions are k * 100 / (n - 1) with the remainder dropped: for four colours 100 / 3 = 33
    // and 200 / 3 = 66, not 67.
    EXPECT_EQ(RedSegments(Write({"Red", "Green", "Blue", "White"}, "Black").text),
              (Segments{{0, 33}, {33, 66}, {66, 100}}));
    // Fifty colours show that the multiplication comes first: 48 * 100 / 49 = 97, whereas a fixed
    // step of 100 / 49 = 2 would give 96 and would end at 98 instead of 100.
    EXPECT_EQ(RedSegments(Write(std::vector<std::string>(50, "Grey"), "Black").text).back(),
              (std::pair<int, int>{97, 100}));
}

// Every failure leaves the file already under the name as it was: the new
// one takes the name only once it is whole.
TEST(WriteColorFile, Failures)
{
    const std::string previous = "BLACK 1 2 3";
    const struct {
        const char* name;
        std::vector<std::string> colors;
        std::optional<std::string> background;
        bool denyPath;
        // Counts from 1: the first write carries the colour lines and the second the background
        // line. With 0 no write fails.
        int failWrite;
        Message message;
        FailureKind kind;
        std::string textAfter;
        // Stands last with a default so that only the case about the commit has to give it.
        int failCommit = 0;
    } cases[] = {
        {"empty list", {}, "Black", false, 0, {"Create Color File", "Add at least one color"}, FailureKind::Refused,
         previous},
        {"unknown colour", {"Red", "Purple"}, "Black", false, 0, {"", "Unable to read color entries"},
         FailureKind::Malformed, previous},
        {"colour with trailing space", {"Red "}, "Black", false, 0, {"", "Unable to read color entries"},
         FailureKind::Malformed, previous},
        {"cannot create", {"Red"}, "Black", true, 0, {"", "Unable to open color file"}, FailureKind::IoFailed,
         previous},
        {"unknown background, after the colour lines", {"Red"}, "Purple", false, 0,
         {"", "Unable to read background color"}, FailureKind::Malformed, previous},
        {"colour lines cannot be written", {"Red"}, "Black", false, 1, {"", "Unable to write color file"},
         FailureKind::IoFailed, previous},
        {"background line cannot be written", {"Red"}, "Black", false, 2, {"", "Unable to write color file"},
         FailureKind::IoFailed, previous},
        {"whole file cannot take its name", {"Red"}, "Black", false, 0, {"", "Unable to write color file"},
         FailureKind::IoFailed, previous, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        // The old file must be in place before the call, since every case then checks that its
        // text survived.
        files.Put(kPath, MemoryFileSystem::Bytes(previous.begin(), previous.end()));
        if (c.denyPath) files.Deny(kPath);
        files.FailWriteCall(c.failWrite);
        files.FailCommitCall(c.failCommit);
        BaseColor choice = BaseColor::LtCyan;
        const Status status = WriteColorFile(files, kPath, c.colors, c.background, choice);
        EXPECT_EQ(status.message(), c.message);
        EXPECT_EQ(status.kind(), c.kind);
        EXPECT_EQ(TextOf(files, kPath), c.textAfter);
        // The choice changes once the background name has been recognised, which is after the
        // colour lines are written and before the background line is. A failure of the second
        // write or of the commit therefore leaves the new choice, Black, behind, although the file
        // keeps its old text. An unknown background or an earlier failure leaves LtCyan.
        const BaseColor expectedChoice =
            c.failWrite == 2 || c.failCommit != 0 ? BaseColor::Black : BaseColor::LtCyan;
        EXPECT_EQ(choice, expectedChoice);
    }
}

// Whatever the dialog writes loads, covers every entry, and puts each
// listed colour exactly at its place in the gradient.
TEST(WriteColorFile, RoundTripThroughTheLoader)
{
    const struct {
        std::vector<std::string> colors;
        std::string background;
    } cases[] = {
        {{"White"}, "Grey"},
        {{"LtRed", "LtBlue"}, "Black"},
        {{"Red", "Blue", "White"}, "Grey"},
        {{"LtRed", "LtGreen", "LtBlue", "LtYellow"}, "LtGrey"},
        {{"Grey", "Black", "LtGrey", "Cyan", "Magenta", "LtMagenta", "Yellow"}, "White"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors.size());
        MemoryFileSystem files;
        BaseColor choice = BaseColor::Black;
        ASSERT_TRUE(WriteColorFile(files, kPath, c.colors, c.background, choice).ok());

        // The check of all 256 entries against 255 below can reveal an entry the loader skipped
        // only while these starting values lie above 255.
        ColorTables tables = testing::UntouchedTables();
        ColorLoadContext context;
        context.style = OutputStyle::CustomColorRds;
        RandomGenerator random;
        ASSERT_TRUE(LoadColorTables(files, kPath, context, random, tables).ok());

        for (size_t entry = 0; entry < 256; ++entry) {
            ASSERT_LE(tables.red[entry], 255) << entry;
            ASSERT_LE(tables.green[entry], 255) << entry;
            ASSERT_LE(tables.blue[entry], 255) << entry;
        }
        const int n = static_cast<int>(c.colors.size());
        // The lookup is dereferenced unchecked, so every name in the table has to be a known
        // colour.
        const auto levelOf = [&](int k) { return InfoOf(*BaseColorNamed(c.colors[static_cast<size_t>(k)])).level; };
        // Repeats the writer's integer division to find the percentage, then converts it to a
        // gradient position. A single colour is placed at 0, which also avoids dividing by n - 1 =
        // 0.
        const auto positionOf = [&](int k) { return GradientLevelOf(n == 1 ? 0 : k * 100 / (n - 1)); };
        // Every colour but the last sits exactly at its place.
        for (int k = 0; k + 1 < n || k == 0; ++k) {
            // With one colour, k + 1 < n fails at once and only k == 0 lets the loop run, so that
            // colour is still checked. In longer lists the last colour is left to the block below.
            const size_t entry = static_cast<size_t>(TableEntryOf(positionOf(k), GradientOrder::BottomRowFirst));
            const ColorTriple level = levelOf(k);
            EXPECT_EQ(tables.red[entry], level.red) << "colour " << k;
            EXPECT_EQ(tables.green[entry], level.green) << "colour " << k;
            EXPECT_EQ(tables.blue[entry], level.blue) << "colour " << k;
        }
        // The last one's place, the bottom row (position 255), is entry 0,
        // which the background takes; the row above it (position 254,
        // entry 1) is one step short of the last colour on the way from the
        // one before, give or take the rounding of the running level.
        if (n > 1) {
            const ColorTriple from = levelOf(n - 2);
            const ColorTriple to = levelOf(n - 1);
            // Worked out in double because an integer division would give 0. If the colour before
            // sits at position 0, the share is 254 / 255, so a channel going from 0 to 255 is
            // expected at 254, and 253 or 255 also pass.
            const double share = double(254 - positionOf(n - 2)) / double(255 - positionOf(n - 2));
            const auto near = [&](int a, int b) { return a + (b - a) * share; };
            EXPECT_NEAR(tables.red[1], near(from.red, to.red), 1.0) << "last colour";
            EXPECT_NEAR(tables.green[1], near(from.green, to.green), 1.0) << "last colour";
            EXPECT_NEAR(tables.blue[1], near(from.blue, to.blue), 1.0) << "last colour";
        }
        // Taken from the choice the writer handed back, not from the name in the table, so entry 0
        // ties that result to what the loader read from the file.
        const ColorTriple percent = InfoOf(choice).percent;
        EXPECT_EQ(tables.red[0], BackgroundLevelOf(percent.red));
        EXPECT_EQ(tables.green[0], BackgroundLevelOf(percent.green));
        EXPECT_EQ(tables.blue[0], BackgroundLevelOf(percent.blue));
        EXPECT_EQ(choice, *BaseColorNamed(c.background));
    }
}

}  // namespace
}  // namespace miragedots
