/*
 * Checks how argument lists become requests, for the two parsers: ParseCommandLine for making
 * stereograms and ParseRevealArguments for --reveal. Accepted lines are checked by the settings
 * they yield, refused ones by tables that compare the whole message, so a change of wording in a
 * parser has to be made here too. The action is tested before the fields of an accepted line, with
 * ASSERT, so that a refused line stops the test instead of adding a string of misleading failures.
 */
#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "cli/RevealArguments.h"
#include "tests/support/FreshWindowDefaults.h"

namespace miragedots::cli {
namespace {

// Lets the tests write a braced list. It holds the arguments without the program's name: the first
// element is already an option or an operand.
CliRequest Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }

TEST(CliOptionsTest, DefaultsAreThoseOfAFreshWindow)
{
    const CliRequest request = Parse({"in.bmp", "out.bmp"});
    ASSERT_EQ(request.action, CliRequest::Action::Run);
    const GenerationSettings& s = request.settings;
    // The window's defaults are checked by a shared helper, so this test repeats none of them. The
    // seed is a field of the request, not of the settings, and needs its own line.
    testing::ExpectFreshWindowDefaults(s);
    EXPECT_EQ(request.seed, 875);
    EXPECT_EQ(s.sourcePath, "in.bmp");
    EXPECT_EQ(s.destinationPath, "out.bmp");
}

TEST(CliOptionsTest, EveryOptionSetsItsSetting)
{
    // Most numbers sit at an end of their range, so this also shows that the ends are accepted:
    // 3000, 1, 100, 4000 and 65535 are limits named in the error messages further down. One option
    // uses the `=` form, the others take the next argument. Switches such as --filter take no
    // value, so the option right after them must still be seen as an option.
    const CliRequest request =
        Parse({"--style", "random", "--pattern-width=3000", "--density", "1", "--depth-factor", "100", "--dpi",
               "4000", "--converging", "--filter", "--mapping", "quality", "--guide-dots", "--channel", "blue",
               "--favour", "ltblue", "--seed", "65535", "--quiet", "--oversample", "6", "--hidden-surface", "--stats",
               "in.TGA", "out.tga"});
    // Prints the parser's own message when the line is refused, which names the argument at fault.
    ASSERT_EQ(request.action, CliRequest::Action::Run) << request.usageError;
    const GenerationSettings& s = request.settings;
    EXPECT_EQ(s.outputStyle, OutputStyle::RandomColorRds);
    EXPECT_EQ(s.patternWidth, 3000);
    EXPECT_EQ(s.pixelDensity, 1);
    EXPECT_EQ(s.depthFactor, 100);
    EXPECT_EQ(s.dotsPerInch, 4000);
    EXPECT_EQ(s.viewingMode, ViewingMode::Converging);
    EXPECT_TRUE(s.filterEnabled);
    EXPECT_TRUE(s.guideDots);
    EXPECT_EQ(s.depthMapping, DepthMapping::MaximizeQuality);
    EXPECT_EQ(s.depthChannel, DepthChannel::Blue);
    // `ltblue` is given in lower case, while the error message spells such names as LtRed: case
    // doesn't matter here. The choice sets two fields, the colour and a flag beside it.
    EXPECT_EQ(request.backgroundChoice, BaseColor::LtBlue);
    EXPECT_TRUE(request.backgroundChoiceActive);
    EXPECT_EQ(request.seed, 65535);
    EXPECT_TRUE(request.quiet);
    EXPECT_EQ(s.oversample, 6);
    EXPECT_TRUE(s.hiddenSurface);
    EXPECT_TRUE(request.stats);
    // Follows from the name's ending, in upper case here for the source and in lower case for the
    // destination.
    EXPECT_TRUE(s.sourceIsTarga);
    EXPECT_TRUE(s.destinationIsTarga);
}

TEST(CliOptionsTest, MappingDefaultFollowsTheSourceName)
{
    // The default depends on the source's ending and the viewing mode together. A .bmp gives
    // levels even when converging; a .tga gives quality, or depth when converging. --converging
    // stands after the names here and before them two lines down, so the default can't be settled
    // until the whole line is read.
    EXPECT_EQ(Parse({"in.bmp", "out.bmp", "--converging"}).settings.depthMapping, DepthMapping::MaximizeLevels);
    EXPECT_EQ(Parse({"in.tga", "out.tga"}).settings.depthMapping, DepthMapping::MaximizeQuality);
    EXPECT_EQ(Parse({"--converging", "in.Tga", "out.tga"}).settings.depthMapping, DepthMapping::MaximizeDepth);
    // A mapping given by the user wins over the one the .tga name would bring.
    EXPECT_EQ(Parse({"--mapping", "levels", "in.tga", "out.tga"}).settings.depthMapping,
              DepthMapping::MaximizeLevels);
}

// Each message whole: what was wrong, and with a value, the range or the
// choices and the value given.
TEST(CliOptionsTest, BadCommandLinesAreUsageErrors)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Builds the message the number options share. The limits are passed as text and stand in the
    // message as given, so a changed limit shows up as a failure.
    const auto range = [](const std::string& option, const std::string& from, const std::string& to,
                          const std::string& value) {
        return option + " must be a whole number from " + from + " to " + to + ", not '" + value + "'";
    };
    // Left open at the quote: each case adds its value and the closing quote.
    const std::string oversample = "--oversample must be 1, 2, 3, 4, 6 or 8, not '";
    // Numbers are tried just outside their limits, such as 9 and 3001 for 10 to 3000, and as text
    // that is no number, or an empty one. `4x` is refused whole, not read as 4, and the -1 after
    // --seed is taken as its value, not as an unknown option. Of three operands the message names
    // the second: the last is the destination, so `b` is the first one too many. The custom and
    // dual styles fail for want of a second option, though their own value is valid.
    const Case cases[] = {
        {{"in.bmp"}, "missing operand: SOURCE and DESTINATION are needed"},
        {{}, "missing operand: SOURCE and DESTINATION are needed"},
        {{"a", "b", "c"},
         "too many operands: 'b' (several frames need a DESTINATION holding a frame number, as out%04d.png, or "
         "ending in .gif or .webp)"},
        {{"--bogus", "a", "b"}, "unknown option '--bogus'"},
        {{"-x", "a", "b"}, "unknown option '-x'"},
        {{"--pattern-width", "9", "a", "b"}, range("--pattern-width", "10", "3000", "9")},
        {{"--pattern-width", "3001", "a", "b"}, range("--pattern-width", "10", "3000", "3001")},
        {{"--pattern-width", "abc", "a", "b"}, range("--pattern-width", "10", "3000", "abc")},
        {{"--density", "0", "a", "b"}, range("--density", "1", "99", "0")},
        {{"--density", "100", "a", "b"}, range("--density", "1", "99", "100")},
        {{"--depth-factor", "101", "a", "b"}, range("--depth-factor", "1", "100", "101")},
        {{"--dpi", "9", "a", "b"}, range("--dpi", "10", "4000", "9")},
        {{"--dpi", "", "a", "b"}, range("--dpi", "10", "4000", "")},
        {{"--seed", "65536", "a", "b"}, range("--seed", "0", "65535", "65536")},
        {{"--seed", "-1", "a", "b"}, range("--seed", "0", "65535", "-1")},
        {{"--style", "sepia", "a", "b"}, "--style must be bw, random, custom or dual, not 'sepia'"},
        {{"--oversample", "5", "a", "b"}, oversample + "5'"},
        {{"--oversample", "0", "a", "b"}, oversample + "0'"},
        {{"--oversample", "16", "a", "b"}, oversample + "16'"},
        {{"--oversample", "4x", "a", "b"}, oversample + "4x'"},
        {{"--mapping", "best", "a", "b"}, "--mapping must be levels, quality or depth, not 'best'"},
        {{"--channel", "alpha", "a", "b"}, "--channel must be red, green or blue, not 'alpha'"},
        {{"--favour", "Purple", "a", "b"},
         "--favour must name one of the 16 base colours (Black, LtRed, ... LtGrey), not 'Purple'"},
        {{"--style", "custom", "a", "b"}, "--style custom needs --color-file PATH"},
        {{"--style", "dual", "a", "b"}, "--style dual needs --background PATH"},
        {{"a", "b", "--dpi"}, "--dpi needs a value"},
    };
    // EXPECT lets the remaining cases run after a failure, and the expected message printed with
    // the action tells which case it was.
    for (const Case& c : cases) {
        const CliRequest request = Parse(c.arguments);
        EXPECT_EQ(request.action, CliRequest::Action::UsageError) << c.message;
        EXPECT_EQ(request.usageError, c.message);
    }
}

TEST(CliOptionsTest, HelpVersionAndOperandsAfterDoubleDash)
{
    // Neither line has both operands, yet neither is a usage error: help and version come before
    // the check for missing names, also after an operand.
    EXPECT_EQ(Parse({"--help"}).action, CliRequest::Action::Help);
    EXPECT_EQ(Parse({"a", "--version"}).action, CliRequest::Action::Version);
    // After `--` an argument is an operand even if it starts with dashes, and may hold a space. A
    // lone `-` is accepted as a name and passed on unchanged.
    const CliRequest request = Parse({"--", "--odd name.bmp", "-"});
    ASSERT_EQ(request.action, CliRequest::Action::Run);
    EXPECT_EQ(request.settings.sourcePath, "--odd name.bmp");
    EXPECT_EQ(request.settings.destinationPath, "-");
}

// --reveal is a mode switch: wherever it stands, with the reveal's options
// and the generation options before or after it, the two arguments that are
// neither options nor their values are the stereogram and the depth map.
TEST(RevealArgumentsTest, AnyOrderNamesTheSameFilesAndSettings)
{
    // The same request in seven orders, some with `=` and one with `--`. What stays fixed is that
    // st.bmp comes before out.pgm, since the first operand is the stereogram and the second the
    // depth map. The values 80, 12 and map.bmp stand among the operands in places and must not be
    // counted as such.
    const std::vector<std::vector<std::string>> orders = {
        {"--reveal", "st.bmp", "out.pgm", "--pattern-width", "80", "--verify", "map.bmp", "--threshold", "12"},
        {"--reveal", "--pattern-width", "80", "st.bmp", "out.pgm", "--verify", "map.bmp", "--threshold", "12"},
        {"--pattern-width", "80", "--reveal", "st.bmp", "out.pgm", "--verify", "map.bmp", "--threshold", "12"},
        {"st.bmp", "out.pgm", "--threshold", "12", "--verify", "map.bmp", "--pattern-width", "80", "--reveal"},
        {"--verify", "map.bmp", "st.bmp", "--reveal", "--threshold=12", "out.pgm", "--pattern-width=80"},
        {"--threshold", "12", "--pattern-width", "80", "st.bmp", "--verify=map.bmp", "out.pgm", "--reveal"},
        {"--reveal", "--verify", "map.bmp", "--threshold", "12", "--pattern-width", "80", "--", "st.bmp", "out.pgm"},
    };
    for (const auto& arguments : orders) {
        // The arguments joined by spaces, printed with a failure to show which order it was.
        std::string line;
        for (const std::string& argument : arguments) line += argument + " ";
        // Tested apart from the parsing, because --reveal has to be found at any position, even
        // last, before it is known which options apply. A failed ASSERT ends the test, so later
        // orders are then not tried.
        ASSERT_TRUE(AsksToReveal(arguments)) << line;
        const RevealArguments parsed = ParseRevealArguments(arguments);
        ASSERT_EQ(parsed.action, RevealArguments::Action::Reveal) << line << parsed.usageError;
        EXPECT_EQ(parsed.stereogramPath, "st.bmp") << line;
        EXPECT_EQ(parsed.depthMapPath, "out.pgm") << line;
        EXPECT_EQ(parsed.verifyPath, "map.bmp") << line;
        EXPECT_EQ(parsed.threshold, 12) << line;
        // --pattern-width is a generation option, and one of those is enough to set this.
        EXPECT_TRUE(parsed.settingsGiven) << line;
        EXPECT_EQ(parsed.settings.patternWidth, 80) << line;
    }
    // Without settings the separations are stretched; the mapping a
    // settings source's kind gives, as for the run that made it.
    const RevealArguments bare = ParseRevealArguments({"st.tga", "--reveal", "out.pgm", "--converging"});
    ASSERT_EQ(bare.action, RevealArguments::Action::Reveal) << bare.usageError;
    // --converging alone counts as a setting, though no number is given.
    EXPECT_TRUE(bare.settingsGiven);
    // The .tga name and converging view give the depth mapping, the same rule that
    // MappingDefaultFollowsTheSourceName checks for generation.
    EXPECT_EQ(bare.settings.depthMapping, DepthMapping::MaximizeDepth);
    // --quiet says nothing about how the picture was made, so it leaves settingsGiven false. The
    // two fields after it show what stands when their options are absent: an empty path and a
    // threshold of 0.
    const RevealArguments stretched = ParseRevealArguments({"--quiet", "st.bmp", "out.pgm", "--reveal"});
    ASSERT_EQ(stretched.action, RevealArguments::Action::Reveal) << stretched.usageError;
    EXPECT_FALSE(stretched.settingsGiven);
    EXPECT_EQ(stretched.verifyPath, "");
    EXPECT_EQ(stretched.threshold, 0);
    // A file named --reveal after "--" asks for no reveal.
    EXPECT_FALSE(AsksToReveal({"--", "--reveal", "out.bmp"}));
}

TEST(RevealArgumentsTest, BadCommandLinesAreUsageErrors)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // An option's value is no operand: with `--pattern-width 80 st.bmp` one name is still missing.
    // `--verify=` with nothing after it counts as no value, like --verify at the end of the line.
    // Three operands name the third here, where generation names the second, because a reveal
    // takes exactly two. The generation options keep their ranges and wording in this mode, as the
    // 9 for --pattern-width shows.
    const Case cases[] = {
        {{"--reveal", "st.bmp"}, "--reveal needs STEREOGRAM and DEPTHMAP"},
        {{"--reveal"}, "--reveal needs STEREOGRAM and DEPTHMAP"},
        {{"--reveal", "--pattern-width", "80", "st.bmp"}, "--reveal needs STEREOGRAM and DEPTHMAP"},
        {{"--reveal", "a", "b", "c"}, "too many operands: 'c' (--reveal takes STEREOGRAM and DEPTHMAP)"},
        {{"--reveal", "a", "b", "--verify"}, "--verify needs SOURCE"},
        {{"--reveal", "a", "b", "--verify="}, "--verify needs SOURCE"},
        {{"--reveal", "a", "b", "--threshold", "256"}, "--threshold must be a number from 0 to 255, not '256'"},
        {{"--threshold=x", "--reveal", "a", "b"}, "--threshold must be a number from 0 to 255, not 'x'"},
        {{"a", "b", "--reveal", "--threshold"}, "--threshold needs a value"},
        {{"a", "b", "--reveal", "--pattern-width"}, "--pattern-width needs a value"},
        {{"a", "--pattern-width", "9", "b", "--reveal"},
         "--pattern-width must be a whole number from 10 to 3000, not '9'"},
        {{"--reveal", "--bogus", "a", "b"}, "unknown option '--bogus'"},
    };
    // The expected message labels a wrong action, since several cases differ in little but their
    // arguments.
    for (const Case& c : cases) {
        const RevealArguments parsed = ParseRevealArguments(c.arguments);
        EXPECT_EQ(parsed.action, RevealArguments::Action::UsageError) << c.message;
        EXPECT_EQ(parsed.usageError, c.message);
    }
    // Help is granted although both file names are missing, which without --help is the first kind
    // of error in the table.
    EXPECT_EQ(ParseRevealArguments({"--reveal", "--help"}).action, RevealArguments::Action::Help);
}

}  // namespace
}  // namespace miragedots::cli
