/*
 * Runs the command line program as a child process and checks what its user meets: the exit code,
 * the text on standard output and standard error, and the files it leaves. SetUp() puts one depth
 * map into the test's own folder; a test then hands Cli() its arguments, with file names built by
 * Path(), and reads the results back with ReadWholeFile(). Many pictures are compared with the
 * output of another run instead of stored bytes, so that reference run has to come first and
 * succeed. Messages are mostly compared whole, so rewording one in the program means rewording it
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "imagefiles/LittleEndian.h"
#include "job/GenerateRequest.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::ReadWholeFile;
using testing::RunProcess;

// GoogleTest builds a new fixture object for each test, and with it a new folder, so no test can
// lean on files another one made, and the order of the tests does not matter.
class CliRunTest : public ::testing::Test {
protected:
    // A fatal failure in here makes GoogleTest skip the test's body, so the tests can take
    // depth.bmp as present without checking for it.
    void SetUp() override
    {
        // The size and the box come back as numbers further down: 90 x 50 gives the 4500 pixels of
        // the echo score and the 12-byte rows of the one-bit BMP.
        examples::DepthMapCanvas canvas(90, 50);
        canvas.FillRect(20, 10, 70, 40, 12);
        ASSERT_TRUE(canvas.Save(Path("depth.bmp")));
    }
    std::string Path(const std::string& name) const { return dir_.Path(name); }
    // The result carries the exit code, so the child has ended by the time this returns and its
    // files can be read at once.
    testing::ProcessResult Cli(std::vector<std::string> arguments) const
    {
        return RunProcess(MIRAGEDOTS_CLI, arguments);
    }

    testing::TemporaryDirectory dir_;
};

TEST_F(CliRunTest, WritesTheStereogramAndEqualArgumentsGiveEqualBytes)
{
    const auto first = Cli({Path("depth.bmp"), Path("a.bmp")});
    EXPECT_EQ(first.exitCode, 0) << first.standardError;
    EXPECT_EQ(first.standardError, "");  // no terminal: no progress bar
    const auto second = Cli({"--quiet", Path("depth.bmp"), Path("b.bmp")});
    EXPECT_EQ(second.exitCode, 0);
    const auto a = ReadWholeFile(Path("a.bmp"));
    // A one-bit BMP has 14 + 40 bytes of headers and two palette entries of 4 bytes, 62 in all. A
    // row of 90 pixels takes 12 bytes, already a multiple of four, so the file is 62 + 600 = 662
    // bytes. The check is fatal because the next line reads at offset 28, the bits per pixel,
    // which a shorter file might not have.
    ASSERT_EQ(a.size(), 62u + 12u * 50u);
    EXPECT_EQ(ReadU16(&a[28]), 1);
    EXPECT_EQ(a, ReadWholeFile(Path("b.bmp")));

    // One above the seed a run takes by default, 875, so even neighbouring seeds have to give
    // different dots. The size depends on the picture's dimensions alone and stays the same.
    EXPECT_EQ(Cli({"--seed", "876", Path("depth.bmp"), Path("c.bmp")}).exitCode, 0);
    const auto c = ReadWholeFile(Path("c.bmp"));
    EXPECT_EQ(c.size(), a.size());
    EXPECT_NE(c, a);
}

// --hidden-surface makes another picture of the same size; --stats writes
// one echo-score line to standard output, in either mode, and nothing
// else changes.
TEST_F(CliRunTest, HiddenSurfaceAndItsEchoScore)
{
    // The picture made without the option is the reference for both halves of this test: the
    // hidden-surface picture must differ from it, and the --stats run must repeat it byte for
    // byte.
    ASSERT_EQ(Cli({Path("depth.bmp"), Path("walk.bmp")}).exitCode, 0);
    const auto hidden = Cli({"--hidden-surface", Path("depth.bmp"), Path("hidden.bmp")});
    ASSERT_EQ(hidden.exitCode, 0) << hidden.standardError;
    EXPECT_EQ(hidden.standardOutput, "");
    const auto walk = ReadWholeFile(Path("walk.bmp"));
    const auto made = ReadWholeFile(Path("hidden.bmp"));
    EXPECT_EQ(made.size(), walk.size());
    EXPECT_NE(made, walk);

    const auto walkStats = Cli({"--stats", Path("depth.bmp"), Path("walk2.bmp")});
    ASSERT_EQ(walkStats.exitCode, 0) << walkStats.standardError;
    EXPECT_EQ(walkStats.standardError, "");
    EXPECT_TRUE(walkStats.standardOutput.starts_with("echo score: ")) << walkStats.standardOutput;
    // Only the total, 90 x 50 = 4500, is fixed here. The count before it depends on the dots, so
    // this mode's line is checked in pieces, while the hidden-surface line below is compared whole
    // because its count has to be 0.
    EXPECT_NE(walkStats.standardOutput.find(" of 4500 pixels ("), std::string::npos) << walkStats.standardOutput;
    EXPECT_NE(walkStats.standardOutput.find("hidden-surface removal off\n"), std::string::npos);
    // Counting must not disturb the picture: the same arguments without --stats gave walk.bmp.
    EXPECT_EQ(ReadWholeFile(Path("walk2.bmp")), walk);

    const auto hiddenStats = Cli({"--hidden-surface", "--stats", Path("depth.bmp"), Path("hidden2.bmp")});
    ASSERT_EQ(hiddenStats.exitCode, 0);
    EXPECT_EQ(hiddenStats.standardOutput, "echo score: 0 of 4500 pixels (0.000 %), hidden-surface removal on\n");
    EXPECT_EQ(ReadWholeFile(Path("hidden2.bmp")), made);

    // No mapping applies: it is named in a warning, and changes nothing.
    const auto mapped = Cli({"--hidden-surface", "--mapping", "depth", Path("depth.bmp"), Path("mapped.bmp")});
    ASSERT_EQ(mapped.exitCode, 0);
    EXPECT_EQ(mapped.standardError,
              "miragedots-cli: warning: --mapping has no effect with --hidden-surface, whose depth is the level over "
              "the largest level\n");
    EXPECT_EQ(ReadWholeFile(Path("mapped.bmp")), made);

    // A frame sequence: frame k is the single run from seed 875 + k.
    examples::DepthMapCanvas moved(90, 50);
    moved.FillRect(30, 5, 80, 45, 15);
    ASSERT_TRUE(moved.Save(Path("frame1.bmp")));
    // This canvas gets no box, so frame 0 is an empty depth map while frame 1 has one. Frames made
    // from the wrong source or in the wrong order would not match the single runs below.
    ASSERT_TRUE(examples::DepthMapCanvas(90, 50).Save(Path("frame0.bmp")));
    const auto frames = Cli({"--quiet", "--hidden-surface", "--stats", Path("frame%d.bmp"), Path("out%d.bmp")});
    ASSERT_EQ(frames.exitCode, 0) << frames.standardError;
    // The line is still printed under --quiet, and it names the mode although nothing was counted.
    EXPECT_EQ(frames.standardOutput, "echo score: not counted for frame sequences, hidden-surface removal on\n");
    for (const int k : {0, 1}) {
        const std::string single = Path("single" + std::to_string(k) + ".bmp");
        // Frame 0 is compared with seed 875 and frame0.bmp, frame 1 with seed 876 and frame1.bmp.
        ASSERT_EQ(Cli({"--hidden-surface", "--seed", std::to_string(875 + k), Path("frame" + std::to_string(k) + ".bmp"),
                       single}).exitCode, 0);
        EXPECT_EQ(ReadWholeFile(Path("out" + std::to_string(k) + ".bmp")), ReadWholeFile(single)) << k;
    }
}

// An option the chosen style does not use is named in a warning; the run
// goes on and makes the same file as without it.
TEST_F(CliRunTest, OptionsTheStyleDoesNotUseAreWarnedAbout)
{
    // Two references are needed, since the cases below run in two styles. Each case names in
    // sameAs the one made in its own style.
    ASSERT_EQ(Cli({"--quiet", Path("depth.bmp"), Path("plain.bmp")}).exitCode, 0);
    ASSERT_EQ(Cli({"--quiet", "--style", "random", Path("depth.bmp"), Path("plain-random.bmp")}).exitCode, 0);
    const std::string warning = "miragedots-cli: warning: ";
    struct Case {
        std::vector<std::string> options;
        std::string standardError;
        const char* sameAs;
    };
    // The files none.mdc and none.bmp are never created, yet the runs must succeed: a file named
    // by an unused option is not opened. The fourth case gives --background before --favour and
    // expects the warnings the other way round, so their order does not follow the command line.
    // The last case shows that favouring Black gives the picture of a run without --favour.
    const Case cases[] = {
        {{"--favour", "LtBlue"}, warning + "--favour has no effect without --style random\n", "plain.bmp"},
        {{"--color-file", "none.mdc"}, warning + "--color-file has no effect without --style custom\n", "plain.bmp"},
        {{"--background", "none.bmp"}, warning + "--background has no effect without --style dual\n", "plain.bmp"},
        {{"--background", "none.bmp", "--favour", "Red"},
         warning + "--favour has no effect without --style random\n" + warning +
             "--background has no effect without --style dual\n",
         "plain.bmp"},
        // Used by the style: no warning.
        {{"--style", "random", "--favour", "Black"}, "", "plain-random.bmp"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.options;
        arguments.push_back(Path("depth.bmp"));
        arguments.push_back(Path("out.bmp"));
        const auto run = Cli(arguments);
        EXPECT_EQ(run.exitCode, 0) << c.options[0];
        EXPECT_EQ(run.standardError, c.standardError) << c.options[0];
        EXPECT_EQ(ReadWholeFile(Path("out.bmp")), ReadWholeFile(Path(c.sameAs))) << c.options[0];
    }
}

// A file that would not open, or is no picture, is named on the line after
// its message with the reason, as the system words it; the message itself
// is the window's.
// --channel picks the colour component that carries depth: a source of
// greys, or a BMP (whose palette indices are the levels), has none to
// pick, and is warned about; the run makes what it makes without it. A
// colour source is not, and its component changes the picture.
TEST_F(CliRunTest, AChannelForASourceWithoutColoursIsWarnedAbout)
{
    constexpr int kWidth = 64, kHeight = 8;
    // The ramp goes from 0 to 63 x 4 = 252, so it fits a byte, as does its reverse, 255 - ramp(x).
    const auto ramp = [](int x) { return x * 4; };
    std::vector<uint16_t> greys, colours;
    std::vector<float> greyFloats, colourFloats;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            greys.push_back(uint16_t(ramp(x)));
            greyFloats.push_back(float(ramp(x)) / 255);
            // Three samples are stored for each pixel, with green running against red and blue: at
            // x = 10 they are 40, 215 and 40. Picking green therefore turns the depth round, which
            // is sure to show in the picture.
            for (int c = 0; c < 3; ++c) {
                colours.push_back(uint16_t(c == 1 ? 255 - ramp(x) : ramp(x)));
                colourFloats.push_back(float(c == 1 ? 255 - ramp(x) : ramp(x)) / 255);
            }
        }
    // PNG colour type 0 is grey, 2 is RGB and 4 is grey with alpha. Sample 1 is green in type 2
    // but alpha in type 4, so the reversal has to ask for the type as well.
    const auto png = [&](int colorType) {
        return testing::MakePng(kWidth, kHeight, 8, colorType, [&](int x, int, int s) {
                   return colorType == 2 && s == 1 ? 255 - ramp(x) : ramp(x);
               }).Build();
    };
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        bool warned;  // else the green component makes another picture
        // Chooses the wording of the warning. The BMP case alone sets it, because the message for
        // a BMP speaks of palette indices.
        std::string kind = "grey";
    };
    // Grey and colour versions of a format hold the same ramp, so whether a warning comes depends
    // on the kind of source and not on its values. The scale of -1 marks the PFM data as
    // little-endian.
    const Case cases[] = {
        {"grey.tga", testing::GreyTarga(kWidth, kHeight, [&](int x, int) { return uint8_t(ramp(x)); }).Build(), true},
        {"grey.png", png(0), true},
        {"grey-alpha.png", png(4), true},
        {"grey.pgm", testing::BuildPnm("P5", kWidth, kHeight, 255, greys), true},
        {"grey.pfm", testing::BuildPfm(false, kWidth, kHeight, -1, greyFloats), true},
        {"depth.bmp", ReadWholeFile(Path("depth.bmp")), true, "BMP"},
        {"colour.tga",
         testing::TrueColorTarga(kWidth, kHeight, 24, [&](int x, int) {
             return Rgb{uint8_t(ramp(x)), uint8_t(255 - ramp(x)), uint8_t(ramp(x))};
         }).Build(),
         false},
        {"colour.png", png(2), false},
        {"colour.ppm", testing::BuildPnm("P6", kWidth, kHeight, 255, colours), false},
        {"colour.pfm", testing::BuildPfm(true, kWidth, kHeight, -1, colourFloats), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prefix keeps the copy of depth.bmp apart from the original, and the extension stays
        // as it was. The files outlive the loop: src-grey.png is used again for the sequence at
        // the end.
        const std::string source = Path("src-" + c.name);
        testing::WriteWholeFile(source, c.bytes);
        ASSERT_EQ(Cli({"--quiet", source, Path("plain.png")}).exitCode, 0);
        // The warning is expected in spite of --quiet, which does not silence warnings.
        const auto run = Cli({"--quiet", "--channel", "green", source, Path("green.png")});
        EXPECT_EQ(run.exitCode, 0);
        const std::string expected =
            !c.warned ? ""
            : c.kind == "BMP"
                ? "miragedots-cli: warning: --channel has no effect on the BMP source " + source +
                      ", whose palette indices are its levels\n"
                : "miragedots-cli: warning: --channel has no effect on the grey source " + source + "\n";
        EXPECT_EQ(run.standardError, expected);
        // One comparison covers both directions: a source that is warned about must give equal
        // files, and a colour source must give different ones.
        EXPECT_EQ(ReadWholeFile(Path("green.png")) == ReadWholeFile(Path("plain.png")), c.warned);
    }
    // A sequence is judged by its first frame.
    const auto frames = Cli({"--quiet", "--channel", "blue", Path("src-grey.png"), Path("src-grey.png"),
                             Path("frame%d.png")});
    EXPECT_EQ(frames.exitCode, 0);
    // Both frames are grey, yet the text holds a single warning: it is given once for the
    // sequence, not once for each frame.
    EXPECT_EQ(frames.standardError,
              "miragedots-cli: warning: --channel has no effect on the grey source " + Path("src-grey.png") + "\n");
}

TEST_F(CliRunTest, MessagesGoToStandardErrorWithTheirCaptions)
{
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string standardError;
    };
    const std::string notes = "notes to self\n";
    // These 14 bytes stop short of a Targa header's height, which lies in bytes 14 and 15.
    testing::WriteWholeFile(Path("notes.txt"), std::vector<uint8_t>(notes.begin(), notes.end()));
    const std::string longer = "notes to self, and a few more words than a Targa header holds\n";
    // Long enough to fill the 18 bytes of a Targa header. The width comes from bytes 12 and 13,
    // 'f' and ',', which make 0x2C66 = 11366 and exceed 8191; the height from ' ' and 'a' is
    // 0x6120 = 24864, within its limit.
    testing::WriteWholeFile(Path("longer-notes.txt"), std::vector<uint8_t>(longer.begin(), longer.end()));
    // The line with the path and the system's reason goes between these two, so they are kept
    // apart and joined anew in each case.
    const std::string cannotCreate = "Destination File Error: Unable to open destination file\n";
    const std::string createJob = "Error Message: Error trying to open Destination File\n";
    // Exit code 2 is expected for the option value that is refused, 1 for the runs that fail
    // later. A missing name, a folder given as a file and a file used as a folder bring out three
    // different reasons from the system.
    const Case cases[] = {
        {{Path("missing.bmp"), Path("out1.bmp")},
         1,
         "Source File Error: Unable to open source file\n  " + Path("missing.bmp") +
             ": No such file or directory\nError Message: Error opening Source File\n"},
        {{Path("."), Path("out1.bmp")},
         1,
         "Source File Error: Unable to open source file\n  " + Path(".") +
             ": Is a directory\nError Message: Error opening Source File\n"},
        {{Path("notes.txt"), Path("out1.bmp")},
         1,
         "Source File Error: Targa Source file must be Type 1, 2 or 3\n  " + Path("notes.txt") +
             ": not a picture this program reads\nError Message: Error trying to read Source File header\n"},
        // A longer text's made-up Targa size is too large.
        {{Path("longer-notes.txt"), Path("out1.bmp")},
         1,
         "Source File Error: Image too large...\nMax Width = 8191\nMax Height = 32767\n  " + Path("longer-notes.txt") +
             ": not a picture this program reads\nError Message: Error trying to read Source File header\n"},
        {{Path("notes.txt"), Path("out1%d.png")},
         1,
         "Source File Error: Targa Source file must be Type 1, 2 or 3\n  " + Path("notes.txt") +
             ": not a picture this program reads\nError Message: Error trying to read Source File header\n"
             "Error Message: The frame sequence stopped at frame 0 (" + Path("notes.txt") + ")\n"},
        {{Path("depth.bmp"), Path("depth.bmp")},
         1,
         "MIRAGEDOTS: Source, Destination, and Background files must be different\n"},
        {{Path("depth.bmp"), Path("no-such-folder/out.bmp")},
         1,
         cannotCreate + "  " + Path("no-such-folder/out.bmp") + ": No such file or directory\n" + createJob},
        {{Path("depth.bmp"), Path(".")}, 1, cannotCreate + "  " + Path(".") + ": Is a directory\n" + createJob},
        {{Path("depth.bmp"), Path("depth.bmp/out.bmp")},
         1,
         cannotCreate + "  " + Path("depth.bmp/out.bmp") + ": Not a directory\n" + createJob},
        {{Path("depth.bmp"), Path("depth.bmp"), Path("no-such-folder/moving.gif")},
         1,
         cannotCreate + "  " + Path("no-such-folder/moving.gif") + ": No such file or directory\n" + createJob +
             "Error Message: The frame sequence stopped at frame 0 (" + Path("depth.bmp") + ")\n"},
        {{"--style", "dual", "--background", Path("missing.bmp"), Path("depth.bmp"), Path("out1.bmp")},
         1,
         "Background File Error: Unable to open background file\n  " + Path("missing.bmp") +
             ": No such file or directory\nError Message: Error trying to read Background File header\n"},
        // A text file read as a Targa header: its size comes out as none.
        {{"--style", "dual", "--background", Path("notes.txt"), Path("depth.bmp"), Path("out1.bmp")},
         1,
         "Background File Error: Background image has no pixels\n  " + Path("notes.txt") +
             ": not a picture this program reads\nError Message: Error trying to read Background File header\n"},
        {{"--style", "custom", "--color-file", Path("missing.mdc"), Path("depth.bmp"), Path("out1.bmp")},
         1,
         "Color File Error: Unable to open color file\n  " + Path("missing.mdc") +
             ": No such file or directory\nError Message: Error trying to set up color arrays\n"},
        {{"--mapping", "quality", "--pattern-width", "300", Path("depth.bmp"), Path("out2.bmp")},
         1,
         "Error Message: Separation out of range for these settings.\n"
         "Lower the pattern width, raise the dots/inch, or choose another depth mapping.\n"},
        {{"--density", "100", Path("depth.bmp"), Path("out3.bmp")},
         2,
         "miragedots-cli: --density must be a whole number from 1 to 99, not '100' (see miragedots-cli --help)\n"},
        // The reveal names the file that would not open, and why.
        {{"--reveal", Path("missing.bmp"), Path("out4.pgm")},
         1,
         "Error Message: Unable to open the stereogram.\n  " + Path("missing.bmp") + ": No such file or directory\n"},
        {{"--reveal", "--pattern-width", "60", Path("."), Path("out5.pgm")},
         1,
         "Error Message: Unable to open the stereogram.\n  " + Path(".") + ": Is a directory\n"},
        {{"--reveal", Path("depth.bmp"), Path("no-such-folder/out.pgm")},
         1,
         "Error Message: Unable to create the depth map.\n  " + Path("no-such-folder/out.pgm") +
             ": No such file or directory\n"},
        {{"--reveal", Path("depth.bmp"), Path("depth.bmp/out.pgm")},
         1,
         "Error Message: Unable to create the depth map.\n  " + Path("depth.bmp/out.pgm") + ": Not a directory\n"},
        {{"--reveal", Path("depth.bmp"), Path(".")},
         1,
         "Error Message: Unable to create the depth map.\n  " + Path(".") + ": Is a directory\n"},
        {{Path("depth.bmp"), "--verify", Path("missing.bmp"), Path("out6.pgm"), "--reveal"},
         1,
         "Error Message: Unable to open source file\n  " + Path("missing.bmp") + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const auto result = Cli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.standardError;
        EXPECT_EQ(result.standardError, c.standardError);
    }
    // Looked at after all the runs, as several cases share out1.bmp: a failed run must not leave a
    // file, not even an empty one, under its destination's name.
    for (const char* name : {"out1.bmp", "out2.bmp", "out3.bmp", "out4.pgm", "out5.pgm"}) {
        // The word struct is required, because the function stat hides the type of the same name.
        struct stat info {};
        EXPECT_NE(::stat(Path(name).c_str(), &info), 0) << name << " should not exist";
    }
}

TEST_F(CliRunTest, RefusesToOverwriteTheSourceThroughALink)
{
    // The two names differ as text, so the refusal has to come from finding that both lead to one
    // file.
    ASSERT_EQ(::symlink(Path("depth.bmp").c_str(), Path("link.bmp").c_str()), 0);
    const auto before = ReadWholeFile(Path("depth.bmp"));
    const auto result = Cli({Path("depth.bmp"), Path("link.bmp")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "MIRAGEDOTS: Source, Destination, and Background files must be different\n");
    EXPECT_EQ(ReadWholeFile(Path("depth.bmp")), before);
}

TEST_F(CliRunTest, DualImageStereogramsTakeTheBackgroundsKind)
{
    // The largest components are 29 x 8 = 232 and 19 x 12 = 228, so no value wraps and the tile's
    // pixels stay distinct.
    testing::WriteWholeFile(Path("tile.bmp"), testing::TrueColorBmp(30, 20, [](int x, int y) {
                                return Rgb{uint8_t(x * 8), uint8_t(y * 12), 90};
                            }));
    const auto made = Cli({"--style", "dual", "--background", Path("tile.bmp"), Path("depth.bmp"), Path("d.bmp")});
    EXPECT_EQ(made.exitCode, 0) << made.standardError;
    const auto picture = testing::DecodePicture(ReadWholeFile(Path("d.bmp")));
    ASSERT_TRUE(picture);
    // The width is the depth map's 90, not the tile's 30, while the corner pixel is the tile's
    // own. The extra parentheses around Rgb keep the macro from splitting its argument at the
    // commas.
    EXPECT_EQ(picture->width, 90);
    EXPECT_EQ(picture->At(0, 0), (Rgb{0, 0, 90}));

    // The background is a BMP and the destination a Targa, which is refused. This run also covers
    // the --style=dual spelling.
    const auto wrongKind = Cli({"--style=dual", "--background", Path("tile.bmp"), Path("depth.bmp"), Path("d.tga")});
    EXPECT_EQ(wrongKind.exitCode, 1);
    EXPECT_EQ(wrongKind.standardError, std::string("MIRAGEDOTS: ") + kDestinationLikeBackground + "\n");
    const auto overBackground =
        Cli({"--style", "dual", "--background", Path("tile.bmp"), Path("depth.bmp"), Path("tile.bmp")});
    EXPECT_EQ(overBackground.exitCode, 1);
    EXPECT_EQ(overBackground.standardError,
              "MIRAGEDOTS: Source, Destination, and Background files must be different\n");
}

// --reveal is a mode switch: the reveal's options and the generation
// options before or after it, the file names wherever they stand, all
// give the depth map of the usual order.
TEST_F(CliRunTest, RevealOptionsGoInAnyOrder)
{
    ASSERT_EQ(Cli({"--quiet", "--pattern-width", "30", Path("depth.bmp"), Path("st.bmp")}).exitCode, 0);
    const auto usual = Cli({"--reveal", Path("st.bmp"), Path("usual.pgm"), "--pattern-width", "30"});
    ASSERT_EQ(usual.exitCode, 0) << usual.standardError;
    const auto expected = ReadWholeFile(Path("usual.pgm"));
    // The header takes 13 bytes and each pixel one, 4513 in all. Checking this first makes sure
    // the orders below are compared with a whole map.
    ASSERT_EQ(expected.size(), std::string("P5\n90 50\n255\n").size() + 90u * 50u);
    // A threshold of 0 must give the same map as no threshold, and "--" ends the options, so what
    // follows it is taken as file names.
    const std::vector<std::vector<std::string>> orders = {
        {"--reveal", "--pattern-width", "30", Path("st.bmp"), Path("out.pgm")},
        {"--pattern-width", "30", "--reveal", Path("st.bmp"), Path("out.pgm")},
        {Path("st.bmp"), "--pattern-width=30", Path("out.pgm"), "--reveal"},
        {Path("st.bmp"), Path("out.pgm"), "--reveal", "--threshold", "0", "--pattern-width", "30"},
        {"--threshold=0", "--reveal", "--pattern-width", "30", "--", Path("st.bmp"), Path("out.pgm")},
    };
    for (const auto& arguments : orders) {
        // Without this, a run that wrote nothing would pass on the file left by the order before
        // it.
        std::remove(Path("out.pgm").c_str());
        const auto result = Cli(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_EQ(result.standardError, usual.standardError);
        EXPECT_EQ(ReadWholeFile(Path("out.pgm")), expected) << arguments[0] << " " << arguments[1];
    }
}

// A run replaces a file already there as a whole, once the stereogram is
// made: the file keeps its permissions, a symbolic link stays a link to the
// file it names (which takes the stereogram), a device is written in
// place, and no other file is left in the folder.
TEST_F(CliRunTest, AFileAlreadyThereIsReplacedWhole)
{
    ASSERT_EQ(Cli({Path("depth.bmp"), Path("fresh.bmp")}).exitCode, 0);
    const auto fresh = ReadWholeFile(Path("fresh.bmp"));

    testing::WriteWholeFile(Path("old.bmp"), {'o', 'l', 'd'});
    // An unusual mode on purpose: a new file created under the common umask of 022 would get 0644,
    // so 0604 can only have been carried over from the old file.
    ASSERT_EQ(::chmod(Path("old.bmp").c_str(), 0604), 0);
    testing::WriteWholeFile(Path("target.bmp"), {'o', 'l', 'd'});
    // The link holds a bare name, which counts from the link's folder and not from the folder the
    // program runs in.
    ASSERT_EQ(::symlink("target.bmp", Path("link.bmp").c_str()), 0);
    for (const char* destination : {"old.bmp", "link.bmp"}) {
        const auto run = Cli({Path("depth.bmp"), Path(destination)});
        EXPECT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(ReadWholeFile(Path(destination)), fresh) << destination;
    }
    struct stat info {};
    ASSERT_EQ(::stat(Path("old.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    // lstat looks at the link itself; stat would follow it and report target.bmp, hiding a link
    // that had been replaced by a plain file.
    ASSERT_EQ(::lstat(Path("link.bmp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    const auto intoNull = Cli({Path("depth.bmp"), "/dev/null"});
    EXPECT_EQ(intoNull.exitCode, 0) << intoNull.standardError;

    // Comparing the whole set of names catches a temporary file left by any of the runs above,
    // whatever it is called.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"depth.bmp", "fresh.bmp", "old.bmp", "target.bmp", "link.bmp"}));
}

// Pictures that do not repeat reveal as a flat map, the far plane, and the
// summary says so: black-and-white and colour noise from a seeded
// generator, and a flat colour; with and without settings.
TEST_F(CliRunTest, RevealOfAPictureThatDoesNotRepeatSaysSo)
{
    enum class Fill { BlackWhite, Colour, Flat };
    struct Case {
        Fill fill;
        int width;
        int height;
    };
    const Case cases[] = {{Fill::BlackWhite, 300, 60}, {Fill::BlackWhite, 97, 31}, {Fill::Colour, 160, 40},
                          {Fill::Flat, 120, 20}};
    for (const Case& c : cases) {
        // Starting afresh for each case makes its picture the same in every run and independent of
        // the cases before it.
        uint32_t state = 2024;
        const auto next = [&] {
            // Unsigned arithmetic wraps at 2^32, as the generator needs. The low bits of such a
            // generator repeat after a few steps, and a repeat is what these pictures must not
            // have, so the top byte is used. The first state is 87935527, whose top byte is 5: a
            // black pixel.
            state = state * 1664525u + 1013904223u;
            return uint8_t(state >> 24);
        };
        testing::WriteWholeFile(Path("picture.bmp"), testing::TrueColorBmp(c.width, c.height, [&](int, int) {
                                    if (c.fill == Fill::Flat) return Rgb{40, 90, 200};
                                    // Braces fix the order of the three calls from left to right;
                                    // as function arguments their order would be left open.
                                    if (c.fill == Fill::Colour) return Rgb{next(), next(), next()};
                                    return next() < 128 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
                                }));
        for (const bool withSettings : {false, true}) {
            std::vector<std::string> arguments{"--reveal", Path("picture.bmp"), Path("flat.pgm")};
            if (withSettings) arguments.insert(arguments.end(), {"--pattern-width", "40"});
            const auto result = Cli(arguments);
            EXPECT_EQ(result.exitCode, 0);
            // The summary goes to standard error though the run succeeds, and it is the same with
            // and without --pattern-width.
            EXPECT_EQ(result.standardError, "Revealed " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                                ": no repeating pattern found; the depth map is flat\n")
                << c.width << " x " << c.height << (withSettings ? " with settings" : "");
            const auto map = ReadWholeFile(Path("flat.pgm"));
            const std::string header = "P5\n" + std::to_string(c.width) + " " + std::to_string(c.height) + "\n255\n";
            // Fatal, since the search below starts header.size() bytes into the map and would run
            // outside a shorter one.
            ASSERT_EQ(map.size(), header.size() + size_t(c.width) * size_t(c.height));
            EXPECT_TRUE(std::all_of(map.begin() + std::ptrdiff_t(header.size()), map.end(), [](uint8_t v) { return v == 0; }));
        }
    }
}

TEST_F(CliRunTest, HelpAndVersion)
{
    // Both texts belong on standard output with exit code 0, and neither run is given a file name.
    const auto help = Cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.standardOutput.find("Usage: miragedots-cli [OPTIONS] SOURCE DESTINATION"), std::string::npos);
    const auto version = Cli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // One version everywhere: the About box says "MIRAGEDOTS Version 2.1".
    EXPECT_EQ(version.standardOutput, "miragedots-cli 2.1.0\n");
}

}  // namespace
}  // namespace miragedots
