// miragedots-cli --reveal on JPEG and WebP pictures, as a new user types
// it: every form of the mode switch with their names, a file that will not
// open named with the reason, and a damaged one leaving no file behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testkit/JpegFixtures.h"
#include "testkit/WebpFixtures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::ReadWholeFile;
using testing::RunProcess;

class RevealJpegWebpCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string png = Path("stereogram.png");
        ASSERT_EQ(Cli({"--quiet", MIRAGEDOTS_SOURCE_DIR "/examples/depthmap.bmp", png}).exitCode, 0);
        const testing::DecodedPng pixels = testing::DecodePng(ReadWholeFile(png));
        ASSERT_TRUE(pixels.ok);
        testing::WriteWholeFile(Path("picture.jpg"), testing::EncodeJpeg(pixels.width, pixels.height, pixels.rgb, 85));
        testing::WriteWholeFile(Path("picture.webp"), testing::EncodeWebp(pixels.width, pixels.height, pixels.rgb, 85));
    }
    std::string Path(const std::string& name) const { return dir_.Path(name); }
    testing::ProcessResult Cli(const std::vector<std::string>& arguments) const
    {
        return RunProcess(MIRAGEDOTS_CLI, arguments);
    }
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    testing::TemporaryDirectory dir_;
};

// The old form and the mode switch anywhere, options before or after the
// names: each reveals, and equal options make equal maps.
TEST_F(RevealJpegWebpCliTest, EveryFormOfTheModeSwitchReadsThem)
{
    for (const char* picture : {"picture.jpg", "picture.webp"}) {
        SCOPED_TRACE(picture);
        const std::string in = Path(picture);
        const auto plain = Cli({"--reveal", in, Path("plain.png")});
        ASSERT_EQ(plain.exitCode, 0) << plain.standardError;
        EXPECT_NE(plain.standardError.find("Revealed 480 x 320: "), std::string::npos) << plain.standardError;
        ASSERT_EQ(Cli({in, Path("last.png"), "--reveal"}).exitCode, 0);
        EXPECT_EQ(ReadWholeFile(Path("last.png")), ReadWholeFile(Path("plain.png")));

        const std::vector<std::vector<std::string>> withOptions = {
            {"--reveal", "--pattern-width", "60", in, Path("a.pgm")},
            {"--reveal", in, Path("b.pgm"), "--pattern-width", "60"},
            {"--pattern-width=60", in, "--reveal", Path("c.pgm")},
            {"--reveal", "--pattern-width", "60", "--", in, Path("d.pgm")},
        };
        for (const auto& arguments : withOptions) {
            const auto run = Cli(arguments);
            EXPECT_EQ(run.exitCode, 0) << run.standardError;
        }
        const Bytes first = ReadWholeFile(Path("a.pgm"));
        ASSERT_FALSE(first.empty());
        for (const char* name : {"b.pgm", "c.pgm", "d.pgm"}) EXPECT_EQ(ReadWholeFile(Path(name)), first) << name;
    }
}

// A name that will not open is named on the line after the message, with
// the system's reason.
TEST_F(RevealJpegWebpCliTest, ANameThatWillNotOpenIsNamed)
{
    const auto run = Cli({"--reveal", "--pattern-width", "60", Path("missing.jpg"), Path("out.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, "Error Message: Unable to open the stereogram.\n  " + Path("missing.jpg") +
                                     ": No such file or directory\n");
}

// A damaged JPEG or WebP fails with the reveal's message and leaves the
// folder as it was: a depth map already under the name keeps its bytes.
TEST_F(RevealJpegWebpCliTest, ADamagedPictureLeavesNoFileBehind)
{
    const struct {
        const char* name;
        size_t keep;  // bytes kept; 0 for half the picture
        const char* message;
    } cases[] = {
        {"picture.jpg", 0, "Unable to read a stereogram row."},
        {"picture.jpg", 100, "The stereogram's JPEG header is damaged."},
        {"picture.webp", 0, "Unable to read a stereogram row."},
        {"picture.webp", 16, "The stereogram's WebP header is damaged."},
    };
    testing::WriteWholeFile(Path("kept.png"), Bytes{'o', 'l', 'd'});
    for (const auto& c : cases) {
        Bytes bytes = ReadWholeFile(Path(c.name));
        bytes.resize(c.keep == 0 ? bytes.size() / 2 : c.keep);
        const std::string damaged = Path(std::string("cut-") + c.name);
        testing::WriteWholeFile(damaged, bytes);
        const std::set<std::string> before = Files();
        for (const char* out : {"kept.png", "new.png"}) {
            const auto run = Cli({"--reveal", damaged, Path(out)});
            EXPECT_EQ(run.exitCode, 1) << c.name;
            EXPECT_EQ(run.standardError, std::string("Error Message: ") + c.message + "\n") << c.name << " " << c.keep;
            EXPECT_EQ(Files(), before) << c.name;
        }
        EXPECT_EQ(ReadWholeFile(Path("kept.png")), (Bytes{'o', 'l', 'd'}));
    }
}

}  // namespace
}  // namespace miragedots
