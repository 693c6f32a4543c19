/*
 * Checks how the view commands hand a picture to an external program: which program is started,
 * with which arguments, and what is reported when that cannot be done. The window tests choose
 * files, run a command and then read what the scripted platform recorded, so no viewer really
 * runs; only the QtPlatform test starts a program. The settings file is read when a window is
 * created and its viewer again at each view, so a test may write it before or after the window
 * exists.
 */
#include <filesystem>

#include "shell/QtPlatform.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class ViewerTest : public ShellTest {
protected:
    // Makes the folder first, as a new test directory need not have it, and then writes the text
    // as the file's whole content.
    void WriteSettings(const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
        const Bytes bytes(text.begin(), text.end());
        WriteWholeFile(SettingsPath(), bytes);
    }
};

TEST_F(ViewerTest, DefaultViewerGetsThePathAsItsOnlyArgument)
{
    // Full of characters a shell would split at or expand. The path must arrive as one unchanged
    // element of the argument list.
    const std::string path = directory_.Path("my pictures/it's $HOME; rm -rf ~ & `x`.bmp");
    ChooseFile(CommandId::SourceFileButton, path);
    const CommandId focusBefore = shellState().rememberedFocus;
    const shell::Hint hintBefore = shellState().currentHint;
    Choose(CommandId::ViewSource);
    ASSERT_EQ(platform_.started.size(), 1u);
    EXPECT_EQ(platform_.started[0].program, "xdg-open");
    EXPECT_EQ(platform_.started[0].arguments, QStringList{QString::fromStdString(path)});
    EXPECT_EQ(shellState().rememberedFocus, focusBefore);
    EXPECT_EQ(shellState().currentHint, hintBefore);
}

TEST_F(ViewerTest, ViewerFromTheSettingsFileReadAtEveryView)
{
    ChooseFile(CommandId::SourceFileButton, directory_.Path("map.bmp"));
    ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.bmp"));
    WriteSettings("[files]\nviewer=/opt/Image Viewer/bin/view\n");
    Choose(CommandId::ViewSource);
    // The same window must pick up the new viewer. Section and key differ in case from the first
    // file and have spaces round the equals sign, which must not matter.
    WriteSettings("[FILES]\nViewer = gimp\n");
    Choose(CommandId::ViewDestination);
    ASSERT_EQ(platform_.started.size(), 2u);
    EXPECT_EQ(platform_.started[0].program, "/opt/Image Viewer/bin/view");
    EXPECT_EQ(platform_.started[0].arguments, QStringList{QString::fromStdString(directory_.Path("map.bmp"))});
    EXPECT_EQ(platform_.started[1].program, "gimp");
    EXPECT_EQ(platform_.started[1].arguments, QStringList{QString::fromStdString(directory_.Path("out.bmp"))});
}

TEST_F(ViewerTest, ViewingAnEmptyPathSaysTheNameIsMissing)
{
    for (CommandId item : {CommandId::ViewSource, CommandId::ViewDestination, CommandId::ViewBackground}) {
        // Each pass expects exactly one message, so those of the pass before have to go.
        platform_.messages.clear();
        window().runCommand(item);  // as the greyed items would if they could be chosen
        ASSERT_EQ(platform_.messages.size(), 1u);
        EXPECT_EQ(platform_.messages[0].caption, "MIRAGEDOTS");
        EXPECT_EQ(platform_.messages[0].text, "Image File Name missing");
        EXPECT_EQ(platform_.messages[0].owner, window_.get());
    }
    EXPECT_TRUE(platform_.started.empty());
}

TEST_F(ViewerTest, AViewerThatCannotStartIsReported)
{
    WriteSettings("[files]\nviewer=/no/such/viewer\n");
    ChooseFile(CommandId::SourceFileButton, directory_.Path("map.bmp"));
    // The scripted platform still records the start but returns false, which is what leads to the
    // message.
    platform_.programsStart = false;
    Choose(CommandId::ViewSource);
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].caption, "View Error");
    EXPECT_EQ(platform_.messages[0].text, "Unable to start viewer\n/no/such/viewer");
    EXPECT_EQ(platform_.messages[0].owner, window_.get());
}

TEST(QtPlatformTest, StartingAProgramSaysWhetherItStarted)
{
    // The real platform, needing no window. It must notice failure both for a full path and for a
    // bare name that is looked up on the search path.
    shell::QtPlatform platform;
    EXPECT_TRUE(platform.StartProgram(QStringLiteral("/bin/true"), {}));
    EXPECT_FALSE(platform.StartProgram(QStringLiteral("/no/such/viewer"), {QStringLiteral("x.bmp")}));
    EXPECT_FALSE(platform.StartProgram(QStringLiteral("no-such-viewer-on-the-path"), {}));
}

TEST_F(ViewerTest, ViewBackgroundShowsTheBackground)
{
    // The background button is disabled in the starting style, so the style is changed before a
    // file is chosen.
    Click(CommandId::DualImageButton);
    ChooseFile(CommandId::BackgroundFileButton, directory_.Path("sky.bmp"));
    Choose(CommandId::ViewBackground);
    ASSERT_EQ(platform_.started.size(), 1u);
    EXPECT_EQ(platform_.started[0].arguments, QStringList{QString::fromStdString(directory_.Path("sky.bmp"))});
}

TEST_F(ViewerTest, SettingsAreReadWhenTheWindowIsCreated)
{
    WriteSettings("[files]\nviewer=eog\n[directories]\nsource=/srv/Maps\ndestination=/tmp/Out Put\n");
    // The fixture's window existed before the file was written; the folders are expected in a new
    // one.
    StartWindow();
    EXPECT_EQ(shellState().settings.viewerProgram, "eog");
    EXPECT_EQ(shellState().settings.sourceDirectory, "/srv/Maps");
    EXPECT_EQ(shellState().settings.destinationDirectory, "/tmp/Out Put");
    // The file names no background folder, so the default stays.
    EXPECT_EQ(shellState().settings.backgroundDirectory, directory_.path());
    // No answer is queued, so the dialog counts as cancelled, but its request is recorded all the
    // same.
    Click(CommandId::SourceFileButton);
    EXPECT_EQ(platform_.requests.back().startDirectory, "/srv/Maps");
}

}  // namespace
}  // namespace miragedots::testing
