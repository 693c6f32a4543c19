/*
 * Runs the command line program on small Targa, PGM and BMP depth maps and checks its exit code,
 * its messages and the bytes it writes. Each test puts its source in a temporary directory of its
 * own, runs the program there with relative names and reads the destination back. Together they
 * pin how the source's kind and the destination's extension settle what may be written, and which
 * depth mapping applies when none is given. Refusals are compared with the whole of standard
 * error, so an extra line fails too.
 */
#include <gtest/gtest.h>

#include <string>

#include "job/GenerateRequest.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;

// Grey rises by 2 a pixel and by 1 a line. The largest picture here, 120 x 3, ends at 119 * 2 + 2
// = 240, so the ramp does not wrap.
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
    // In Targa's header order: a 21-byte identification field, a colour map present, image type 1
    // (colour-mapped), 2 map entries from entry 0 at 24 bits each, origin 0,0, then 90 x 7 with
    // the low byte first, 8 bits a pixel, and 0x20 for lines stored from the top.
    EXPECT_EQ(parts.header, (Bytes{21, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 90, 0, 7, 0, 8, 0x20}));
    EXPECT_EQ(parts.lines.size(), 7u);
    EXPECT_TRUE(parts.trailing.empty());
}

TEST(TargaCliTest, ATargaSourceDefaultsToMaximizeQualityOrWhenConvergingMaximizeDepth)
{
    testing::TemporaryDirectory directory;
    testing::WriteWholeFile(directory.Path("depth.tga"), testing::GreyTarga(120, 3, kRamp).Build());
    // Each call writes over out.tga, so the bytes are returned before the next run. The check is
    // an EXPECT because ASSERT cannot be used in a lambda that returns a value.
    const auto stereogram = [&](const std::string& options) {
        const testing::ProcessResult run = testing::RunCliIn(directory.path(), options + " depth.tga out.tga");
        EXPECT_EQ(run.exitCode, 0) << options << ": " << run.standardError;
        return testing::ReadWholeFile(directory.Path("out.tga"));
    };
    const Bytes quality = stereogram("--mapping quality");
    EXPECT_EQ(stereogram(""), quality);
    // Shows that the mapping does change this picture; without it, the equality above would also
    // hold if the option were ignored.
    EXPECT_NE(stereogram("--mapping levels"), quality);
    EXPECT_EQ(stereogram("--converging"), stereogram("--converging --mapping depth"));
}

TEST(TargaCliTest, ATargaSourceNeedsATargaDestination)
{
    testing::TemporaryDirectory directory;
    testing::WriteWholeFile(directory.Path("depth.tga"), testing::GreyTarga(20, 2, kRamp).Build());
    const testing::ProcessResult run = testing::RunCliIn(directory.path(), "depth.tga out.bmp");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, std::string("MIRAGEDOTS: ") + kDestinationLikeSource + "\n");
}

// A PGM is told by its content: named ".pnm" or with no extension it makes
// the Targa stereogram it makes as "depth.pgm", with the same default
// mapping, and no BMP one.
TEST(TargaCliTest, APgmOfAnyNameMakesTheTargaStereogramOfAPgm)
{
    testing::TemporaryDirectory directory;
    std::string text = "P5\n40 6\n255\n";
    // The left 20 columns are 30 and the right 20 are 200. Where char is signed, 200 is held as
    // -56 and becomes 200 again when the text is copied into Bytes.
    for (int i = 0; i < 40 * 6; ++i) text.push_back(static_cast<char>(i % 40 < 20 ? 30 : 200));
    for (const char* name : {"depth.pgm", "depth.pnm", "depth"})
        testing::WriteWholeFile(directory.Path(name), Bytes(text.begin(), text.end()));
    // Both viewing modes are tried because the default mapping depends on --converging.
    for (const char* options : {"", "--converging "}) {
        SCOPED_TRACE(options);
        const testing::ProcessResult reference = testing::RunCliIn(directory.path(), std::string(options) + "depth.pgm pgm.tga");
        ASSERT_EQ(reference.exitCode, 0) << reference.standardError;
        for (const char* name : {"depth.pnm", "depth"}) {
            SCOPED_TRACE(name);
            const testing::ProcessResult run =
                testing::RunCliIn(directory.path(), std::string(options) + name + " out.tga");
            EXPECT_EQ(run.exitCode, 0) << run.standardError;
            EXPECT_EQ(testing::ReadWholeFile(directory.Path("out.tga")), testing::ReadWholeFile(directory.Path("pgm.tga")));
            const testing::ProcessResult bmp = testing::RunCliIn(directory.path(), std::string(options) + name + " out.bmp");
            EXPECT_EQ(bmp.exitCode, 1);
            EXPECT_EQ(bmp.standardError, std::string("MIRAGEDOTS: ") + kDestinationLikeSource + "\n");
        }
    }
}

// The extension decides, and only an extension of exactly ".tga" in any
// letter case means Targa.
TEST(TargaCliTest, OnlyANameWhoseExtensionIsTgaMakesATargaFile)
{
    testing::TemporaryDirectory directory;
    testing::WriteWholeFile(directory.Path("depth.tga"), testing::GreyTarga(20, 2, kRamp).Build());
    const testing::ProcessResult targa = testing::RunCliIn(directory.path(), "depth.tga x.TGA");
    EXPECT_EQ(targa.exitCode, 0) << targa.standardError;
    // Byte 2 of a Targa header is the image type. at() throws on a file too short to hold it,
    // which fails the test.
    EXPECT_EQ(testing::ReadWholeFile(directory.Path("x.TGA")).at(2), 1) << "a colour-mapped Targa";
    // One name has an extension that merely begins with .tga, the other has .tga before its real
    // extension. A Targa source is refused for both; the BMP source below is accepted for both and
    // makes a BMP.
    for (const char* name : {"x.tgax", "x.tga.bmp"}) {
        const testing::ProcessResult run = testing::RunCliIn(directory.path(), std::string("depth.tga ") + name);
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_EQ(run.standardError, std::string("MIRAGEDOTS: ") + kDestinationLikeSource + "\n") << name;
    }
    ASSERT_TRUE(examples::DepthMapCanvas(20, 2).Save(directory.Path("depth.bmp")));
    for (const char* name : {"x.tgax", "x.tga.bmp"}) {
        const testing::ProcessResult run = testing::RunCliIn(directory.path(), std::string("depth.bmp ") + name);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.standardError;
        const Bytes written = testing::ReadWholeFile(directory.Path(name));
        // Must stop the test here, since begin() + 2 below needs two bytes.
        ASSERT_GE(written.size(), 2u) << name;
        EXPECT_EQ(std::string(written.begin(), written.begin() + 2), "BM") << name;
    }
}

TEST(TargaCliTest, ReportsARefusedTargaSourceAndItsRunsMessage)
{
    testing::TemporaryDirectory directory;
    testing::TargaFixture rle = testing::GreyTarga(20, 2, kRamp);
    // Type 10 is run-length encoded true colour. Only the type field changes, so the refusal comes
    // from the header.
    rle.imageType = 10;
    testing::WriteWholeFile(directory.Path("depth.tga"), rle.Build());
    const testing::ProcessResult run = testing::RunCliIn(directory.path(), "depth.tga out.tga");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              "Source File Error: Targa Source file must be Type 1, 2 or 3\n"
              "  depth.tga: not a picture this program reads\n"
              "Error Message: Error trying to read Source File header\n");
}

}  // namespace
}  // namespace miragedots
