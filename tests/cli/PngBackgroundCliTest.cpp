#include <gtest/gtest.h>

#include <sys/stat.h>

#include "job/GenerateRequest.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/WideFixtures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

// A PNG background makes a PNG stereogram from the command line; with a BMP
// or Targa destination the run is refused before anything is written.
TEST(PngBackgroundCliTest, APngBackgroundGoesWithPngStereogramsOnly)
{
    testing::TemporaryDirectory dir;
    examples::DepthMapCanvas canvas(90, 50);
    canvas.FillRect(20, 10, 70, 40, 12);
    ASSERT_TRUE(canvas.Save(dir.Path("depth.bmp")));
    // 16-bit grey with alpha: any kind of PNG will do.
    const auto tile = testing::MakePng(30, 20, 16, 4, [](int x, int y, int s) { return s == 0 ? (x * 8 + y) * 257 : 0; });
    testing::WriteWholeFile(dir.Path("tile.png"), tile.Build());

    const auto made = testing::RunProcess(
        MIRAGEDOTS_CLI, {"--style", "dual", "--background", dir.Path("tile.png"), dir.Path("depth.bmp"), dir.Path("d.png")});
    EXPECT_EQ(made.exitCode, 0) << made.standardError;
    const testing::DecodedPng picture = testing::DecodePng(testing::ReadWholeFile(dir.Path("d.png")));
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, 90);
    EXPECT_EQ(picture.height, 50);
    // The top left shows the background's top left pixel, grey 0.
    EXPECT_EQ(picture.Pixel(0, 0)[0], 0);
    EXPECT_EQ(picture.Pixel(1, 0)[1], 8);

    for (const char* name : {"d.bmp", "d.tga"}) {
        const auto refused = testing::RunProcess(
            MIRAGEDOTS_CLI, {"--style=dual", "--background", dir.Path("tile.png"), dir.Path("depth.bmp"), dir.Path(name)});
        EXPECT_EQ(refused.exitCode, 1) << name;
        EXPECT_EQ(refused.standardError, std::string("MIRAGEDOTS: ") + kDestinationLikeBackground + "\n") << name;
        struct stat info {};
        EXPECT_NE(::stat(dir.Path(name).c_str(), &info), 0) << name << " should not exist";
    }
}

}  // namespace
}  // namespace miragedots
