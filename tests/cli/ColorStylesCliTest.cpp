/*
 * Runs the command line program in the custom and random colour styles and checks the eight-bit
 * BMP it writes, or the messages when the colour file is missing. Each test makes its own folder,
 * fills it through WriteDepthMap() and runs the program inside it, so the arguments hold bare file
 * names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testkit/DepthMapCanvas.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;

void WriteDepthMap(const testing::TemporaryDirectory& directory)
{
    examples::DepthMapCanvas canvas(90, 30);
    canvas.FillRect(20, 5, 70, 25, 12);
    // A fatal failure here leaves only this helper; the calling test goes on without depth.bmp.
    ASSERT_TRUE(canvas.Save(directory.Path("depth.bmp")));
}

TEST(ColorStylesCli, MakesEightBitStereogramsInBothColourStyles)
{
    testing::TemporaryDirectory directory;
    WriteDepthMap(directory);
    // Lines end in CR LF and the last has no line end, so the reader must accept both.
    const std::string rainbow = "RED 100 0 0 100\r\nGREEN 0 0 0 100\r\nBLUE 0 100 0 100\r\nBLACK 50 50 50";
    testing::WriteWholeFile(directory.Path("rainbow.mdc"), Bytes(rainbow.begin(), rainbow.end()));

    for (const char* options : {"--style custom --color-file rainbow.mdc", "--style random",
                                "--style random --favour LtBlue"}) {
        SCOPED_TRACE(options);
        const testing::ProcessResult run = testing::RunCliIn(directory.path(), std::string(options) + " depth.bmp out.bmp");
        ASSERT_EQ(run.exitCode, 0) << run.standardError;
        EXPECT_EQ(run.standardError, "");
        const Bytes out = testing::ReadWholeFile(directory.Path("out.bmp"));
        // Headers of 54 bytes and 256 palette entries of 4 make 1078; rows of 90 bytes are padded
        // to 92.
        ASSERT_EQ(out.size(), 1078u + 92u * 30u);
        EXPECT_EQ(out[28], 8);  // biBitCount
    }
}

TEST(ColorStylesCli, AMissingColourFileFailsWithBothMessages)
{
    testing::TemporaryDirectory directory;
    WriteDepthMap(directory);
    const testing::ProcessResult run = testing::RunCliIn(directory.path(), "--style custom --color-file absent.mdc depth.bmp out.bmp");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              "Color File Error: Unable to open color file\n  absent.mdc: No such file or directory\n"
              "Error Message: Error trying to set up color arrays\n");
    EXPECT_FALSE(std::filesystem::exists(directory.Path("out.bmp")));
}

}  // namespace
}  // namespace miragedots
