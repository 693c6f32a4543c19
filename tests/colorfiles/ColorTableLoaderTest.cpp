/*
 * Runs LoadColorTables on small colour files and checks the status and the tables it fills against
 * values worked out by hand. A custom-colour test puts its text into an in-memory file system and
 * loads it through LoadCustom. The tables start out filled with a marker, so an entry written by
 * mistake shows up as well as one left out. Entry 0 holds the background, and gradients fill the
 * others in a direction that depends on the destination. The random and the refused styles call
 * the loader directly, to watch the random generator as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "colorfiles/ColorTableLoader.h"
#include "io/MemoryFile.h"
#include "tests/support/ColorTableFixtures.h"

namespace miragedots {
namespace {

const char kPath[] = "colors.mdc";

using testing::kUntouched;
using testing::UntouchedTables;

MemoryFileSystem FilesWith(const std::string& text)
{
    MemoryFileSystem files;
    files.Put(kPath, MemoryFileSystem::Bytes(text.begin(), text.end()));
    return files;
}

// Entry 0 is the background. In bottom-first order it is also gradient position 255, so an
// expected table must set its gradient first and its background after it.
void SetBackground(ColorTables& tables, uint16_t red, uint16_t green, uint16_t blue)
{
    tables.red[0] = red;
    tables.green[0] = green;
    tables.blue[0] = blue;
}

// Gradient positions first..last of a BMP destination (entry 255 - i).
void SetPositions(std::array<uint16_t, 256>& table, int first, int last, uint16_t level)
{
    for (int i = first; i <= last; ++i) table[static_cast<size_t>(255 - i)] = level;
}

struct LoadResult {
    Status status;
    ColorTables tables;
};

// Whatever style `base` carries is replaced by the custom-colour one; the rest of it, such as the
// destination and the source image, goes through unchanged. The tables start as UntouchedTables,
// so the result shows which entries the loader wrote.
LoadResult LoadCustom(const std::string& text, const ColorLoadContext& base = {})
{
    MemoryFileSystem files = FilesWith(text);
    ColorLoadContext context = base;
    context.style = OutputStyle::CustomColorRds;
    RandomGenerator random;
    LoadResult result{Status::Ok(), UntouchedTables()};
    result.status = LoadColorTables(files, kPath, context, random, result.tables);
    return result;
}

// RED 0 100 0 100 in bottom-first order: entries 255 down to 1 get 0 up
// to 254.
void RisingRed(ColorTables& t)
{
    // The last pass, i = 255, puts 255 into entry 0, so each user of this function sets the
    // background afterwards.
    for (int i = 0; i <= 255; ++i) t.red[static_cast<size_t>(255 - i)] = static_cast<uint16_t>(i);
}

TEST(LoadColorTables, ColorFileEdgeCases)
{
    // The gradient text has 15 characters, so 64 spaces make 79 and 63 make 78. The two lengths
    // lie on either side of the limit past which a following BLACK line no longer counts.
    const std::string gradient79 = "RED 0 100 0 100" + std::string(64, ' ');
    const std::string gradient78 = "RED 0 100 0 100" + std::string(63, ' ');
    ASSERT_EQ(gradient79.size(), 79u);

    // The number 65636 in one of the cases is 65536 + 100, which would come out as a valid 100 if
    // it were cut to 16 bits.
    const struct {
        const char* name;
        std::string file;
        const char* failure;  // null: success
        std::function<void(ColorTables&)> change;
    } cases[] = {
        {"empty file", "", nullptr, [](ColorTables& t) { SetBackground(t, 0, 0, 0); }},
        {"BLACK as the last line", "RED 0 0 0 100\r\nBLACK 50 50 50", nullptr,
         [](ColorTables& t) {
             // Position 255 is entry 0, so the background has to come second. 50 percent of 255 is
             // 127.5 and is cut to 127.
             SetPositions(t.red, 0, 255, 0);
             SetBackground(t, 127, 127, 127);
         }},
        {"BLACK with its line end, last", "BLACK 50 75 100\r\n", nullptr,
         [](ColorTables& t) { SetBackground(t, 127, 191, 255); }},
        {"BLACK followed by a gradient line", "BLACK 50 50 50\r\nGREEN 100 100 0 100", nullptr,
         [](ColorTables& t) {
             // BLACK counts only as the last line: with a gradient line after it the background is
             // 0, not 127.
             SetPositions(t.green, 0, 255, 255);
             SetBackground(t, 0, 0, 0);
         }},
        {"BLACK followed by a line without keyword", "BLACK 50 50 50\r\nthe end", nullptr,
         [](ColorTables& t) { SetBackground(t, 0, 0, 0); }},
        {"RED 0 100 0 100", "RED 0 100 0 100", nullptr,
         [](ColorTables& t) {
             RisingRed(t);
             SetBackground(t, 0, 0, 0);
         }},
        {"lower-case keyword", "red 20 20 20 40", nullptr,
         [](ColorTables& t) {
             // 20 percent of 255 is 51, used here as the level and as the first position; 40
             // percent is 102, the last position, which is filled too.
             SetPositions(t.red, 51, 102, 51);
             SetBackground(t, 0, 0, 0);
         }},
        {"REDDISH", "REDDISH 1 2 3 4", nullptr,
         [](ColorTables& t) {
             // The numbers have no effect here: the result is the same as for RED alone, level 0
             // at positions 0 to 3.
             SetPositions(t.red, 0, 3, 0);
             SetBackground(t, 0, 0, 0);
         }},
        {"RED alone", "RED", nullptr,
         [](ColorTables& t) {
             SetPositions(t.red, 0, 3, 0);
             SetBackground(t, 0, 0, 0);
         }},
        {"RED alone with a line end", "RED\r\n", nullptr,
         [](ColorTables& t) {
             SetPositions(t.red, 0, 3, 0);
             SetBackground(t, 0, 0, 0);
         }},
        {"a blank line before BLACK", "RED 0 0 0 100\r\n\r\nBLACK 50 50 50", nullptr,
         [](ColorTables& t) {
             SetPositions(t.red, 0, 255, 0);
             SetBackground(t, 0, 0, 0);
         }},
        {"a 79-character gradient line before BLACK", gradient79 + "\r\nBLACK 50 50 50", nullptr,
         [](ColorTables& t) {
             RisingRed(t);
             SetBackground(t, 0, 0, 0);
         }},
        {"a 78-character gradient line before BLACK", gradient78 + "\r\nBLACK 50 50 50", nullptr,
         [](ColorTables& t) {
             RisingRed(t);
             SetBackground(t, 127, 127, 127);
         }},
        {"single-precision steps from a malformed line", "RED 10 20 x 100", nullptr,
         [](ColorTables& t) {
             // 26 + 3 * (25 / 3) comes to 50.999996 in single precision.
             t.red[255] = 26;
             // The positions are again 0 to 3, since the third number cannot be read. The steps
             // are 34.33, 42.67 and 50.999996, each cut to the whole number below.
             t.red[254] = 34;
             t.red[253] = 42;
             t.red[252] = 50;
             SetBackground(t, 0, 0, 0);
         }},
        {"later lines overwrite earlier ones", "BLUE 100 100 0 100\r\nBLUE 0 0 40 60", nullptr,
         [](ColorTables& t) {
             SetPositions(t.blue, 0, 101, 255);
             SetPositions(t.blue, 102, 153, 0);
             SetPositions(t.blue, 154, 255, 255);
             SetBackground(t, 0, 0, 0);
         }},
        {"end line equal to start line", "GREEN 10 20 50 50", "End line must be larger than Start line",
         [](ColorTables&) {}},
        {"end line above start line", "GREEN 10 20 60 50", "End line must be larger than Start line",
         [](ColorTables&) {}},
        {"101", "BLUE 0 0 0 101", "Color file values out of range", [](ColorTables&) {}},
        {"negative background", "BLACK 0 -1 0", "Color file values out of range", [](ColorTables&) {}},
        {"too many digits do not wrap into range", "RED 0 0 0 65636", "Color file values out of range",
         [](ColorTables&) {}},
        {"lines before a failure stay written", "RED 100 100 0 50\r\nBLUE 0 0 0 101",
         "Color file values out of range", [](ColorTables& t) { SetPositions(t.red, 0, 128, 255); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult result = LoadCustom(c.file);
        if (c.failure == nullptr) {
            EXPECT_TRUE(result.status.ok()) << result.status.message().text;
        } else {
            EXPECT_EQ(result.status.message(), (Message{"Color File Error", c.failure}));
            EXPECT_EQ(result.status.kind(), FailureKind::Malformed);
        }
        // A failed load is compared too. An empty change means that nothing may have been written;
        // in the last case the first line's 129 entries stay and the background is left untouched.
        ColorTables expected = UntouchedTables();
        c.change(expected);
        EXPECT_EQ(result.tables, expected);
    }
}

// The descriptor's bit 0x20 reverses the row order, and only when the destination is a Targa file.
// 0xDF has every bit but that one set and 0x28 adds another bit to it, to show that the rest have
// no influence.
TEST(LoadColorTables, PositionZeroIsTheTopRowInEveryRowOrder)
{
    const struct {
        const char* name;
        bool destinationIsTarga;
        uint8_t descriptor;
        bool topRowFirst;
    } cases[] = {
        {"BMP destination", false, 0x00, false},
        {"BMP destination of a top-down Targa source", false, 0x20, false},
        {"bottom-up Targa", true, 0x00, false},
        {"bottom-up Targa, other descriptor bits set", true, 0xDF, false},
        {"top-down Targa", true, 0x20, true},
        {"top-down Targa with attribute bits", true, 0x28, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceImageInfo source;
        source.kind = SourceKind::Targa;
        source.targaHeader[17] = c.descriptor;
        ColorLoadContext context;
        context.destinationIsTarga = c.destinationIsTarga;
        context.source = &source;
        // Red falls from 255 at the top to 0 at the bottom.
        const LoadResult result = LoadCustom("RED 100 0 0 100\r\nBLACK 0 0 0", context);
        ASSERT_TRUE(result.status.ok());
        // Entry 0 belongs to the background. It stands for position 0 in one order and for
        // position 255 in the other, so both ends are left out.
        for (int i = 1; i <= 254; ++i) {
            const int entry = c.topRowFirst ? i : 255 - i;
            ASSERT_EQ(result.tables.red[static_cast<size_t>(entry)], 255 - i) << "position " << i;
        }
        EXPECT_EQ(result.tables.red[0], 0);
    }
}

TEST(LoadColorTables, MissingOrUnreadableFile)
{
    MemoryFileSystem files;
    ColorLoadContext context;
    context.style = OutputStyle::CustomColorRds;
    RandomGenerator random;
    ColorTables tables = UntouchedTables();

    const Status missing = LoadColorTables(files, "absent.mdc", context, random, tables);
    EXPECT_EQ(missing.message(), (Message{"Color File Error", "Unable to open color file"}));
    EXPECT_EQ(missing.kind(), FailureKind::IoFailed);

    files.Put(kPath, {'B', 'L', 'A', 'C', 'K', ' ', '9', ' ', '9', ' ', '9'});
    files.FailReadCall(1);
    const Status unreadable = LoadColorTables(files, kPath, context, random, tables);
    EXPECT_EQ(unreadable.message(), (Message{"Color File Error", "Unable to read color file"}));
    EXPECT_EQ(tables, UntouchedTables());
}

TEST(LoadColorTables, RefusesTheStylesWithoutColourTables)
{
    for (OutputStyle style : {OutputStyle::BlackWhiteRds, OutputStyle::DualImageStereogram}) {
        MemoryFileSystem files = FilesWith("BLACK 50 50 50");
        ColorLoadContext context;
        context.style = style;
        RandomGenerator random;
        random.SeedRandom(875);
        ColorTables tables = UntouchedTables();
        const Status status = LoadColorTables(files, kPath, context, random, tables);
        EXPECT_EQ(status.message(), (Message{"Color File Error", "Not RANDOM or COLORFILE mode"}));
        EXPECT_EQ(tables, UntouchedTables());
        // An unchanged state shows that the refusal came before any random draw.
        EXPECT_EQ(random.state(), 875u);
    }
}

TEST(LoadColorTables, RandomStyleDrawsWithoutAFileAndKeepsEntryZero)
{
    MemoryFileSystem files;
    ColorLoadContext context;
    context.style = OutputStyle::RandomColorRds;
    RandomGenerator random;
    random.SeedRandom(875);
    ColorTables tables = UntouchedTables();
    ASSERT_TRUE(LoadColorTables(files, "", context, random, tables).ok());
    // One draw for each of the entries 1 to 255, so the generator ends 255 steps after its seed.
    EXPECT_EQ(random.state(), RandomJump::Of(255).Apply(875));
    EXPECT_EQ(tables.red[0], kUntouched);
    // The first draws after seed 875 have the low bits 9 (Red) and 11 (Yellow).
    EXPECT_EQ(tables.red[1], 128);
    EXPECT_EQ(tables.green[1], 0);
    EXPECT_EQ(tables.red[2], 128);
    EXPECT_EQ(tables.green[2], 128);
    EXPECT_EQ(tables.blue[2], 0);
}

}  // namespace
}  // namespace miragedots
