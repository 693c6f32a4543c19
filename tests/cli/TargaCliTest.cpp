#include <gtest/gtest.h>

#include <string>

#include "testkit/TargaFixtures.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;

const auto kRamp = [](int x, int line) { return uint8_t((x * 2 + line) % 256); };

TEST(TargaCliTest, MakesATargaStereogramFromATargaSourceWhateverTheLetterCase)
{
    testing::TemporaryDirectory directory;
    testing::WriteWholeFile(directory.Path("Depth.TGA"),
                            testing::GreyTarga(90, 7, kRamp, testing::kTopDown).Build());
    const testing::ProcessResult run = testing::RunCliIn(directory.path(), "Depth.TGA Stereo.Tga");
    ASSERT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    const Bytes stereogram = testing::ReadWholeFile(directory.Path("Stereo.Tga"));
    const testing::WrittenTarga parts = testing::SplitWrittenTarga(stereogram);
    EXPECT_EQ(parts.header, (Bytes{21, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 90, 0, 7, 0, 8, 0x20}));
    EXPECT_EQ(parts.lines.size(), 7u);
    EXPECT_TRUE(parts.trailing.empty());
}

TEST(TargaCliTest, ATargaSourceDefaultsToMaximizeQualityOrWhenConvergingMaximizeDepth)
{
    testing::TemporaryDirectory directory;
    testing::WriteWholeFile(directory.Path("depth.tga"), testing::GreyTarga(120, 3, kRamp).Build());
    const auto stereogram = [&](const std::string& options) {
        const testing::ProcessResult run = testing::RunCliIn(directory.path(), options + " depth.tga out.tga");
        EXPECT_EQ(run.exitCode, 0) << options << ": " << run.standardError;
        return testing::ReadWholeFile(directory.Path("out.tga"));
    };
    const Bytes quality = stereogram("--mapping quality");
    EXPECT_EQ(stereogram(""), quality);
    EXPECT_NE(stereogram("--mapping levels"), quality);
    EXPECT_EQ(stereogram("--converging"), stereogram("--converging --mapping depth"));
}

TEST(TargaCliTest, ATargaSourceNeedsATargaDestination)
{
    testing::TemporaryDirectory directory;
    testing::WriteWholeFile(directory.Path("depth.tga"), testing::GreyTarga(20, 2, kRamp).Build());
    const testing::ProcessResult run = testing::RunCliIn(directory.path(), "depth.tga out.bmp");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, "MIRAGEDOTS: Destination file must be same type as Source.\n");
}

TEST(TargaCliTest, ReportsARefusedTargaSourceAndItsRunsMessage)
{
    testing::TemporaryDirectory directory;
    testing::TargaFixture rle = testing::GreyTarga(20, 2, kRamp);
    rle.imageType = 10;
    testing::WriteWholeFile(directory.Path("depth.tga"), rle.Build());
    const testing::ProcessResult run = testing::RunCliIn(directory.path(), "depth.tga out.tga");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              "Source File Error: Targa Source file must be Type 1, 2 or 3\n"
              "Error Message: Error trying to read Source File header\n");
}

}  // namespace
}  // namespace miragedots
