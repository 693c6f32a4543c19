/*
 * Runs the splitting of a text into lines of code points over a table of inputs, each paired with
 * the exact lines it must give. The parameterized test takes one case at a time, splits its text
 * and compares the result as plain UTF-32 strings. The table goes from plain words and both kinds
 * of line break, through backslashes and control characters, to whole and broken UTF-8.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/TextLines.h"

namespace miragedots::testing {
namespace {

using namespace miragedots::scene;

// Short so that broken input reads easily in the table: {U'a', R, R} is an a followed by two bytes
// of a character cut off.
constexpr char32_t R = kReplacementCharacter;

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::u32string> lines;
};

// Copies each line's code points into a string of its own; an empty line stays as an empty string,
// so the number of lines is compared too.
std::vector<std::u32string> AsStrings(const std::vector<TextLine>& lines)
{
    std::vector<std::u32string> strings;
    for (const TextLine& line : lines) strings.emplace_back(line.begin(), line.end());
    return strings;
}

void PrintTo(const LinesCase& test, std::ostream* out) { *out << test.name; }

class SplitTextLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitTextLinesTest, GivesTheLinesAndCodePoints)
{
    EXPECT_EQ(AsStrings(SplitTextLines(GetParam().text)), GetParam().lines);
}

// Invalid sequences each give one replacement character a byte, and the
// byte after them starts afresh: nothing is swallowed or read past the end.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTextLinesTest,
    ::testing::Values(
        LinesCase{"Empty", "", {U""}},
        LinesCase{"OneWord", "HELLO", {U"HELLO"}},
        LinesCase{"BackslashN", "HEL\\nLO", {U"HEL", U"LO"}},
        LinesCase{"RealNewline", "HEL\nLO", {U"HEL", U"LO"}},
        LinesCase{"EmptyLineKept", "A\\n\\nB", {U"A", U"", U"B"}},
        LinesCase{"TrailingBreak", "A\n", {U"A", U""}},
        LinesCase{"DoubledBackslash", "C:\\\\new", {U"C:\\new"}},
        LinesCase{"LoneBackslash", "a\\b\\", {U"a\\b\\"}},
        LinesCase{"ControlsAreSpaces", "a\tb\r\nc", {U"a b ", U"c"}},
        LinesCase{"TwoByte", "\xC3\xA9t\xC3\xA9", {U"\u00E9t\u00E9"}},
        LinesCase{"ThreeByte", "\xE2\x82\xAC", {U"\u20AC"}},
        LinesCase{"FourByte", "\xF0\x9F\x98\x80", {U"\U0001F600"}},
        LinesCase{"LoneContinuation", "a\x80z", {std::u32string{U'a', R, U'z'}}},
        LinesCase{"CutShortAtEnd", "a\xE2\x82", {std::u32string{U'a', R, R}}},
        LinesCase{"CutShortBeforeAscii", "\xE2\x82z", {std::u32string{R, R, U'z'}}},
        LinesCase{"Overlong", "\xC0\xAF", {std::u32string{R, R}}},
        LinesCase{"Surrogate", "\xED\xA0\x80", {std::u32string{R, R, R}}},
        LinesCase{"BeyondUnicode", "\xF4\x90\x80\x80", {std::u32string{R, R, R, R}}},
        LinesCase{"NeverALead", "\xFF\xFE", {std::u32string{R, R}}},
        LinesCase{"NewlineAfterBadByte", "\xC3\nA", {std::u32string{R}, U"A"}}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace miragedots::testing
