/*
 * Follows a number from the typed text to the setting it changes. The reader of field texts is
 * tested by itself first; then entries are made in the window's fields, where a value in range is
 * taken over and any other brings a beep and the old number back. Further tests cover what focus
 * does to a field, the depth factor's dependence on a Targa source and the limit on the width of
 * typed text.
 */
#include <QTest>

#include "shell/NumberEntry.h"
#include "shell/NumberField.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

// Zero stands for unreadable text as well as for a real 0, so a caller cannot tell them apart.
// 4294967295 is the largest 32-bit value. One more would give 0 by wrapping round too; the twenty
// nines would wrap to 1661992959, so they show that too large a number is refused and not cut.
TEST(ReadFieldNumberTest, ReadsWholeUnsignedNumbersAndZeroForAnythingElse)
{
    struct Case {
        const char* text;
        uint32_t value;
    };
    for (const Case c : {Case{"60", 60}, Case{"0060", 60}, Case{" 75 ", 75}, Case{"", 0}, Case{"abc", 0},
                         Case{"12abc", 0}, Case{"-5", 0}, Case{"+5", 0}, Case{"1 2", 0}, Case{"4294967295", 4294967295u},
                         Case{"4294967296", 0}, Case{"99999999999999999999", 0}}) {
        EXPECT_EQ(shell::ReadFieldNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

class NumberFieldTest : public ShellTest {};

TEST_F(NumberFieldTest, PatternWidthAcceptsTenTo3000AndBeepsOtherwise)
{
    struct Case {
        const char* typed;
        int value;  // in force afterwards, starting from 60
        const char* shown;
        bool beeps;
    };
    // Both ends of the range are accepted, and 9 and 3001 just outside are not. "abc" and the
    // empty text read as 0, which is below 10. "0060" is a valid 60, so there is no beep, but the
    // field is rewritten as "60".
    const Case cases[] = {
        {"9", 60, "60", true},      {"10", 10, "10", false}, {"3000", 3000, "3000", false},
        {"3001", 60, "60", true},   {"abc", 60, "60", true}, {"0060", 60, "60", false},
        {"", 60, "60", true},
    };
    for (const Case& c : cases) {
        // Each case starts from 60 again, or the 3000 accepted in one would be the number restored
        // in the next. The beeps are counted from after this entry.
        Enter(CommandId::PatternWidthField, "60");
        const int beepsBefore = platform_.beeps;
        Enter(CommandId::PatternWidthField, c.typed);
        EXPECT_EQ(settings().patternWidth, c.value) << c.typed;
        EXPECT_EQ(FieldText(CommandId::PatternWidthField), c.shown) << c.typed;
        EXPECT_EQ(platform_.beeps - beepsBefore, c.beeps ? 1 : 0) << c.typed;
    }
}

TEST_F(NumberFieldTest, EachFieldHasItsOwnRange)
{
    struct Case {
        CommandId field;
        // A pointer to member, so one loop can read a different setting for each field.
        int GenerationSettings::*value;
        const char* below;
        const char* lowest;
        const char* highest;
        const char* above;
    };
    const Case cases[] = {
        {CommandId::PixelDensityField, &GenerationSettings::pixelDensity, "0", "1", "99", "100"},
        {CommandId::DotsPerInchField, &GenerationSettings::dotsPerInch, "9", "10", "4000", "4001"},
    };
    for (const Case& c : cases) {
        Enter(c.field, c.lowest);
        EXPECT_EQ(settings().*c.value, std::atoi(c.lowest));
        // The highest value is entered last, so it is the one that both refused entries below must
        // leave in force.
        Enter(c.field, c.highest);
        EXPECT_EQ(settings().*c.value, std::atoi(c.highest));
        const int beeps = platform_.beeps;
        Enter(c.field, c.below);
        Enter(c.field, c.above);
        EXPECT_EQ(platform_.beeps, beeps + 2);
        EXPECT_EQ(settings().*c.value, std::atoi(c.highest));
        EXPECT_EQ(FieldText(c.field), c.highest);
    }
}

TEST_F(NumberFieldTest, FocusShowsTheFieldsHintSelectsItsTextAndIsRemembered)
{
    struct Case {
        CommandId field;
        const char* hint;
    };
    for (const Case c : {Case{CommandId::PatternWidthField, "Enter pattern width. (10 - 3000)"},
                         Case{CommandId::PixelDensityField, "Enter pixel density. (1 - 99)"},
                         Case{CommandId::DotsPerInchField, "Enter target dots/inch. (10 - 4000)"}}) {
        // Focus is given as by the Tab key, without a click. The whole text is then selected, so
        // the first digit typed replaces the old number.
        panel().control(c.field)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(HintShown(), c.hint);
        EXPECT_EQ(shellState().rememberedFocus, c.field);
        EXPECT_EQ(panel().field(c.field)->selectedText(), panel().field(c.field)->text());
    }
}

TEST_F(NumberFieldTest, AnInactiveFieldRefusesClicksAndFocus)
{
    // The depth factor applies only to Targa sources; there is none at start.
    Click(CommandId::DepthFactorField);
    EXPECT_EQ(Focused(), CommandId::ExitButton);
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
    // NoFocus keeps the field out of reach of the mouse and of the Tab order alike.
    EXPECT_EQ(panel().field(CommandId::DepthFactorField)->focusPolicy(), Qt::NoFocus);
}

TEST_F(NumberFieldTest, DepthFactorTakesEntriesOnceATargaSourceIsChosen)
{
    // The answer is queued first because the click opens the chooser at once and takes the next
    // answer.
    platform_.Answer(QString::fromStdString(directory_.Path("map.tga")));
    Click(CommandId::SourceFileButton);
    Enter(CommandId::DepthFactorField, "100");
    EXPECT_EQ(settings().depthFactor, 100);
    Enter(CommandId::DepthFactorField, "101");
    // 100 is the top of the range: 101 beeps once and leaves 100 in force.
    EXPECT_EQ(settings().depthFactor, 100);
    EXPECT_EQ(platform_.beeps, 1);
}

TEST_F(NumberFieldTest, TextWiderThanTheFieldIsRefusedWhileTyping)
{
    // The field does not scroll: the keys that would widen the text past
    // the field are refused as they are typed, so what stands in the field
    // right after typing is the start of what was typed, and fits.
    const QString typed = "123456789";
    Type(CommandId::DotsPerInchField, typed);
    const QString shown = FieldText(CommandId::DotsPerInchField);
    EXPECT_FALSE(shown.isEmpty());
    // Nine digits are more than the field is wide, so some must have been refused. How many fit
    // depends on the font, so only the start of the text and its width in pixels are checked, not
    // a fixed number of digits.
    EXPECT_LT(shown.size(), typed.size()) << shown.toStdString();
    EXPECT_TRUE(typed.startsWith(shown)) << shown.toStdString();
    auto* field = panel().field(CommandId::DotsPerInchField);
    EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->width()) << shown.toStdString();
    // Typing on changes nothing, at the end or in the middle.
    QTest::keyClicks(field, "0");
    EXPECT_EQ(FieldText(CommandId::DotsPerInchField), shown);
    // With the caret at the front, an accepted 7 would push the other digits along; the text must
    // stay as it was.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, "7");
    EXPECT_EQ(FieldText(CommandId::DotsPerInchField), shown);
}

}  // namespace
}  // namespace miragedots::testing
