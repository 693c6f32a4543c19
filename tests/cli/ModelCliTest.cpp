// 3-D models from the command line: the options of their pictures, a
// teapot that reveals as itself, turntables, refusals and the depth map
// written beside the stereogram.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "cli/CliOptions.h"
#include "testkit/GifDecoding.h"
#include "testkit/ModelFixtures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots::cli {
namespace {

CliRequest Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }

TEST(ModelOptions, SetTheSceneOptions)
{
    const CliRequest request = Parse({"--size", "640x480", "--view=-30,15.5,90", "--perspective", "40",
                                      "--depth-out", "d.png", "m.stl", "out.png"});
    ASSERT_EQ(request.action, CliRequest::Action::Run) << request.usageError;
    EXPECT_EQ(request.scene.width, 640);
    EXPECT_EQ(request.scene.height, 480);
    EXPECT_EQ(request.scene.view.yaw, -30);
    EXPECT_EQ(request.scene.view.pitch, 15.5);
    EXPECT_EQ(request.scene.view.roll, 90);
    EXPECT_EQ(request.scene.view.fieldOfView, 40);
    EXPECT_EQ(request.depthOutPath, "d.png");
    EXPECT_TRUE(request.settings.sourceIsDepthImage);  // a model goes as a PFM source does
    EXPECT_EQ(request.settings.depthMapping, DepthMapping::MaximizeQuality);

    const CliRequest defaults = Parse({"m.obj", "out.png"});
    EXPECT_EQ(defaults.scene.width, 1024);
    EXPECT_EQ(defaults.scene.height, 768);
    EXPECT_EQ(defaults.scene.view.fieldOfView, 0);

    const CliRequest turning = Parse({"--turntable", "12", "m.stl", "spin.gif"});
    ASSERT_EQ(turning.action, CliRequest::Action::Run) << turning.usageError;
    EXPECT_TRUE(turning.frames.active);
    EXPECT_TRUE(turning.frames.turntable);
    EXPECT_EQ(turning.frames.gifPath, "spin.gif");
    EXPECT_EQ(turning.scene.turntableFrames, 12);
    EXPECT_EQ(Parse({"--turntable", "3", "--fps", "25", "m.stl", "f%02d.png"}).action, CliRequest::Action::UsageError);
    EXPECT_EQ(Parse({"--turntable", "3", "--fps", "25", "m.stl", "s.gif"}).action, CliRequest::Action::Run);
}

TEST(ModelOptions, BadValuesAreUsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "0x10"}, {"--size", "8192x10"}, {"--size", "10x32768"}, {"--size", "640"}, {"--size", "axb"},
        {"--size", "64x48x2"}, {"--view", "30"}, {"--view", "a,b"}, {"--view", "1,2,3,4"}, {"--view", "400,0"},
        {"--view", "nan,0"}, {"--view", "1,,2"}, {"--perspective", "0"}, {"--perspective", "151"},
        {"--perspective", "wide"}, {"--turntable", "0"}, {"--turntable", "x"}, {"--depth-out", "d.bmp"},
        {"--depth-out", ""},
    };
    for (std::vector<std::string> arguments : cases) {
        SCOPED_TRACE(arguments[0] + " " + arguments[1]);
        arguments.push_back("m.stl");
        arguments.push_back("out.png");
        EXPECT_EQ(Parse(arguments).action, CliRequest::Action::UsageError);
    }
    EXPECT_EQ(Parse({"--turntable", "5", "m.stl", "out.png"}).action, CliRequest::Action::UsageError);
    EXPECT_EQ(Parse({"--turntable", "5", "a.stl", "b.stl", "out.gif"}).action, CliRequest::Action::UsageError);
    EXPECT_EQ(Parse({"--depth-out", "d.png", "a.png", "b.png", "out.gif"}).action, CliRequest::Action::UsageError);
}

class ModelCli : public ::testing::Test {
protected:
    void Put(const std::string& name, const testkit::Bytes& bytes) { testing::WriteWholeFile(dir_.Path(name), bytes); }
    void PutText(const std::string& name, const std::string& text) { Put(name, testkit::Bytes(text.begin(), text.end())); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir_.Path(name)); }
    testing::Bytes Read(const std::string& name) const { return testing::ReadWholeFile(dir_.Path(name)); }
    testing::ProcessResult Cli(const std::string& arguments) const { return testing::RunCliIn(dir_.path(), arguments); }

    testing::TemporaryDirectory dir_;
};

// The acceptance: a teapot made by the test kit becomes a stereogram that
// reveals as the depth map the run used, wherever a separation can be
// told (away from the sides and depth edges).
TEST_F(ModelCli, TeapotRevealsAsItsDepthMap)
{
    Put("teapot.stl", testkit::BinaryStlOf(testkit::MakeTeapot(4)));
    const auto made = Cli("--size 320x240 --view 30,20 --depth-out depth.png teapot.stl teapot.png");
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
    const testing::DecodedPng stereogram = testing::DecodePng(Read("teapot.png"));
    EXPECT_EQ(stereogram.width, 320);
    EXPECT_EQ(stereogram.height, 240);
    const testing::DecodedGrey16 depth = testing::DecodeGrey16Png(Read("depth.png"));
    ASSERT_EQ(depth.width, 320);
    // Near bright: the nearest surface is white, the background black.
    EXPECT_EQ(depth.At(0, 0), 0);
    EXPECT_EQ(*std::max_element(depth.samples.begin(), depth.samples.end()), 65535);

    const auto revealed = Cli("--reveal teapot.png revealed.png --verify depth.png");
    EXPECT_EQ(revealed.exitCode, 0) << revealed.standardOutput << revealed.standardError;
}

// An L-shaped face of six corners facing the camera, from the end of its
// bottom arm, the one corner whose fan lays a triangle across the notch:
// the arms are the nearest surface and the notch keeps the far plane. A
// small triangle beside it, further back, gives the model its depth (the
// farthest surface seen is the far end: a flat model would be all far).
TEST_F(ModelCli, ConcaveFaceLeavesItsNotchEmpty)
{
    PutText("ell.obj",
            "v 4 1 0\nv 1 1 0\nv 1 3 0\nv 0 3 0\nv 0 0 0\nv 4 0 0\n"
            "v 4.5 0 -1\nv 5 0 -1\nv 5 0.5 -1\n"
            "f 1 2 3 4 5 6\nf 7 8 9\n");
    const auto made = Cli("--size 80x60 --depth-out depth.png ell.obj ell.png");
    ASSERT_EQ(made.exitCode, 0) << made.standardError;
    const testing::DecodedGrey16 depth = testing::DecodeGrey16Png(Read("depth.png"));
    ASSERT_EQ(depth.width, 80);
    ASSERT_EQ(depth.height, 60);
    // The 5 x 3 box fitted within a margin of 3 pixels: 14.8 pixels a
    // unit, centred, +y up.
    const double scale = std::min((80 - 6) / 5.0, (60 - 6) / 3.0);
    const auto at = [&](double x, double y) {
        return depth.At(int(std::floor(40 + (x - 2.5) * scale)), int(std::floor(30 - (y - 1.5) * scale)));
    };
    int nearArm = 0, farNotch = 0, armSamples = 0, notchSamples = 0;
    for (double x = 0.2; x < 4; x += 0.1)
        for (double y = 0.2; y < 3; y += 0.1) {
            const bool arm = (x < 0.8 && y < 2.8) || (y < 0.8 && x < 3.8);
            const bool notch = x > 1.2 && y > 1.2 && x < 3.8 && y < 2.8;
            if (arm) ++armSamples, nearArm += at(x, y) == 65535;
            if (notch) ++notchSamples, farNotch += at(x, y) == 0;
        }
    EXPECT_EQ(nearArm, armSamples);
    EXPECT_EQ(farNotch, notchSamples);
}

// Refused models leave no destination, and say why in the order the
// window's boxes would.
TEST_F(ModelCli, RefusedModelsLeaveNoDestination)
{
    PutText("flat.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\n");
    const testkit::Bytes stl = testkit::BinaryStlOf(testkit::MakeBox(1, 1, 1));
    Put("cut.stl", testkit::Bytes(stl.begin(), stl.end() - 20));
    struct Case {
        const char* arguments;
        const char* destination;
        const char* firstLine;
    };
    const Case cases[] = {
        {"flat.obj out.png", "out.png", "Source File Error: The source 3-D model holds no triangles\n"},
        {"cut.stl out.png", "out.png",
         "Source File Error: Unable to read source 3-D model: the file is damaged, cut short or not a model\n"},
        {"--turntable 4 cut.stl spin.gif", "spin.gif",
         "Source File Error: Unable to read source 3-D model: the file is damaged, cut short or not a model\n"},
        {"missing.stl out.png", "out.png", "Source File Error: Unable to open source file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, std::string(c.firstLine) + "Error Message: Error trying to read Source File header\n");
        EXPECT_FALSE(Exists(c.destination));
    }
}

// A turntable plays its frames in a GIF: N frames of the picture's size,
// each different; numbered frames go to their names; a source that is not
// a model cannot turn.
TEST_F(ModelCli, TurntableMakesItsFrames)
{
    Put("box.stl", testkit::BinaryStlOf(testkit::MakeBox(3, 1, 1)));
    const auto gif = Cli("--turntable 6 --size 96x64 box.stl spin.gif");
    ASSERT_EQ(gif.exitCode, 0) << gif.standardError;
    const testing::DecodedGif decoded = testing::DecodeGif(Read("spin.gif"));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 96);
    EXPECT_EQ(decoded.height, 64);
    ASSERT_EQ(decoded.frames.size(), 6u);
    EXPECT_NE(decoded.frames[0].indices, decoded.frames[1].indices);

    const auto frames = Cli("--turntable 3 --size 64x48 box.stl f%02d.png");
    ASSERT_EQ(frames.exitCode, 0) << frames.standardError;
    EXPECT_TRUE(Exists("f00.png") && Exists("f01.png") && Exists("f02.png"));
    EXPECT_FALSE(Exists("f03.png"));

    Put("plain.pgm", testkit::Bytes{'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 7});
    const auto notModel = Cli("--turntable 3 plain.pgm t.gif");
    EXPECT_EQ(notModel.exitCode, 1);
    EXPECT_EQ(notModel.standardError, "MIRAGEDOTS: --turntable needs a 3-D model as its SOURCE\n");
}

// What a model does not use is said, and what the depth map may not
// overwrite is refused.
TEST_F(ModelCli, WarningsAndDepthOutRefusals)
{
    Put("box.stl", testkit::BinaryStlOf(testkit::MakeBox(3, 1, 1)));
    Put("plain.pgm", testkit::Bytes{'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 7});
    const auto near = Cli("--size 64x48 --near dark box.stl a.png");
    EXPECT_EQ(near.exitCode, 0);
    EXPECT_EQ(near.standardError, "miragedots-cli: warning: --near has no effect on a 3-D model: its nearest surface is near\n");
    const auto view = Cli("--view 10,10 plain.pgm b.png");
    EXPECT_EQ(view.exitCode, 0);
    EXPECT_EQ(view.standardError, "miragedots-cli: warning: --view has no effect without a 3-D model SOURCE\n");

    const auto same = Cli("--size 64x48 --depth-out c.png box.stl c.png");
    EXPECT_EQ(same.exitCode, 1);
    EXPECT_EQ(same.standardError, "MIRAGEDOTS: The depth map file (--depth-out) must differ from the run's other files\n");
    EXPECT_FALSE(Exists("c.png"));
    // Any source: a PGM's depth map.
    const auto pgm = Cli("--depth-out d.png plain.pgm e.png");
    EXPECT_EQ(pgm.exitCode, 0) << pgm.standardError;
    EXPECT_EQ(testing::DecodeGrey16Png(Read("d.png")).samples, std::vector<uint16_t>{7 * 257});
}

}  // namespace
}  // namespace miragedots::cli
