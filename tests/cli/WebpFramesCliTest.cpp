#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "cli/CliOptions.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/WebpEncoding.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/NumberedNames.h"
#include "testkit/GifDecoding.h"
#include "testkit/WideFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WebpDecoding.h"

// Animated WebP, shimmering frames of one depth map, slices of a sequence
// made apart (on many machines) and joined afterwards: each file as the
// whole run on one machine makes it.

namespace miragedots {
namespace {

using testing::Bytes;
using testing::ReadWholeFile;

class WebpFramesCliTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir_.Path(name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
    testing::ProcessResult Cli(const std::string& arguments) const { return testing::RunCliIn(dir_.path(), arguments); }
    Bytes Read(const std::string& name) const { return ReadWholeFile(Path(name)); }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) names.insert(entry.path().filename());
        return names;
    }
    // A 16-bit grey PNG depth map: a ramp from `low` to `high` with a disc
    // that moves with `frame`.
    void WritePngFrame(const std::string& name, int frame, int low, int high, int width = 67, int height = 23) const
    {
        const auto value = [=](int x, int y, int) {
            const int dx = x - 12 - 7 * frame;
            const int dy = y - 11;
            return dx * dx + dy * dy < 60 ? high : low + (high - low) * x / (width - 1);
        };
        testing::WriteWholeFile(Path(name), testing::MakePng(width, height, 16, 0, value).Build());
    }
    // A photo-like background: smooth colours in every channel, far more
    // than a GIF's 256.
    void WritePhoto() const
    {
        testing::WriteWholeFile(Path("photo.bmp"), testing::TrueColorBmp(53, 29, [](int x, int y) {
                                    return Rgb{uint8_t(x * 4 + y), uint8_t(128 + (x * y) % 97), uint8_t(255 - y * 7)};
                                }));
    }

    testing::TemporaryDirectory dir_;
};

// Each decoded WebP frame against the numbered PNG frame of the same run.
void ExpectFramesOf(const testing::DecodedWebp& webp, const std::vector<Bytes>& pngs)
{
    ASSERT_TRUE(webp.ok);
    EXPECT_TRUE(webp.lossless);
    EXPECT_TRUE(webp.opaque);
    ASSERT_EQ(webp.frames.size(), pngs.size());
    for (size_t k = 0; k < pngs.size(); ++k) {
        const testing::DecodedPng png = testing::DecodePng(pngs[k]);
        ASSERT_TRUE(png.ok);
        ASSERT_EQ(webp.width, png.width);
        ASSERT_EQ(webp.height, png.height);
        EXPECT_EQ(webp.frames[k].rgb, png.rgb) << "frame " << k;
    }
}

TEST_F(WebpFramesCliTest, AnimatedWebpHoldsTheNumberedPngFramesAtTheirTimes)
{
    WritePhoto();
    for (int k = 0; k < 4; ++k) WritePngFrame(testing::NumberedName("d", k, ".png"), k, 0, 60000);
    struct Case {
        const char* options;
        std::vector<int> ends;  // milliseconds
    };
    const Case cases[] = {
        // True colour: more colours than a GIF holds.
        {"--style dual --background photo.bmp --fps 30", {33, 67, 100, 133}},
        {"--style random --oversample 3 --fps 7", {143, 286, 429, 571}},
        {"--style bw", {100, 200, 300, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const auto run = Cli(std::string(c.options) + " d%d.png moving.WebP");
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(run.standardError, "");
        std::string numbered(c.options);
        numbered = numbered.substr(0, numbered.find(" --fps"));
        ASSERT_EQ(Cli(numbered + " d%d.png p%d.png").exitCode, 0);
        std::vector<Bytes> pngs;
        for (int k = 0; k < 4; ++k) pngs.push_back(Read(testing::NumberedName("p", k, ".png")));
        const testing::DecodedWebp webp = testing::DecodeWebp(Read("moving.WebP"));
        ExpectFramesOf(webp, pngs);
        EXPECT_EQ(webp.loopCount, 0);
        for (size_t k = 0; k < webp.frames.size(); ++k) EXPECT_EQ(webp.frames[k].endMilliseconds, c.ends[k]) << k;
    }
}

// Frame k of a shimmer is the single run of the depth map with seed + k,
// counted modulo 65536, whatever the destination.
TEST_F(WebpFramesCliTest, ShimmerFrameKIsTheSingleRunWithSeedPlusK)
{
    examples::DepthMapCanvas canvas(71, 29);
    canvas.FillRect(20, 5, 50, 24, 12);
    ASSERT_TRUE(canvas.Save(Path("depth.bmp")));
    ASSERT_EQ(Cli("--seed 65534 --shimmer 3 depth.bmp s%d.bmp").exitCode, 0);
    ASSERT_EQ(Cli("--seed 65534 --shimmer 3 --style random depth.bmp s.webp").exitCode, 0);
    EXPECT_FALSE(Exists("s3.bmp"));
    std::vector<Bytes> pngs;
    for (const int k : {0, 1, 2}) {
        const std::string seed = std::to_string((65534 + k) % 65536);
        ASSERT_EQ(Cli("--seed " + seed + " depth.bmp one.bmp").exitCode, 0);
        EXPECT_EQ(Read(testing::NumberedName("s", k, ".bmp")), Read("one.bmp")) << k;
        ASSERT_EQ(Cli("--seed " + seed + " --style random depth.bmp one" + std::to_string(k) + ".png").exitCode, 0);
        pngs.push_back(Read(testing::NumberedName("one", k, ".png")));
    }
    EXPECT_NE(Read("s0.bmp"), Read("s1.bmp"));
    ExpectFramesOf(testing::DecodeWebp(Read("s.webp")), pngs);
}

// A slice's files are the whole run's, byte for byte, with the automatic
// range of the whole sequence even where the slice's own frames span less;
// no other frame is written.
TEST_F(WebpFramesCliTest, ASliceMakesTheWholeRunsFiles)
{
    // Frames 0 and 1 span 0..60000, frames 2 to 4 only 1000..3000.
    for (int k = 0; k < 5; ++k) WritePngFrame(testing::NumberedName("d", k, ".png"), k, k < 2 ? 0 : 1000, k < 2 ? 60000 : 3000);
    ASSERT_EQ(Cli("--depth-range auto --style random d%d.png w%d.png").exitCode, 0);
    std::filesystem::create_directory(Path("slice"));
    const auto sliced = Cli("--depth-range auto --style random --frames 2-3 d%d.png slice/w%d.png");
    ASSERT_EQ(sliced.exitCode, 0) << sliced.standardError;
    EXPECT_EQ((std::set<std::string>{"w2.png", "w3.png"}),
              std::set<std::string>(
                  [&] {
                      std::set<std::string> names;
                      for (const auto& e : std::filesystem::directory_iterator(Path("slice"))) names.insert(e.path().filename());
                      return names;
                  }()));
    for (const int k : {2, 3}) {
        const std::string name = testing::NumberedName("w", k, ".png");
        EXPECT_EQ(Read("slice/" + name), Read(name)) << k;
    }
    // The slice's frames alone, as a sequence of their own, span less and
    // make other pictures: the range came from every frame.
    ASSERT_EQ(Cli("--depth-range auto --style random --seed 877 d2.png d3.png own%d.png").exitCode, 0);
    EXPECT_NE(Read("own0.png"), Read("w2.png"));
    // "A-" goes to the end; a given range needs no first pass and gives the
    // same as a whole run with it.
    ASSERT_EQ(Cli("--depth-range 0:60000 --frames 3- d%d.png g%d.png").exitCode, 0);
    ASSERT_EQ(Cli("--depth-range 0:60000 d%d.png whole%d.png").exitCode, 0);
    EXPECT_FALSE(Exists("g2.png"));
    for (const int k : {3, 4})
        EXPECT_EQ(Read(testing::NumberedName("g", k, ".png")), Read(testing::NumberedName("whole", k, ".png"))) << k;
    // A slice past the last frame makes nothing and says where the
    // sequence ends.
    const auto beyond = Cli("--frames 5-9 d%d.png late%d.png");
    EXPECT_EQ(beyond.exitCode, 1);
    EXPECT_EQ(beyond.standardError,
              "MIRAGEDOTS: The frames asked for begin after the sequence's last frame, counted from 0: 4\n");
    EXPECT_FALSE(Exists("late5.png"));
}

// Twelve frames in four slices made at once by GNU parallel, then joined,
// give the files of one run: the numbered frames and the animation.
TEST_F(WebpFramesCliTest, FourSlicesThroughGnuParallelAreOneRun)
{
    if (!std::filesystem::exists("/usr/bin/parallel"))
        GTEST_SKIP() << "GNU parallel is not installed (scripts/lib.sh installs it): the split run is not tried";
    for (int k = 0; k < 12; ++k) WritePngFrame(testing::NumberedName("d", k, ".png"), k % 6, 100 * k, 30000 + 100 * k, 41, 13);
    ASSERT_EQ(Cli("--depth-range auto --fps 24 d%d.png whole.webp").exitCode, 0);
    ASSERT_EQ(Cli("--depth-range auto d%d.png one%02d.png").exitCode, 0);
    const auto split = testing::RunProcess(
        "/usr/bin/parallel", {"--will-cite", "--halt", "now,fail=1", "-j", "4", MIRAGEDOTS_CLI, "--quiet",
                              "--depth-range", "auto", "--frames", "{}", "d%d.png", "part%02d.png", ":::", "0-2",
                              "3-5", "6-8", "9-"},
        dir_.path());
    ASSERT_EQ(split.exitCode, 0) << split.standardError;
    for (int k = 0; k < 12; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.png", k);
        EXPECT_EQ(Read(std::string("part") + name), Read(std::string("one") + name)) << k;
    }
    const auto joined = Cli("--join --fps 24 part%02d.png joined.webp");
    ASSERT_EQ(joined.exitCode, 0) << joined.standardError;
    EXPECT_EQ(Read("joined.webp"), Read("whole.webp"));
}

// Joined frames come back as they were, at the rate asked for, in a WebP
// or a GIF, from the first number asked for.
TEST_F(WebpFramesCliTest, JoinRoundTrips)
{
    WritePhoto();
    for (int k = 0; k < 3; ++k) WritePngFrame(testing::NumberedName("d", k, ".png"), k, 0, 50000);
    ASSERT_EQ(Cli("--style dual --background photo.bmp d%d.png c%03d.png").exitCode, 0);
    ASSERT_EQ(Cli("--style random --first 1 d%d.png r%d.png").exitCode, 0);
    std::vector<Bytes> colour;
    for (int k = 0; k < 3; ++k) colour.push_back(Read(testing::NumberedName("c00", k, ".png")));

    ASSERT_EQ(Cli("--join --fps 25 c%03d.png c.webp").exitCode, 0);
    const testing::DecodedWebp webp = testing::DecodeWebp(Read("c.webp"));
    ExpectFramesOf(webp, colour);
    EXPECT_EQ(webp.frames.back().endMilliseconds, 120);

    // A GIF of frames of few colours: each pixel's colour kept.
    ASSERT_EQ(Cli("--join --first 1 --fps 20 r%d.png r.gif").exitCode, 0);
    const testing::DecodedGif gif = testing::DecodeGif(Read("r.gif"));
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.loopCount, 0);
    ASSERT_EQ(gif.frames.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const testing::DecodedGifFrame& frame = gif.frames[static_cast<size_t>(k)];
        const testing::DecodedPng png = testing::DecodePng(Read(testing::NumberedName("r", k + 1, ".png")));
        EXPECT_EQ(frame.delay, 5);
        const std::vector<Rgb>& palette = frame.localPalette.empty() ? gif.globalPalette : frame.localPalette;
        int differing = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const uint8_t* p = png.Pixel(x, y);
                differing += palette.at(frame.Index(x, y)) != Rgb{p[0], p[1], p[2]};
            }
        EXPECT_EQ(differing, 0) << k;
    }
    // True-colour frames do not fit a GIF: refused, nothing left.
    const auto tooMany = Cli("--join c%03d.png c.gif");
    EXPECT_EQ(tooMany.exitCode, 1);
    EXPECT_EQ(tooMany.standardError, "Destination File Error: Too many colors for a GIF: write numbered PNG frames "
                                      "instead\nError Message: Error trying to write to Destination File\n"
                                      "Error Message: The join stopped at frame 0 (c000.png)\n");
    EXPECT_FALSE(Exists("c.gif"));
}

// A join or an animation that cannot be made leaves no file, and a file
// already under the name keeps its bytes.
TEST_F(WebpFramesCliTest, FailedJoinsAndAnimationsLeaveNothing)
{
    for (int k = 0; k < 3; ++k) WritePngFrame(testing::NumberedName("d", k, ".png"), k, 0, 50000);
    ASSERT_EQ(Cli("d%d.png f%d.png").exitCode, 0);
    testing::WriteWholeFile(Path("old.webp"), Bytes{'o', 'l', 'd'});
    const auto before = Names();

    const auto missing = Cli("--join --first 7 f%d.png new.webp");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.standardError, "Source File Error: Unable to open source file\n"
                                     "Error Message: No frames to join: the first frame is missing: f7.png\n");

    // A frame of another size, or one cut short, stops the join there.
    WritePngFrame("f1.png", 1, 0, 50000, 66, 23);
    const auto sized = Cli("--join f%d.png old.webp");
    EXPECT_EQ(sized.exitCode, 1);
    EXPECT_EQ(sized.standardError, "Source File Error: Every frame to join must be the size of the first frame\n"
                                   "Error Message: The join stopped at frame 1 (f1.png)\n");
    Bytes cut = Read("f0.png");
    cut.resize(cut.size() / 2);
    testing::WriteWholeFile(Path("f1.png"), cut);
    const auto damaged = Cli("--join f%d.png old.webp");
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.standardError.find("Error Message: The join stopped at frame 1 (f1.png)\n"), std::string::npos)
        << damaged.standardError;

    // A sequence whose frame 2 cannot be read leaves no WebP.
    testing::WriteWholeFile(Path("d2.png"), cut);
    const auto frame = Cli("d%d.png old.webp");
    EXPECT_EQ(frame.exitCode, 1);
    EXPECT_NE(frame.standardError.find("The frame sequence stopped at frame 2 (d2.png)"), std::string::npos)
        << frame.standardError;

    // A folder where no file may be made.
    std::filesystem::create_directory(Path("locked"));
    ::chmod(Path("locked").c_str(), 0555);
    if (::access(Path("locked").c_str(), W_OK) == 0) {
        ::chmod(Path("locked").c_str(), 0755);
    } else {
        const auto unwritable = Cli("--join f%d.png locked/new.webp");
        EXPECT_EQ(unwritable.exitCode, 1);
        EXPECT_EQ(unwritable.standardError, "Destination File Error: Unable to open destination file\n"
                                            "Error Message: Error trying to open Destination File\n");
        ::chmod(Path("locked").c_str(), 0755);
    }
    std::filesystem::remove(Path("locked"));
    EXPECT_EQ(Read("old.webp"), (Bytes{'o', 'l', 'd'}));
    std::set<std::string> after = Names();
    EXPECT_EQ(after, before);
}

// A source whose header claims the largest picture WebP holds but whose
// data ends after a few rows is refused as cut short, within the memory of
// its data: the picture's room is taken as the rows come.
TEST_F(WebpFramesCliTest, SourcesClaimingMoreAreRefusedWithinTheMemoryOfTheirData)
{
    constexpr size_t kLimit = size_t(200) << 20;
    for (int k = 0; k < 2; ++k)
        testing::WriteWholeFile(Path(testing::NumberedName("rows", k, ".png")),
                                testing::PngOfZeros(kMaxSourceWidth, kMaxWebpSide, 8, 0, false, 100000));
    for (const char* destination : {"still.webp", "moving.webp"}) {
        SCOPED_TRACE(destination);
        const std::string source = std::string(destination) == "still.webp" ? "rows0.png" : "rows%d.png";
        const auto run = testing::RunProcessWithin(kLimit, MIRAGEDOTS_CLI, {"--quiet", Path(source), Path(destination)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError.rfind("Source File Error: Unable to read source image line\n", 0), 0u)
            << run.standardError;
        EXPECT_LT(run.peakResidentBytes, static_cast<long long>(kLimit));
        EXPECT_FALSE(Exists(destination));
    }
}

// --frames counts positions from the sequence's first frame, whatever
// number --first gives it: the seeds and files are the whole run's.
TEST_F(WebpFramesCliTest, ASliceCountsFromTheFirstFrameWhateverItsNumber)
{
    for (int k = 10; k < 14; ++k) WritePngFrame(testing::NumberedName("d", k, ".png"), k - 10, 0, 40000);
    ASSERT_EQ(Cli("--first 10 d%d.png w%d.png").exitCode, 0);
    ASSERT_EQ(Cli("--first 10 --frames 1-2 d%d.png s%d.png").exitCode, 0);
    EXPECT_FALSE(Exists("s10.png"));
    EXPECT_FALSE(Exists("s13.png"));
    for (const int n : {11, 12}) EXPECT_EQ(Read(testing::NumberedName("s", n, ".png")), Read(testing::NumberedName("w", n, ".png")));
}

// The command line's refusals of the new options, each with its reason.
TEST(WebpFramesOptionsTest, MisusedOptionsAreRefused)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* error;  // the start of the usage error
    };
    const Case cases[] = {
        {{"--frames", "0-9", "d%d.png", "out.gif"}, "--frames makes numbered frames only"},
        {{"--frames", "0-9", "d%d.png", "out.WEBP"}, "--frames makes numbered frames only"},
        {{"--frames", "0-9", "d.png", "out.png"}, "--frames needs a sequence of frames"},
        {{"--frames", "9-3", "d%d.png", "o%d.png"}, "--frames must be A-B"},
        {{"--frames", "-3", "d%d.png", "o%d.png"}, "--frames must be A-B"},
        {{"--frames", "3", "d%d.png", "o%d.png"}, "--frames must be A-B"},
        {{"--frames", "1-x", "d%d.png", "o%d.png"}, "--frames must be A-B"},
        {{"--shimmer", "0", "d.png", "o%d.png"}, "--shimmer must be a whole number from 1"},
        {{"--shimmer", "4", "d%d.png", "o%d.png"}, "--shimmer needs one SOURCE"},
        {{"--shimmer", "4", "a.png", "b.png", "o%d.png"}, "--shimmer needs one SOURCE"},
        {{"--shimmer", "4", "--same-dots", "a.png", "o.gif"}, "--shimmer makes frame k from seed + k"},
        {{"--shimmer", "4", "a.png", "o.png"}, "'o.png' must hold a frame number"},
        {{"--join", "f.png", "o.webp"}, "--join needs FRAMES holding a frame number"},
        {{"--join", "f%d.png", "o.png"}, "--join makes one animation"},
        {{"--join", "--style", "random", "f%d.png", "o.webp"}, "--join takes only --first and --fps"},
        {{"--join", "--frames", "0-3", "f%d.png", "o.webp"}, "--join takes frames already made"},
        {{"--fps", "20", "d.png", "o.webp"}, "--fps needs several frames and a DESTINATION ending in .gif or .webp"},
    };
    for (const Case& c : cases) {
        const cli::CliRequest request = cli::ParseCommandLine(c.arguments);
        ASSERT_EQ(request.action, cli::CliRequest::Action::UsageError) << c.arguments[0] << " " << c.arguments[1];
        EXPECT_EQ(request.usageError.rfind(c.error, 0), 0u) << request.usageError;
    }
    // What the accepted ones ask for.
    const cli::CliRequest slice = cli::ParseCommandLine({"--frames", "100-", "d%04d.png", "o%04d.png"});
    ASSERT_EQ(slice.action, cli::CliRequest::Action::Run) << slice.usageError;
    EXPECT_EQ(slice.frames.sliceFirst, 100);
    EXPECT_FALSE(slice.frames.sliceLast);
    const cli::CliRequest shimmer = cli::ParseCommandLine({"--shimmer", "3", "d.png", "o.webp"});
    ASSERT_EQ(shimmer.action, cli::CliRequest::Action::Run) << shimmer.usageError;
    EXPECT_EQ(shimmer.frames.sources, (std::vector<std::string>{"d.png", "d.png", "d.png"}));
    EXPECT_EQ(shimmer.frames.webpPath, "o.webp");
    const cli::CliRequest join = cli::ParseCommandLine({"--join", "--fps", "30", "--quiet", "f%04d.png", "m.gif"});
    ASSERT_EQ(join.action, cli::CliRequest::Action::Run) << join.usageError;
    EXPECT_TRUE(join.join.active);
    EXPECT_EQ(join.join.destination, "m.gif");
    EXPECT_EQ(join.frames.framesPerSecond, 30);
}

}  // namespace
}  // namespace miragedots
