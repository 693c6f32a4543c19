// A file the program is started with, or that a second start hands over,
// becomes the source as if chosen in the Source File chooser.

#include <QDir>
#include <QFile>
#include <QTest>

#include "shell/ProgramStart.h"
#include "shell/SingleInstance.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

// Backs the tests that compare two ways of choosing a source by taking a snapshot after each one
// and comparing the two as a whole.
class StartFileTest : public ShellTest {
protected:
    // What the window shows of its source, for comparing two ways of
    // choosing one.
    struct SourceView {
        std::string path;
        std::string name;
        std::string directory;
        bool targa;
        DepthMapping mapping;
        bool depthFactorActive;
        bool viewEnabled;
        std::string hint;
        // Compares all members. A member added at the end but not filled in by Seen() would still
        // compile, hold the same empty value in both snapshots and so test nothing.
        bool operator==(const SourceView&) const = default;
    };
    // Collects from the settings, the shell state and the window's own menu and hint, so a route
    // that updates only some of them gives an unequal view. The values must stand in the order in
    // which SourceView declares its members.
    SourceView Seen()
    {
        return {settings().sourcePath,          shellState().sourceName,     shellState().settings.sourceDirectory,
                settings().sourceIsTarga,       settings().depthMapping,     shellState().depthFactorActive,
                ItemEnabled(CommandId::ViewSource), HintShown()};
    }
    // Writes the same two bytes whatever the extension, so a Targa flag seen in these tests cannot
    // come from the contents.
    void MakeFile(const std::string& name) { WriteWholeFile(directory_.Path(name), Bytes{'B', 'M'}); }
};

TEST(StartFileArgumentTest, TheFirstArgumentAfterTheProgramMadeAbsolute)
{
    // Handed in as a parameter, so the result does not depend on the folder the tests run in.
    const QDir current(QStringLiteral("/home/ann/maps"));
    struct Case {
        QStringList arguments;
        std::optional<QString> file;
    };
    // An empty first argument counts as no file, not as the current folder. In the relative case
    // ".." drops "maps" and "." vanishes, which leaves /home/ann/hills/depth.tga. A second file is
    // ignored.
    const Case cases[] = {
        {{"miragedots"}, std::nullopt},
        {{"miragedots", ""}, std::nullopt},
        {{"miragedots", "depth.bmp"}, "/home/ann/maps/depth.bmp"},
        {{"miragedots", "../hills/./depth.tga"}, "/home/ann/hills/depth.tga"},
        {{"miragedots", "/srv/a b/depth.bmp"}, "/srv/a b/depth.bmp"},
        {{"miragedots", "first.bmp", "second.bmp"}, "/home/ann/maps/first.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::SourceFileArgument(c.arguments, current), c.file) << c.arguments.join(' ').toStdString();
}

TEST_F(StartFileTest, AFileIsTakenAsTheSourceChooserTakesIt)
{
    struct Case {
        const char* name;
        CommandId viewing;
    };
    const Case cases[] = {
        {"hills.bmp", CommandId::Diverging},
        {"maps/hills.TGA", CommandId::Diverging},
        {"maps/hills.tga", CommandId::Converging},
        {"maps/with space ä.bmp", CommandId::Diverging},
    };
    QDir().mkpath(QString::fromStdString(directory_.Path("maps")));
    for (const Case& c : cases) {
        MakeFile(c.name);
        const std::string path = directory_.Path(c.name);

        // Each route gets a new window, so nothing the chooser set can make the second view look
        // right. The viewing item is chosen before the file on both sides.
        StartWindow();
        Choose(c.viewing);
        ChooseFile(CommandId::SourceFileButton, path);
        const SourceView chosen = Seen();

        StartWindow();
        Choose(c.viewing);
        window().openSourceFile(QString::fromStdString(path));
        EXPECT_EQ(Seen(), chosen) << c.name;
        // Equal views alone would also pass if neither route took the file.
        EXPECT_EQ(settings().sourcePath, path) << c.name;
        EXPECT_TRUE(ItemEnabled(CommandId::ViewSource)) << c.name;
    }
    // The recorded requests add up over all windows: four cases with one chooser each make 4, and
    // openSourceFile() adds none.
    EXPECT_EQ(platform_.requests.size(), 4u) << "only the chooser runs a dialog";
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(StartFileTest, WhatTheChooserWouldRefuseIsReportedAndTheSourceKept)
{
    MakeFile("kept.tga");
    // A folder with a picture's name exists on disk, yet must be refused with the same message as
    // a missing file.
    QDir().mkpath(QString::fromStdString(directory_.Path("folder.bmp")));
    for (const char* name : {"missing.bmp", "folder.bmp"}) {
        StartWindow();
        window().openSourceFile(QString::fromStdString(directory_.Path("kept.tga")));
        const SourceView before = Seen();
        // Without this the first pass's message would still be there in the second, and the count
        // below would be 2.
        platform_.messages.clear();

        const QString path = QString::fromStdString(directory_.Path(name));
        window().openSourceFile(path);
        ASSERT_EQ(platform_.messages.size(), 1u) << name;
        EXPECT_EQ(platform_.messages[0].owner, &window());
        EXPECT_EQ(platform_.messages[0].caption, "Source File");
        EXPECT_EQ(platform_.messages[0].text, path + "\nFile not found.\nPlease verify the correct file name was given.");
        EXPECT_EQ(Seen(), before) << name;
    }
}

TEST_F(StartFileTest, ASecondStartHandsItsFileToTheRunningWindow)
{
    // Declared before both instances, so it is destroyed after them.
    TemporaryDirectory lockFolder;
    shell::SingleInstance first(QString::fromStdString(lockFolder.path()));
    ASSERT_EQ(first.claim(), shell::SingleInstance::Outcome::First);
    shell::AnswerSecondStarts(first, window());
    window().showMinimized();

    MakeFile("depth 100% ä.tga");
    const std::string path = directory_.Path("depth 100% ä.tga");
    shell::SingleInstance second(QString::fromStdString(lockFolder.path()));
    EXPECT_EQ(second.claim(QString::fromStdString(path)), shell::SingleInstance::Outcome::Forwarded);
    // Processes events while it waits, because the running window takes the path only after
    // claim() has returned to the second start.
    EXPECT_TRUE(QTest::qWaitFor([&] { return settings().sourcePath == path; }, 5000));
    EXPECT_FALSE(window().isMinimized());
    EXPECT_EQ(shellState().sourceName, "depth 100% ä.tga");
    EXPECT_TRUE(settings().sourceIsTarga);
    EXPECT_TRUE(platform_.requests.empty());
}

}  // namespace
}  // namespace miragedots::testing
