/*
 * Checks the filling of colour tables with random base colours, with and without a favoured
 * colour. The result is read back in two ways: ColorOfEntry turns a table entry into a base
 * colour, and StepsBetween counts how many draws the generator made. For the acceptance limits,
 * StateDrawing runs the generator backwards to find a state whose next two draws are the wanted
 * ones, so a limit is tested at its exact value instead of by chance.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "colorfiles/RandomColorFill.h"
#include "tests/support/ColorTableFixtures.h"

namespace miragedots {
namespace {

using testing::kUntouched;
using testing::UntouchedTables;

BaseColor ColorOfEntry(const ColorTables& tables, size_t entry)
{
    for (int i = 0; i < kBaseColorCount; ++i) {
        const ColorTriple level = kBaseColors[static_cast<size_t>(i)].level;
        if (tables.red[entry] == level.red && tables.green[entry] == level.green && tables.blue[entry] == level.blue)
            return static_cast<BaseColor>(i);
    }
    ADD_FAILURE() << "entry " << entry << " holds no base colour";
    return BaseColor::Black;
}

// The generator's steps from `before` to `after`, if fewer than `limit`.
int StepsBetween(uint32_t before, uint32_t after, int limit = 100000)
{
    for (int steps = 0; steps < limit; ++steps, before = RandomGenerator::Step(before))
        if (before == after) return steps;
    // -1 fails each check made on the result, the one for an even count too, as -1 % 2 is -1.
    return -1;
}

// The state before `state` in the generator's sequence.
uint32_t PreviousState(uint32_t state)
{
    // The multiplier is odd, so it has an inverse modulo 2^32 (Newton).
    uint32_t inverse = RandomGenerator::kMultiplier;
    // An odd number is its own inverse in the low three bits. Each pass doubles the correct bits,
    // 3, 6, 12, 24, 48, so all 32 are reached in the fourth.
    for (int i = 0; i < 5; ++i) inverse *= 2u - RandomGenerator::kMultiplier * inverse;
    return (state - RandomGenerator::kIncrement) * inverse;
}

// A state from which the next draw has the low four bits `candidate` and
// the draw after it is `acceptance`.
uint32_t StateDrawing(BaseColor candidate, int acceptance)
{
    for (uint32_t high = 0; high < 2; ++high) {
        for (uint32_t low = 0; low < 65536; ++low) {
            // The draw sits in bits 16 to 30. Bit 31 and the low 16 bits do not show in it, so
            // they are free to vary until the draw before has the wanted low four bits.
            const uint32_t second = (high << 31) | (static_cast<uint32_t>(acceptance) << 16) | low;
            const uint32_t first = PreviousState(second);
            if ((RandomGenerator::ResultOf(first) & 15) == static_cast<int>(candidate)) return PreviousState(first);
        }
    }
    ADD_FAILURE() << "no such state";
    return 0;
}

TEST(RandomColorFill, WithoutFavourEveryDrawIsAColour)
{
    const struct {
        const char* name;
        ColorFavour favour;
    } cases[] = {
        {"inactive", {BaseColor::LtBlue, false}},
        {"Black favours nothing even when active", {BaseColor::Black, true}},
    };
    // The low four bits of the first draws after seed 875.
    const BaseColor firstColors[] = {BaseColor::Red,   BaseColor::Yellow,    BaseColor::LtGrey, BaseColor::LtGrey,
                                     BaseColor::Green, BaseColor::LtMagenta, BaseColor::Black,  BaseColor::LtGrey};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RandomGenerator random;
        random.SeedRandom(875);
        ColorTables tables = UntouchedTables();
        FillRandomColorTables(random, c.favour, tables);

        // One step an entry: without a favour there is no second draw for acceptance.
        EXPECT_EQ(random.state(), RandomJump::Of(255).Apply(875));
        EXPECT_EQ(tables.red[0], kUntouched);
        EXPECT_EQ(tables.green[0], kUntouched);
        EXPECT_EQ(tables.blue[0], kUntouched);
        for (size_t i = 0; i < std::size(firstColors); ++i) EXPECT_EQ(ColorOfEntry(tables, i + 1), firstColors[i]);
        for (size_t entry = 1; entry < 256; ++entry) ColorOfEntry(tables, entry);
    }
}

TEST(RandomColorFill, TheFavouredColourFillsAboutSevenTimesItsShare)
{
    RandomGenerator random;
    random.SeedRandom(875);
    ColorTables tables = UntouchedTables();
    FillRandomColorTables(random, {BaseColor::LtBlue, true}, tables);

    std::map<BaseColor, int> counts;
    for (size_t entry = 1; entry < 256; ++entry) ++counts[ColorOfEntry(tables, entry)];
    // Expected: 255 * 7 / 22, about 81 entries, and about 12 for each other.
    EXPECT_GE(counts[BaseColor::LtBlue], 60);
    EXPECT_LE(counts[BaseColor::LtBlue], 105);
    for (const auto& [color, count] : counts) {
        if (color == BaseColor::LtBlue) continue;
        EXPECT_LT(count * 3, counts[BaseColor::LtBlue]);
    }
    // Two draws for every candidate, accepted or not.
    const int steps = StepsBetween(875, random.state());
    // 255 entries take 510 draws if no candidate is refused, so more than that shows refusals.
    EXPECT_GT(steps, 2 * 255);
    EXPECT_EQ(steps % 2, 0);
    EXPECT_EQ(tables.red[0], kUntouched);
}

// The acceptance draw must lie above a limit: 4096, an eighth of the range of 32768, for the
// favoured colour and 28672, seven eighths of it, for the others, Black among them. That makes the
// chances about 7 to 1.
TEST(RandomColorFill, AcceptanceThresholds)
{
    const ColorFavour favour{BaseColor::LtBlue, true};
    const struct {
        BaseColor candidate;
        int acceptance;
        bool accepted;
    } cases[] = {
        {BaseColor::LtBlue, 4097, true},  {BaseColor::LtBlue, 4096, false},  {BaseColor::LtBlue, 32767, true},
        {BaseColor::LtBlue, 0, false},    {BaseColor::Red, 28673, true},     {BaseColor::Red, 28672, false},
        {BaseColor::Black, 28673, true},  {BaseColor::Black, 4097, false},   {BaseColor::LtGrey, 32767, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.candidate)) + " with " + std::to_string(c.acceptance));
        RandomGenerator random;
        const uint32_t start = StateDrawing(c.candidate, c.acceptance);
        random.set_state(start);
        const BaseColor drawn = DrawBaseColor(random, favour);
        const int steps = StepsBetween(start, random.state());
        if (c.accepted) {
            EXPECT_EQ(drawn, c.candidate);
            EXPECT_EQ(steps, 2);
        } else {
            // A refused candidate costs two draws and the next one two more. The colour is not
            // checked, as a later candidate may be any colour.
            EXPECT_GE(steps, 4);
            EXPECT_EQ(steps % 2, 0);
        }
    }
}

}  // namespace
}  // namespace miragedots
