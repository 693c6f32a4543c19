// File > Reveal a Picture...: any picture the program reads, JPEG and WebP
// copies of a stereogram among them, revealed without settings and shown
// in the preview window; a damaged one refused in a box.

#include <string>
#include <vector>

#include <QMenu>
#include <QMenuBar>

#include "shell/FileChoosers.h"
#include "shell/PreviewView.h"
#include "shell/PreviewWindow.h"
#include "shell/RevealedDepthMaps.h"
#include "testkit/JpegFixtures.h"
#include "testkit/WebpFixtures.h"
#include "tests/shell/support/ShellFixture.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class RevealPictureTest : public ShellTest {
protected:
    // The example's stereogram, made by the command line as a PNG and saved
    // again as another program would: as a JPEG or a WebP at quality 90.
    std::string SavedStereogram(const std::string& name)
    {
        const std::string png = directory_.Path("stereogram.png");
        const ProcessResult made =
            RunProcess(MIRAGEDOTS_CLI, {"--quiet", MIRAGEDOTS_SOURCE_DIR "/examples/depthmap.bmp", png});
        EXPECT_EQ(made.exitCode, 0) << made.standardError;
        const DecodedPng pixels = DecodePng(ReadWholeFile(png));
        EXPECT_TRUE(pixels.ok);
        const std::string path = directory_.Path(name);
        WriteWholeFile(path, name.ends_with(".webp") ? EncodeWebp(pixels.width, pixels.height, pixels.rgb, 90)
                                                     : EncodeJpeg(pixels.width, pixels.height, pixels.rgb, 90));
        return path;
    }

    void RevealChosen(const std::string& path)
    {
        platform_.Answer(QString::fromStdString(path));
        Choose(CommandId::RevealPicture);
    }
};

TEST_F(RevealPictureTest, IsTheFileMenusSecondItemAndAlwaysAtHand)
{
    EXPECT_EQ(static_cast<int>(CommandId::RevealPicture), 12032);
    QAction* item = window().action(CommandId::RevealPicture);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Re&veal a Picture...");
    EXPECT_TRUE(ItemEnabled(CommandId::RevealPicture));  // no file need be chosen first
}

// The chooser offers every kind the reveal reads, JPEG and WebP included,
// and a cancelled choice reveals nothing.
TEST_F(RevealPictureTest, TheChooserListsEveryKindRead)
{
    platform_.Answer(std::nullopt);
    Choose(CommandId::RevealPicture);
    ASSERT_EQ(platform_.requests.size(), 1u);
    const shell::FileDialogRequest& request = platform_.requests[0];
    EXPECT_EQ(request.kind, shell::FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.title, "Reveal a Picture");
    ASSERT_GE(request.filters.size(), 1u);
    for (const char* pattern : {"*.bmp", "*.tga", "*.png", "*.pgm", "*.ppm", "*.jpg", "*.jpeg", "*.webp"})
        EXPECT_TRUE(request.filters[0].patterns.split(';').contains(pattern)) << pattern;
    EXPECT_EQ(request.filters.back().patterns, "*");
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_FALSE(window().preview()->isVisible());
}

// A JPEG or WebP copy of a stereogram shows its depth in the preview, which
// opens for it, under the file's name, at the picture's size.
TEST_F(RevealPictureTest, ShowsTheRevealedDepthInThePreview)
{
    for (const char* name : {"copy.jpg", "copy.webp"}) {
        const std::string picture = SavedStereogram(name);
        RevealChosen(picture);
        EXPECT_TRUE(platform_.messages.empty()) << name;
        shell::PreviewWindow& preview = *window().preview();
        EXPECT_TRUE(preview.isVisible());
        EXPECT_TRUE(ItemChecked(CommandId::Preview));
        EXPECT_EQ(preview.windowTitle(), QString("Preview - ") + name);
        EXPECT_EQ(preview.view()->pictureWidth(), 480);
        EXPECT_EQ(preview.view()->pictureHeight(), 320);
        EXPECT_TRUE(platform_.started.empty());  // not through the viewer
    }
}

// The depth map is the command line's reveal of the file without options,
// byte for byte.
TEST_F(RevealPictureTest, RevealsAsTheCommandLineDoesWithoutOptions)
{
    const std::string picture = SavedStereogram("copy.jpg");
    shell::RevealedDepthMaps maps;
    std::string depthMap;
    ASSERT_TRUE(maps.RevealPicture(picture, depthMap).ok());
    const std::string cli = directory_.Path("cli.png");
    const ProcessResult revealed = RunProcess(MIRAGEDOTS_CLI, {"--reveal", picture, cli});
    ASSERT_EQ(revealed.exitCode, 0) << revealed.standardError;
    EXPECT_EQ(ReadWholeFile(depthMap), ReadWholeFile(cli));
}

// A damaged picture, or one that will not open, is refused in the reveal's
// box, owned by the window; the preview stays as it was.
TEST_F(RevealPictureTest, ADamagedPictureIsRefusedInABox)
{
    Bytes cut = ReadWholeFile(SavedStereogram("copy.jpg"));
    cut.resize(cut.size() / 2);
    WriteWholeFile(directory_.Path("cut.jpg"), cut);
    RevealChosen(directory_.Path("cut.jpg"));
    RevealChosen(directory_.Path("gone.webp"));
    ASSERT_EQ(platform_.messages.size(), 2u);
    EXPECT_EQ(platform_.messages[0].caption, "Error Message");
    EXPECT_EQ(platform_.messages[0].text, "Unable to read a stereogram row.");
    EXPECT_EQ(platform_.messages[0].owner, window_.get());
    EXPECT_TRUE(platform_.messages[1].text.startsWith("Unable to open the stereogram."));
    EXPECT_FALSE(window().preview()->isVisible());
}

}  // namespace
}  // namespace miragedots::testing
