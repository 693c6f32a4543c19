#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "testkit/DepthMapCanvas.h"
#include "testkit/NumberedNames.h"
#include "testkit/GifDecoding.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

// Moving stereograms: every frame of a sequence is the single run of its
// depth map with the seed plus the frame's position, whatever the order the
// frames were made in.

namespace miragedots {
namespace {

using testing::Bytes;
using testing::ReadWholeFile;

class FrameSequenceCliTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir_.Path(name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    testing::ProcessResult Cli(const std::string& arguments) const { return testing::RunCliIn(dir_.path(), arguments); }
    // The same, one frame at a time whatever the machine.
    testing::ProcessResult CliOneThread(const std::vector<std::string>& arguments) const
    {
        return CliThreads(1, arguments);
    }
    testing::ProcessResult CliThreads(int threads, const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> line{"MIRAGEDOTS_FRAME_THREADS=" + std::to_string(threads), MIRAGEDOTS_CLI, "--quiet"};
        line.insert(line.end(), arguments.begin(), arguments.end());
        return testing::RunProcess("/usr/bin/env", line, dir_.path());
    }
    // The names in the folder, below `under` when given.
    std::set<std::string> Names(const std::string& under = "") const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path(under)))
            names.insert(entry.path().filename());
        return names;
    }

    // A 16-colour BMP depth map with a box that moves with `frame`.
    void WriteBmpFrame(const std::string& name, int frame, int width = 97, int height = 41) const
    {
        examples::DepthMapCanvas canvas(width, height);
        canvas.FillRect(10 + 9 * frame, 8, 50 + 9 * frame, 30, 9 + frame);
        ASSERT_TRUE(canvas.Save(Path(name)));
    }
    // A 16-bit grey PNG depth map whose values run from `low` (left) to
    // `high` (right), with a disc that moves with `frame`.
    void WritePngFrame(const std::string& name, int frame, int low, int high, int width = 97, int height = 41) const
    {
        const auto value = [=](int x, int y, int) {
            const int dx = x - 20 - 11 * frame;
            const int dy = y - 20;
            const int ramp = low + (high - low) * x / (width - 1);
            return dx * dx + dy * dy < 150 ? high : ramp;
        };
        testing::WriteWholeFile(Path(name), testing::MakePng(width, height, 16, 0, value).Build());
    }
    void WriteStyleFiles() const
    {
        const std::string rainbow = "RED 100 0 0 100\nGREEN 0 0 0 100\nBLUE 0 100 0 100\nBLACK 50 50 50";
        testing::WriteWholeFile(Path("rainbow.mdc"), Bytes(rainbow.begin(), rainbow.end()));
        testing::WriteWholeFile(Path("tile.bmp"), testing::IndexedBmp(8, {{0, 0, 0}, {200, 40, 40}, {40, 200, 90}}, 13, 7,
                                                                      [](int x, int y) { return uint8_t((x + y) % 3); }));
        // PNG backgrounds of few colours, whatever their colour type: 16
        // greys, a palette of 5 colours, and 3 colours in RGB.
        const auto greyLevel = [](int x, int y, int) { return (x + 2 * y) % 16 * 17; };
        testing::WriteWholeFile(Path("greys.png"), testing::MakePng(13, 7, 8, 0, greyLevel).Build());
        testing::PngFixture indexed = testing::MakePng(11, 5, 4, 3, [](int x, int y, int) { return (x * y) % 5; });
        indexed.palette = {{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {250, 250, 250}};
        testing::WriteWholeFile(Path("indexed.png"), indexed.Build());
        const auto rgb = [](int x, int y, int sample) { return (x + y) % 3 == sample ? 255 : 40; };
        testing::WriteWholeFile(Path("rgb.png"), testing::MakePng(9, 6, 8, 2, rgb).Build());
    }

    testing::TemporaryDirectory dir_;
};

TEST_F(FrameSequenceCliTest, FrameKIsTheSingleRunWithTheSeedPlusK)
{
    WriteStyleFiles();
    for (int k = 0; k < 3; ++k) {
        WriteBmpFrame(testing::NumberedName("box", k, ".bmp"), k);
        WritePngFrame(testing::NumberedName("disc", 10 + k, ".png"), k, 0, 65535);
    }
    struct Case {
        const char* options;
        const char* sources;      // the sequence's SOURCE operands
        const char* frame;        // frame k's depth map, %d for k
        const char* destination;  // the sequence's FRAMES
        const char* single;       // frame k's file, %d for its number
        int firstNumber;
    };
    const Case cases[] = {
        {"--style bw", "box0.bmp box1.bmp box2.bmp", "box%d.bmp", "bw%02d.bmp", "bw0%d.bmp", 0},
        {"--style random --favour LtBlue", "box0.bmp box1.bmp box2.bmp", "box%d.bmp", "r%d.bmp", "r%d.bmp", 0},
        {"--style custom --color-file rainbow.mdc", "box%d.bmp", "box%d.bmp", "c%d.png", "c%d.png", 0},
        {"--style dual --background tile.bmp", "box%d.bmp", "box%d.bmp", "d%d.bmp", "d%d.bmp", 0},
        {"--style bw --converging", "--first 10 disc%d.png", "disc1%d.png", "t%d.tga", "t1%d.tga", 10},
        {"--style random", "disc%02d.png --first 10", "disc1%d.png", "p%03d.png", "p01%d.png", 10},
        {"--style dual --background tile.bmp", "disc%d.png --first 10", "disc1%d.png", "dp%d.png", "dp1%d.png", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + c.sources + " " + c.destination);
        // 65534, 65535, then 0: the seeds wrap.
        const auto run = Cli(std::string(c.options) + " --seed 65534 " + c.sources + " " + c.destination);
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(run.standardError, "");
        for (int k = 0; k < 3; ++k) {
            char frame[64];
            char made[64];
            std::snprintf(frame, sizeof frame, c.frame, k);
            std::snprintf(made, sizeof made, c.single, k);
            const std::string alone = std::string("alone.") + std::filesystem::path(made).extension().string().substr(1);
            const auto single = Cli(std::string(c.options) + " --seed " + std::to_string((65534 + k) % 65536) + " " +
                                    frame + " " + alone);
            ASSERT_EQ(single.exitCode, 0) << single.standardError;
            const Bytes expected = ReadWholeFile(Path(alone));
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(ReadWholeFile(Path(made)), expected) << "frame " << k;
        }
    }
}

TEST_F(FrameSequenceCliTest, OneThreadMakesTheSameFiles)
{
    for (int k = 0; k < 4; ++k) WriteBmpFrame(testing::NumberedName("box", k, ".bmp"), k);
    const auto two = Cli("--style random box%d.bmp two%d.bmp");
    ASSERT_EQ(two.exitCode, 0) << two.standardError;
    const auto one = CliOneThread({"--style", "random", "box%d.bmp", "one%d.bmp"});
    ASSERT_EQ(one.exitCode, 0) << one.standardError;
    for (int k = 0; k < 4; ++k) {
        const Bytes made = ReadWholeFile(Path(testing::NumberedName("two", k, ".bmp")));
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made, ReadWholeFile(Path(testing::NumberedName("one", k, ".bmp")))) << k;
    }
}

TEST_F(FrameSequenceCliTest, SameDotsTakesTheSeedForEveryFrame)
{
    WriteBmpFrame("still.bmp", 0);
    WriteBmpFrame("moved.bmp", 1);
    const auto run = Cli("--same-dots --seed 300 still.bmp moved.bmp still.bmp s%d.bmp");
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    ASSERT_EQ(Cli("--seed 300 moved.bmp alone.bmp").exitCode, 0);
    EXPECT_EQ(ReadWholeFile(Path("s1.bmp")), ReadWholeFile(Path("alone.bmp")));
    EXPECT_EQ(ReadWholeFile(Path("s0.bmp")), ReadWholeFile(Path("s2.bmp")));
    // Without it the third frame has dots of its own.
    ASSERT_EQ(Cli("--seed 300 still.bmp moved.bmp still.bmp f%d.bmp").exitCode, 0);
    EXPECT_NE(ReadWholeFile(Path("f0.bmp")), ReadWholeFile(Path("f2.bmp")));
}

TEST_F(FrameSequenceCliTest, AnAutomaticRangeSpansEveryFrame)
{
    // The frames' own ranges differ: 1000..3000 and 2000..5000.
    WritePngFrame("a0.png", 0, 1000, 3000);
    WritePngFrame("a1.png", 1, 2000, 5000);
    const auto run = Cli("--depth-range auto a%d.png o%d.png");
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    for (int k = 0; k < 2; ++k) {
        const std::string frame = testing::NumberedName("a", k, ".png");
        const std::string seed = std::to_string(875 + k);
        ASSERT_EQ(Cli("--depth-range 1000:5000 --seed " + seed + " " + frame + " common.png").exitCode, 0);
        ASSERT_EQ(Cli("--depth-range auto --seed " + seed + " " + frame + " own.png").exitCode, 0);
        const Bytes made = ReadWholeFile(Path(testing::NumberedName("o", k, ".png")));
        EXPECT_EQ(made, ReadWholeFile(Path("common.png"))) << k;
        EXPECT_NE(made, ReadWholeFile(Path("own.png"))) << k;
    }
    // A given range applies to every frame as it is.
    ASSERT_EQ(Cli("--depth-range 0:4000 a%d.png g%d.png").exitCode, 0);
    ASSERT_EQ(Cli("--depth-range 0:4000 --seed 876 a1.png given.png").exitCode, 0);
    EXPECT_EQ(ReadWholeFile(Path("g1.png")), ReadWholeFile(Path("given.png")));
}

TEST_F(FrameSequenceCliTest, AFailingFrameEndsTheRunAndKeepsTheFramesBefore)
{
    WriteBmpFrame("f0.bmp", 0);
    WriteBmpFrame("f1.bmp", 1);
    WriteBmpFrame("f2.bmp", 2, 96);
    const std::string stopped = "Error Message: The frame sequence stopped at frame ";
    // The whole line of a command line not understood.
    const auto usage = [](const std::string& text) {
        return "miragedots-cli: " + text + " (see miragedots-cli --help)\n";
    };
    const auto strayPercent = [&](const std::string& name) {
        return usage("'" + name + "' holds a '%' that is neither the frame number (%d or %04d) nor a percent sign (%%)");
    };
    struct Case {
        const char* arguments;
        int exitCode;
        std::string standardError;
        std::vector<std::string> kept;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"f%d.bmp o%d.bmp", 1,
         "Source File Error: Source file must be the same size as the first frame\n"
         "Error Message: Error trying to read Source File header\n" + stopped + "2 (f2.bmp)\n",
         {"o0.bmp", "o1.bmp"}, {"o2.bmp"}},
        {"--first 5 f%d.bmp m%d.bmp", 1,
         "Source File Error: Unable to open source file\n  f5.bmp: No such file or directory\n"
         "Error Message: Error opening Source File\n" + stopped + "5 (f5.bmp)\n",
         {}, {"m5.bmp"}},
        {"f0.bmp f1.bmp f1.bmp.gone u%d.bmp", 1,
         "Source File Error: Unable to open source file\n  f1.bmp.gone: No such file or directory\n"
         "Error Message: Error opening Source File\n" + stopped + "2 (f1.bmp.gone)\n",
         {"u0.bmp", "u1.bmp"}, {"u2.bmp"}},
        // Every frame is looked at before any is made for a range over all.
        {"--depth-range auto f0.bmp f1.bmp f1.bmp.gone a%d.bmp", 1,
         "Source File Error: Unable to open source file\n  f1.bmp.gone: No such file or directory\n"
         "Error Message: Error opening Source File\n" + stopped + "2 (f1.bmp.gone)\n",
         {}, {"a0.bmp"}},
        {"f0.bmp f1.bmp x.bmp", 2,
         usage("too many operands: 'f1.bmp' (several frames need a DESTINATION holding a frame number, as "
               "out%04d.png, or ending in .gif or .webp)"),
         {}, {"x.bmp"}},
        {"f%d%s.bmp o%d.bmp", 2, strayPercent("f%d%s.bmp"), {}, {}},
        {"f%d.bmp o%d%d.bmp", 2, usage("'o%d%d.bmp' holds more than one frame number"), {}, {}},
        {"f%5d.bmp o%d.bmp", 2, usage("'f%5d.bmp' writes its frame number as %d or %0Nd (%04d), not otherwise"), {},
         {}},
        // printf's other conversions and a "%" at the end are patterns
        // mistyped, told as such, not names of files to open.
        {"f%s.bmp o%d.bmp", 2, strayPercent("f%s.bmp"), {}, {}},
        {"f%n.bmp o%d.bmp", 2, strayPercent("f%n.bmp"), {}, {}},
        {"f0.bmp f1.bmp o%", 2, strayPercent("o%"), {}, {"o"}},
        {"f0.bmp o%s.bmp", 2, strayPercent("o%s.bmp"), {}, {"o%s.bmp"}},
        {"--fps 10 f%d.bmp o%d.bmp", 2,
         usage("--fps needs several frames and a DESTINATION ending in .gif or .webp"), {}, {}},
        {"--first 1 f0.bmp f1.bmp o%d.bmp", 2,
         usage("--first needs a SOURCE holding a frame number (depth%04d.png)"), {}, {"o1.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        for (const char* old : {"o0.bmp", "o1.bmp", "o2.bmp", "u0.bmp", "u1.bmp"}) std::filesystem::remove(Path(old));
        const auto run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
        EXPECT_EQ(run.standardError, c.standardError);
        for (const std::string& name : c.kept) EXPECT_TRUE(Exists(name)) << name;
        for (const std::string& name : c.absent) EXPECT_FALSE(Exists(name)) << name;
    }
}

// Every frame of the GIF shows the picture of the numbered PNG frame made
// with the same options, after one delay, and the GIF loops forever.
TEST_F(FrameSequenceCliTest, TheGifHoldsTheNumberedFramesPictures)
{
    WriteStyleFiles();
    for (int k = 0; k < 3; ++k) {
        WriteBmpFrame(testing::NumberedName("box", k, ".bmp"), k);
        WritePngFrame(testing::NumberedName("disc", k, ".png"), k, 0, 65535);
    }
    struct Case {
        const char* options;
        const char* frames;
        int delay;
    };
    const Case cases[] = {
        {"--style bw", "box%d.bmp", 10},
        {"--style random --fps 24", "box%d.bmp", 4},
        {"--style random --same-dots --fps 1", "disc%d.png", 100},
        {"--style custom --color-file rainbow.mdc --fps 50", "disc%d.png", 2},
        {"--style dual --background tile.bmp --converging", "box%d.bmp", 10},
        {"--style dual --background greys.png", "box%d.bmp", 10},
        {"--style dual --background indexed.png", "disc%d.png", 10},
        {"--style dual --background rgb.png --converging", "box%d.bmp", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const auto run = Cli(std::string(c.options) + " " + c.frames + " moving.GIF");
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(run.standardError, "");
        std::string numbered(c.options);
        numbered = numbered.substr(0, numbered.find(" --fps"));
        ASSERT_EQ(Cli(numbered + " " + c.frames + " png%d.png").exitCode, 0);

        const testing::DecodedGif gif = testing::DecodeGif(ReadWholeFile(Path("moving.GIF")));
        ASSERT_TRUE(gif.ok);
        EXPECT_EQ(gif.version, "GIF89a");
        EXPECT_EQ(gif.loopCount, 0);
        ASSERT_EQ(gif.frames.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const testing::DecodedGifFrame& frame = gif.frames[static_cast<size_t>(k)];
            const testing::DecodedPng png = testing::DecodePng(ReadWholeFile(Path(testing::NumberedName("png", k, ".png"))));
            ASSERT_TRUE(png.ok);
            EXPECT_EQ(frame.delay, c.delay);
            ASSERT_EQ(frame.width, png.width);
            ASSERT_EQ(frame.height, png.height);
            const std::vector<Rgb>& palette = frame.localPalette.empty() ? gif.globalPalette : frame.localPalette;
            int differing = 0;
            for (int y = 0; y < png.height; ++y) {
                for (int x = 0; x < png.width; ++x) {
                    const Rgb shown = palette.at(frame.Index(x, y));
                    const uint8_t* expected = png.Pixel(x, y);
                    differing += shown != Rgb{expected[0], expected[1], expected[2]};
                }
            }
            EXPECT_EQ(differing, 0) << "frame " << k;
        }
    }
}

TEST_F(FrameSequenceCliTest, AGifThatCannotBeMadeIsNotLeft)
{
    WriteBmpFrame("f0.bmp", 0);
    WriteBmpFrame("f1.bmp", 1);
    WriteBmpFrame("f2.bmp", 2, 96);
    // 300 colours: more than a GIF holds.
    testing::WriteWholeFile(Path("photo.bmp"), testing::TrueColorBmp(20, 15, [](int x, int y) {
                                return Rgb{uint8_t(x * 12), uint8_t(y * 17), 7};
                            }));
    const std::string stopped = "Error Message: The frame sequence stopped at frame ";
    struct Case {
        const char* arguments;
        std::string standardError;
    };
    const Case cases[] = {
        {"f%d.bmp sized.gif",
         "Source File Error: Source file must be the same size as the first frame\n"
         "Error Message: Error trying to read Source File header\n" + stopped + "2 (f2.bmp)\n"},
        {"--style dual --background photo.bmp f0.bmp f1.bmp colours.gif",
         "Destination File Error: Too many colors for a GIF: write numbered PNG frames instead\n"
         "Error Message: Error trying to write to Destination File\n" + stopped + "0 (f0.bmp)\n"},
        {"f0.bmp f1.bmp.gone missing.gif",
         "Source File Error: Unable to open source file\n  f1.bmp.gone: No such file or directory\n"
         "Error Message: Error opening Source File\n" + stopped + "1 (f1.bmp.gone)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, c.standardError);
        for (const char* name : {"sized.gif", "colours.gif", "missing.gif"}) EXPECT_FALSE(Exists(name)) << name;
    }
    // A GIF already there stays as it was when the first frame cannot be
    // made, and when a frame fails after the GIF was begun; no other file
    // is left.
    testing::WriteWholeFile(Path("old.gif"), Bytes{'o', 'l', 'd'});
    const std::set<std::string> names = Names();
    EXPECT_EQ(Cli("f1.bmp.gone f0.bmp old.gif").exitCode, 1);
    EXPECT_EQ(ReadWholeFile(Path("old.gif")), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(Cli("f%d.bmp old.gif").exitCode, 1);
    EXPECT_EQ(ReadWholeFile(Path("old.gif")), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(Names(), names);
}

// A sequence that fails at frame k leaves frames 0 to k - 1 and no file
// after, however many frames were made at once (and so ahead of frame k):
// a file already under a later frame's name keeps its bytes, and nothing
// else is left in the folder.
TEST_F(FrameSequenceCliTest, FramesAfterAFailingOneAreNeverLeft)
{
    for (int k = 0; k < 8; ++k) WriteBmpFrame(testing::NumberedName("f", k, ".bmp"), k % 4, k == 2 ? 96 : 97);
    for (const int threads : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        for (int k = 0; k < 8; ++k) std::filesystem::remove(Path(testing::NumberedName("o", k, ".bmp")));
        testing::WriteWholeFile(Path("o5.bmp"), Bytes{'o', 'l', 'd'});
        std::set<std::string> names = Names();
        const auto run = CliThreads(threads, {"f%d.bmp", "o%d.bmp"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError,
                  "Source File Error: Source file must be the same size as the first frame\n"
                  "Error Message: Error trying to read Source File header\n"
                  "Error Message: The frame sequence stopped at frame 2 (f2.bmp)\n");
        names.insert({"o0.bmp", "o1.bmp"});
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(ReadWholeFile(Path("o5.bmp")), (Bytes{'o', 'l', 'd'}));
    }
}

// Frames that would be written over a source of the sequence, under its
// own name or another, refuse the run before anything is written; the
// sources stay as they were.
TEST_F(FrameSequenceCliTest, FramesNamingASourceAreRefused)
{
    std::filesystem::create_directory(Path("s"));
    for (int k = 1; k <= 3; ++k) WritePngFrame(testing::NumberedName("s/d000", k, ".png"), k, 0, 65535);
    // Another name for the second.
    ASSERT_EQ(::link(Path("s/d0002.png").c_str(), Path("s/x1.png").c_str()), 0);
    std::vector<Bytes> sources;
    for (int k = 1; k <= 3; ++k) sources.push_back(ReadWholeFile(Path(testing::NumberedName("s/d000", k, ".png"))));
    const std::string refused = "MIRAGEDOTS: Frame destinations and sources must be different: frame ";
    struct Case {
        const char* arguments;
        std::string standardError;  // empty: the run completes
    };
    const Case cases[] = {
        {"s/d0001.png s/d0002.png s/d0003.png s/d%04d.png",
         refused + "1 would be written to s/d0001.png, the source of frame 0\n"},
        {"--first 2 s/d%04d.png s/./d%04d.png",
         refused + "2 would be written to s/./d0002.png, the source of frame 2\n"},
        {"s/d0003.png s/d0001.png s/d000%d.png",
         refused + "1 would be written to s/d0001.png, the source of frame 1\n"},
        {"s/d0001.png s/d0002.png s/x%d.png", refused + "1 would be written to s/x1.png, the source of frame 1\n"},
        // Two sources that are one file, no destination among them.
        {"s/d0001.png s/d0003.png s/d0002.png s/x1.png o%d.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::set<std::string> names = Names("s");
        const auto run = Cli(c.arguments);
        if (c.standardError.empty()) {
            EXPECT_EQ(run.exitCode, 0) << run.standardError;
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, c.standardError);
        EXPECT_EQ(Names("s"), names);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(ReadWholeFile(Path(testing::NumberedName("s/d000", k, ".png"))), sources[static_cast<size_t>(k - 1)]);
        }
    }
}

// A Targa frame that ends early is made as its single run makes it, and
// the sequence says so, as the single run does, and goes on.
TEST_F(FrameSequenceCliTest, AFrameThatEndsEarlyIsWarnedOf)
{
    const auto level = [](int x, int line) { return uint8_t(x * 3 + line); };
    const Bytes whole = testing::GreyTarga(80, 12, level).Build();
    testing::WriteWholeFile(Path("t0.tga"), whole);
    testing::WriteWholeFile(Path("t1.tga"), Bytes(whole.begin(), whole.end() - 5 * 80));
    const std::string warning = "miragedots-cli: warning: t1.tga holds 7 of its 12 lines: the Targa file ends early, "
                                "and the lines missing repeat the last one read\n";
    for (const char* frames : {"s%d.tga", "s.gif"}) {
        SCOPED_TRACE(frames);
        const auto run = Cli(std::string("t0.tga t1.tga ") + frames);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.standardError, warning);
    }
    const auto single = Cli("--seed 876 t1.tga single.tga");
    EXPECT_EQ(single.exitCode, 0);
    EXPECT_EQ(single.standardError, warning);
    EXPECT_EQ(ReadWholeFile(Path("single.tga")), ReadWholeFile(Path("s1.tga")));
}

TEST_F(FrameSequenceCliTest, ASingleSourceAndAPlainDestinationAreOneRunAsEver)
{
    WriteBmpFrame("depth.bmp", 0);
    // A name ending in .gif is a BMP, and a percent sign is itself.
    for (const char* destination : {"plain.gif", "100%.bmp", "a%%b.bmp"}) {
        SCOPED_TRACE(destination);
        const auto run = Cli(std::string("depth.bmp ") + destination);
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        const auto picture = testing::DecodePicture(ReadWholeFile(Path(destination)));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 97);
    }
}

// Frames whose headers claim 8191 x 32767 pixels and whose data holds a few
// rows: the first is refused as a file cut short, whether its range is
// looked for first or not, within the memory of its data. Neither a GIF
// frame gathered whole from the header's size nor an interlaced picture
// decoded whole may take the memory; the run is held to a limit and its
// peak measured.
TEST_F(FrameSequenceCliTest, FramesClaimingMoreAreRefusedWithinTheMemoryOfTheirData)
{
    constexpr size_t kLimit = size_t(200) << 20;
    for (int k = 0; k < 2; ++k) {
        const std::string number = std::to_string(k);
        testing::WriteWholeFile(Path("rows" + number + ".png"),
                                testing::PngOfZeros(kMaxSourceWidth, kMaxSourceHeight, 8, 0, false, 100000));
        testing::WriteWholeFile(Path("passes" + number + ".png"),
                                testing::PngOfZeros(kMaxSourceWidth, kMaxSourceHeight, 16, 6, true, 1000));
        const std::string pfm = "Pf\n" + std::to_string(kMaxSourceWidth) + " " + std::to_string(kMaxSourceHeight) +
                                "\n-1.0\n" + std::string(4 * kMaxSourceWidth * 3, '\0');
        testing::WriteWholeFile(Path("floats" + number + ".pfm"), Bytes(pfm.begin(), pfm.end()));
    }
    const std::string cutShort = "Source File Error: Unable to read source image line\n";
    const std::string header = "Error Message: Error trying to read Source File header\n";
    const std::string stopped = "Error Message: The frame sequence stopped at frame 0 (" + Path("");
    struct Case {
        std::vector<std::string> arguments;  // the sources' names, then the destination's
        std::string standardError;
    };
    const Case cases[] = {
        {{"rows%d.png", "moving.gif"}, cutShort + stopped + "rows0.png)\n"},
        {{"passes%d.png", "moving.gif"}, cutShort + header + stopped + "passes0.png)\n"},
        {{"--depth-range", "auto", "passes%d.png", "moving.gif"}, cutShort + header + stopped + "passes0.png)\n"},
        {{"--depth-range", "auto", "rows%d.png", "frame%d.png"}, cutShort + header + stopped + "rows0.png)\n"},
        {{"floats%d.pfm", "moving.gif"}, cutShort + header + stopped + "floats0.pfm)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--quiet"};
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument.find('.') == std::string::npos ? argument : Path(argument));
        SCOPED_TRACE(c.arguments.back() + " of " + c.arguments[c.arguments.size() - 2]);
        const auto run = testing::RunProcessWithin(kLimit, MIRAGEDOTS_CLI, arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, c.standardError);
        EXPECT_LT(run.peakResidentBytes, static_cast<long long>(kLimit));
        EXPECT_FALSE(Exists("moving.gif"));
    }
}

}  // namespace
}  // namespace miragedots
