// Words as the source from the command line: --text, --font, --bevel, the
// stereogram that reveals as the text, and the refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "engine/MessageTexts.h"
#include "scene/TextDepth.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots::cli {
namespace {

// Parses in this process without starting the program, so a test can look at the request itself.
// The list holds no program name.
CliRequest Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }

TEST(TextOptions, SetTheTextSource)
{
    // The doubled backslash puts a backslash and the letter n in the argument, not a line break.
    // The parser must hand both characters on unchanged.
    const CliRequest request =
        Parse({"--text", "HELLO\\nWorld", "--font=DejaVu Serif", "--bevel", "6", "--size", "320x200", "out.png"});
    ASSERT_EQ(request.action, CliRequest::Action::Run) << request.usageError;
    EXPECT_TRUE(request.textGiven);
    EXPECT_EQ(request.text.text, "HELLO\\nWorld");
    EXPECT_EQ(request.text.font, "DejaVu Serif");
    EXPECT_EQ(request.text.bevel, 6);
    EXPECT_EQ(request.settings.destinationPath, "out.png");
    EXPECT_TRUE(request.settings.destinationIsPng);
    // Read as a PFM depth map is: its kind, its mapping, its automatic range.
    EXPECT_TRUE(request.settings.sourceIsDepthImage);
    EXPECT_FALSE(request.settings.sourceIsTarga);
    EXPECT_EQ(request.settings.depthMapping, DepthMapping::MaximizeQuality);
    // A text gets the default mapping of a depth image: quality normally, depth when converging. A
    // mapping given by name wins over either.
    EXPECT_EQ(Parse({"--text", "A", "--converging", "o.tga"}).settings.depthMapping, DepthMapping::MaximizeDepth);
    EXPECT_EQ(Parse({"--text", "A", "--mapping", "levels", "o.png"}).settings.depthMapping,
              DepthMapping::MaximizeLevels);

    const CliRequest defaults = Parse({"--text", "A", "out.png"});
    EXPECT_EQ(defaults.text.font, scene::kDefaultTextFont);
    EXPECT_EQ(defaults.text.bevel, 0);
    EXPECT_EQ(defaults.scene.width, 1024);
    EXPECT_EQ(defaults.scene.height, 768);
    // An empty text is the run's to refuse, with its message.
    EXPECT_EQ(Parse({"--text", "", "out.png"}).action, CliRequest::Action::Run);
}

TEST(TextOptions, BadValuesAndOperandsAreUsageErrors)
{
    // The bevel must be a whole number, and -1 and 1001 are both out of range. The text stands in
    // for the source, so exactly one operand, the destination, is left: none is an error, and so
    // are two. Numbered frames and a turntable are refused with a text, and --text itself needs a
    // value.
    const std::vector<std::vector<std::string>> cases = {
        {"--text", "A", "--bevel", "-1", "o.png"},
        {"--text", "A", "--bevel", "1001", "o.png"},
        {"--text", "A", "--bevel", "2.5", "o.png"},
        {"--text", "A"},
        {"--text", "A", "depth.png", "o.png"},
        {"--text", "A", "o%04d.png"},
        {"--text", "A", "--turntable", "4", "spin.gif"},
        {"--text"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string line;
        for (const std::string& argument : arguments) line += argument + " ";
        SCOPED_TRACE(line);
        const CliRequest request = Parse(arguments);
        EXPECT_EQ(request.action, CliRequest::Action::UsageError);
        EXPECT_FALSE(request.usageError.empty());
    }
}

// Runs the program inside a temporary directory, so tests pass bare file names and look them up
// with Exists and Read. GoogleTest builds a new fixture for each test, so no file passes from one
// test to another.
class TextCli : public ::testing::Test {
protected:
    testing::ProcessResult Cli(std::vector<std::string> arguments) const
    {
        // The list is taken by value, so the caller's copy stays as it was. --quiet does not
        // silence errors or warnings: the tests below still read both from standard error.
        arguments.insert(arguments.begin(), "--quiet");
        return testing::RunProcess(MIRAGEDOTS_CLI, arguments, dir_.path());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.Path(name)); }
    testing::Bytes Read(const std::string& name) const { return testing::ReadWholeFile(dir_.Path(name)); }

    testing::TemporaryDirectory dir_;
};

// The acceptance: the stereogram of a word reveals as the depth map the run
// used, and that depth map is the word's depth as drawn, unrounded before
// its 16 bits: 0 the far plane, 65535 the letters' top, the bevel between.
TEST_F(TextCli, HelloRevealsAsItsDepthMap)
{
    const auto made = Cli({"--text", "HELLO", "--bevel", "5", "--size", "360x200", "--depth-out", "depth.png", "hello.png"});
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
    EXPECT_EQ(made.standardError, "");
    const testing::DecodedPng stereogram = testing::DecodePng(Read("hello.png"));
    EXPECT_EQ(stereogram.width, 360);
    EXPECT_EQ(stereogram.height, 200);

    // Drawn here with the same words, font, bevel and size as the run, to give the unrounded
    // depths that the written file is held against.
    scene::DepthPicture drawn;
    ASSERT_TRUE(scene::RenderTextDepth(scene::TextSource{"HELLO", scene::kDefaultTextFont, 5}, 360, 200, drawn).ok());
    const testing::DecodedGrey16 depth = testing::DecodeGrey16Png(Read("depth.png"));
    // Both sizes must match before the loop, which uses one index for the file's samples and the
    // drawn depths.
    ASSERT_EQ(depth.width, 360);
    ASSERT_EQ(depth.height, 200);
    int ramp = 0;
    for (size_t k = 0; k < depth.samples.size(); ++k) {
        // A tolerance of 1 in 65535 rules out a detour through 8 bits. Depth 0.5 is 32767.5 here,
        // so 32767 and 32768 pass; rounded to 128 of 255 first, it would come out as 32896.
        ASSERT_NEAR(depth.samples[k], drawn.depth[k] * 65535.0, 1.0) << "pixel " << k % 360 << "," << k / 360;
        ramp += depth.samples[k] > 0 && depth.samples[k] < 65535;
    }
    EXPECT_EQ(*std::max_element(depth.samples.begin(), depth.samples.end()), 65535);
    // Of the 72000 samples, more than 1000 must lie strictly between the far plane and the top, so
    // the bevel is a graded slope and not a bare step.
    EXPECT_GT(ramp, 1000);

    // Exit code 0 is the whole check; both output streams are printed to explain a failure.
    const auto revealed = Cli({"--reveal", "hello.png", "revealed.png", "--verify", "depth.png"});
    EXPECT_EQ(revealed.exitCode, 0) << revealed.standardOutput << revealed.standardError;
}

// The depth range is in the text's own units, 0 the far plane and 1 the
// letters' top: full is those two, and 0:2 puts the top half-way.
TEST_F(TextCli, DepthRangeIsInTheTextsUnits)
{
    // Returns the top left sample, which lies off the letter and so on the far plane, and the
    // largest sample, the letter's top. Each call replaces d.png and s.png.
    const auto depthOf = [this](const std::string& range) {
        const auto run = Cli({"--text", "T", "--size", "90x60", "--depth-range", range, "--depth-out", "d.png", "s.png"});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        const testing::DecodedGrey16 depth = testing::DecodeGrey16Png(Read("d.png"));
        return std::make_pair(depth.At(0, 0), *std::max_element(depth.samples.begin(), depth.samples.end()));
    };
    EXPECT_EQ(depthOf("full"), std::make_pair(uint16_t(0), uint16_t(65535)));
    EXPECT_EQ(depthOf("auto"), std::make_pair(uint16_t(0), uint16_t(65535)));
    // A depth d becomes (d - low) / (high - low) * 65535. With 0:2 the top is 1 / 2, or 32767.5,
    // written as 32768. With -1:1 it is the far plane that lands half-way, and the top reaches
    // 65535.
    EXPECT_EQ(depthOf("0:2"), std::make_pair(uint16_t(0), uint16_t(32768)));
    EXPECT_EQ(depthOf("-1:1"), std::make_pair(uint16_t(32768), uint16_t(65535)));
}

// Every style and destination a depth map allows, oversampled too.
TEST_F(TextCli, MakesEveryKindOfStereogram)
{
    // The destination is last in each row, which is why options.back() names the file to look for.
    // The first row spells out its type so that the element type of the braced list can be
    // deduced.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--style", "random", "t.png"}, {"--oversample", "4", "t.png"}, {"t.tga"},
          {"--converging", "--guide-dots", "t.webp"}}) {
        std::vector<std::string> arguments = {"--text", "Hi", "--size", "200x120"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        SCOPED_TRACE(options.back());
        const auto run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_TRUE(Exists(options.back()));
        // Two rows write t.png, so a file left by the first would satisfy the second row's check.
        std::filesystem::remove(dir_.Path(options.back()));
    }
    const auto bmp = Cli({"--text", "Hi", "t.bmp"});
    EXPECT_EQ(bmp.exitCode, 1);
    // Only the first 20 characters of the message are compared, and rfind from position 0
    // returning 0 means that standard error starts with them.
    EXPECT_EQ(bmp.standardError.rfind(std::string("MIRAGEDOTS: ") + std::string(messages::kTypeAsSource).substr(0, 20), 0), 0u)
        << bmp.standardError;
}

// A text the run cannot draw leaves no destination, and says why in the
// order the window's boxes would.
TEST_F(TextCli, RefusedTextsLeaveNoDestination)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string firstLine;
    };
    // The second text is blanks around a backslash and n, and still counts as having no letters. A
    // font given as ./none.ttf is reported as an unreadable file, while an unknown family name is
    // answered with the nearest one. The last case leaves 100 * 80 / 4000 = 2 pixels for each
    // letter.
    const Case cases[] = {
        {{"--text", "", "out.png"}, std::string("Source File Error: ") + messages::kTextHasNoLetters + "\n"},
        {{"--text", " \\n ", "out.png"}, std::string("Source File Error: ") + messages::kTextHasNoLetters + "\n"},
        {{"--text", "HI", "--font", "Nonesuch Grotesque", "out.png"},
         std::string("Source File Error: ") + messages::kFontNotFound +
             ": \"Nonesuch Grotesque\" (the nearest is \"DejaVu Sans\")\n"},
        {{"--text", "HI", "--font", "./none.ttf", "out.png"},
         std::string("Source File Error: ") + messages::kCannotReadFont + ": ./none.ttf\n"},
        {{"--text", std::string(4000, 'W'), "--size", "100x80", "out.png"},
         std::string("Source File Error: ") + messages::kTextTooSmall + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine);
        const auto run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        // The comparison covers all of standard error, so the reason must come first, the run's
        // own message second, and nothing else may follow.
        EXPECT_EQ(run.standardError, c.firstLine + "Error Message: Error trying to read Source File header\n");
        EXPECT_FALSE(Exists("out.png"));
    }
}

TEST_F(TextCli, WarnsOfOptionsATextDoesNotUse)
{
    // Options that do not apply are warned about and the run still succeeds. The exact comparison
    // also fixes the order of the warnings.
    const auto text = Cli({"--text", "A", "--size", "64x48", "--near", "dark", "--channel", "green", "a.png"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.standardError,
              "miragedots-cli: warning: --near has no effect on --text: the letters are near\n"
              "miragedots-cli: warning: --channel has no effect on --text: its depth has no colours\n");
    // The smallest PGM: 1 x 1 with a maximum of 255, then a single sample of 7. It gives the run
    // an ordinary source, so the two text options have nothing to act on.
    testing::WriteWholeFile(dir_.Path("plain.pgm"), testing::Bytes{'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 7});
    const auto font = Cli({"--font", "DejaVu Serif", "--bevel", "3", "plain.pgm", "b.png"});
    EXPECT_EQ(font.exitCode, 0);
    EXPECT_EQ(font.standardError,
              "miragedots-cli: warning: --font has no effect without --text\n"
              "miragedots-cli: warning: --bevel has no effect without --text\n");
}

}  // namespace
}  // namespace miragedots::cli
