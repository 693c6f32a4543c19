/*
 * Covers where the settings file lives, how its text is read and changed, how a save behaves when
 * it fails, and which directory setting is refused first. A SettingsLocation carries two paths
 * through the tests: settingsPath names the file, and programDirectory stands in for a directory
 * the file does not set. The load and save tests run on files in a temporary folder made afresh
 * for each test, while the ProfileText table works on strings alone. The last test drops root's
 * rights in a child process, so the test process keeps its own.
 */
#include <cstdlib>
#include <filesystem>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "shell/ProfileText.h"
#include "shell/SettingsFile.h"
#include "tests/support/TestFiles.h"

namespace miragedots::testing {
namespace {

using shell::BuildSettingsPath;

// An absolute xdg folder wins; a null, empty or relative one is passed over for .config under
// home. With neither, the file sits beside the executable, without the miragedots subfolder. The
// program folder comes from the executable's path in every row. For "/miragedots" it is "/" and
// not an empty string, and the settings path then has a single slash.
TEST(BuildSettingsPathTest, ConfigFolderAndProgramFolder)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* executable;
        const char* settings;
        const char* program;
    };
    const Case cases[] = {
        {"/cfg", "/home/ann", "/opt/md/bin/miragedots", "/cfg/miragedots/MIRAGE.INI", "/opt/md/bin"},
        {nullptr, "/home/ann", "/opt/md/bin/miragedots", "/home/ann/.config/miragedots/MIRAGE.INI", "/opt/md/bin"},
        {"", "/home/ann", "/usr/bin/miragedots", "/home/ann/.config/miragedots/MIRAGE.INI", "/usr/bin"},
        {"relative/cfg", "/home/ann", "/usr/bin/miragedots", "/home/ann/.config/miragedots/MIRAGE.INI", "/usr/bin"},
        {nullptr, nullptr, "/opt/md/miragedots", "/opt/md/MIRAGE.INI", "/opt/md"},
        {nullptr, nullptr, "/miragedots", "/MIRAGE.INI", "/"},
        {"/Long Name/With Spaces", "/h", "/a b/c/miragedots", "/Long Name/With Spaces/miragedots/MIRAGE.INI", "/a b/c"},
    };
    for (const Case& c : cases) {
        const shell::SettingsLocation location = BuildSettingsPath(c.xdg, c.home, c.executable);
        EXPECT_EQ(location.settingsPath, c.settings) << c.executable;
        EXPECT_EQ(location.programDirectory, c.program) << c.executable;
    }
}

// The INI file does not exist until Load writes it, so a test can also look at the case without
// one. The program folder is only a string here, handed back as the default for directories.
class LoadSettingsTest : public ::testing::Test {
protected:
    shell::ShellSettings Load(const std::string& text)
    {
        const Bytes bytes(text.begin(), text.end());
        WriteWholeFile(directory_.Path("MIRAGE.INI"), bytes);
        return shell::LoadSettings(location_);
    }

    TemporaryDirectory directory_;
    // Built from directory_, so it has to be declared after it: members are initialised in the
    // order of their declaration.
    shell::SettingsLocation location_{directory_.Path("MIRAGE.INI"), "/opt/Mirage Dots"};
};

TEST_F(LoadSettingsTest, MissingFileGivesTheDefaults)
{
    // Calls shell::LoadSettings itself, since the fixture's Load would first create the file whose
    // absence is being tested.
    const shell::ShellSettings settings = shell::LoadSettings(location_);
    EXPECT_EQ(settings.viewerProgram, "xdg-open");
    EXPECT_EQ(settings.sourceDirectory, "/opt/Mirage Dots");
    EXPECT_EQ(settings.destinationDirectory, "/opt/Mirage Dots");
    EXPECT_EQ(settings.backgroundDirectory, "/opt/Mirage Dots");
    EXPECT_EQ(settings.colorDirectory, "/opt/Mirage Dots");
}

TEST_F(LoadSettingsTest, ValuesAreKeptAsWritten)
{
    // Blanks around the key and the value go, and so does one pair of enclosing quotes. Only the
    // first "=" divides a line, so "background=/home/ann/a=b" gives "/home/ann/a=b". Commas, inner
    // blanks and letter case stay in the value.
    const shell::ShellSettings settings = Load(
        "; written by hand\n"
        "[files]\n"
        "viewer = /usr/bin/Viewer  \n"
        "[directories]\n"
        "source=/home/ann/Depth Maps,old\n"
        "destination=\"/home/ann/Out\"\n"
        "background=/home/ann/a=b\n"
        "color=/HOME/ANN/COLOURS\n");
    EXPECT_EQ(settings.viewerProgram, "/usr/bin/Viewer");
    EXPECT_EQ(settings.sourceDirectory, "/home/ann/Depth Maps,old");
    EXPECT_EQ(settings.destinationDirectory, "/home/ann/Out");
    EXPECT_EQ(settings.backgroundDirectory, "/home/ann/a=b");
    EXPECT_EQ(settings.colorDirectory, "/HOME/ANN/COLOURS");
}

TEST_F(LoadSettingsTest, KeysCountOnlyInTheirOwnSection)
{
    // Section and key names match in any letter case, and the first of two equal keys wins:
    // "VIEWER=feh" is taken and "viewer=second" is not. The viewer under [directories] and the
    // SOURCE under [Files] are in the wrong sections, so the source directory falls back to the
    // program folder.
    const shell::ShellSettings settings = Load(
        "[directories]\n"
        "viewer=wrong\n"
        "[Files]\n"
        "SOURCE=/wrong\n"
        "VIEWER=feh\n"
        "viewer=second\n");
    EXPECT_EQ(settings.viewerProgram, "feh");
    EXPECT_EQ(settings.sourceDirectory, "/opt/Mirage Dots");
}

TEST_F(LoadSettingsTest, AnEmptyValueIsAValue)
{
    // The default replaces a missing key, not an empty value: "viewer=" gives an empty string,
    // where a file without the key gives "xdg-open".
    const shell::ShellSettings settings = Load("[files]\nviewer=\n");
    EXPECT_EQ(settings.viewerProgram, "");
}

TEST_F(LoadSettingsTest, OnlyTheFirstSectionOfAName)
{
    // The search ends with the first [files] even though the key is not in it, so "late" is never
    // reached and the default stands.
    const shell::ShellSettings settings = Load("[files]\nother=1\n[files]\nviewer=late\n");
    EXPECT_EQ(settings.viewerProgram, "xdg-open");
}

// How a save changes the text of a settings file: the values set, nothing
// else.
TEST(ProfileTextTest, SetChangesOnlyItsValue)
{
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // A new key goes after the last setting of its section, ahead of trailing comments and blank
    // lines. A new section goes at the end, and a last line without a line end, such as "x=1",
    // gets one first. A value with outer blanks or quotes of its own is wrapped in quotes because
    // reading strips one pair: " spaced " would otherwise come back as "spaced".
    const Case cases[] = {
        {"empty file", "", "files", "viewer", "feh", "[files]\nviewer=feh\n"},
        {"replaced in place", "[files]\nviewer=old\nzoom=2\n", "files", "viewer", "new",
         "[files]\nviewer=new\nzoom=2\n"},
        {"key spelled as found", "[FILES]\n  Viewer = old \n", "files", "viewer", "new", "[FILES]\nViewer=new\n"},
        {"added after the section's last setting", "[files]\nzoom=2\n; note\n\n[other]\nx=1\n", "files",
         "viewer", "feh", "[files]\nzoom=2\nviewer=feh\n; note\n\n[other]\nx=1\n"},
        {"new section at the end", "; mine\n[other]\nx=1", "directories", "source", "/a",
         "; mine\n[other]\nx=1\n[directories]\nsource=/a\n"},
        {"carriage return kept", "[files]\r\nviewer=old\r\n", "files", "viewer", "new",
         "[files]\r\nviewer=new\r\n"},
        {"blanks kept by quotes", "", "files", "viewer", " spaced ", "[files]\nviewer=\" spaced \"\n"},
        {"quotes kept by quotes", "", "files", "viewer", "\"q\"", "[files]\nviewer=\"\"q\"\"\n"},
        {"first of two keys", "[files]\nviewer=a\nviewer=b\n", "files", "viewer", "c",
         "[files]\nviewer=c\nviewer=b\n"},
    };
    for (const Case& c : cases) {
        shell::ProfileText text = shell::ProfileText::Parse(c.before);
        text.Set(c.section, c.key, c.value);
        EXPECT_EQ(text.Text(), c.after) << c.name;
        // Parses the written text again, so that Set and Get must agree on quoting and on which of
        // two equal keys counts. If Set changed the second one, Get would still return the first
        // one's old value.
        EXPECT_EQ(shell::ProfileText::Parse(text.Text()).Get(c.section, c.key, "missing"), c.value) << c.name;
    }
}

// The folders config/miragedots do not exist at the start, so a save has to make them unless the
// test does so or blocks the way.
class SaveSettingsTest : public ::testing::Test {
protected:
    shell::ShellSettings Sample() const
    {
        // The fields are filled in the order viewer, source, destination, background, color. All
        // five values differ, so two that were swapped on the way to the file would show. "Colour
        // Files" is never created: saving does not ask whether the directories exist, which is
        // FirstInvalidDirectory's concern.
        return {"/usr/bin/eog", directory_.path(), "/tmp", "/", directory_.Path("Colour Files")};
    }
    std::string FileText() const
    {
        const Bytes bytes = ReadWholeFile(location_.settingsPath);
        return std::string(bytes.begin(), bytes.end());
    }

    TemporaryDirectory directory_;
    shell::SettingsLocation location_{directory_.Path("config/miragedots/MIRAGE.INI"), "/opt/md"};
};

TEST_F(SaveSettingsTest, NewFileInANewFolderReadsBack)
{
    const shell::ShellSettings saved = Sample();
    ASSERT_TRUE(shell::SaveSettings(location_, saved));
    // Comparing the whole text also fixes the order of sections and keys in a new file, which
    // reading the values back could not show.
    EXPECT_EQ(FileText(), "[files]\n"
                          "viewer=/usr/bin/eog\n"
                          "[directories]\n"
                          "source=" + directory_.path() + "\n"
                          "destination=/tmp\n"
                          "background=/\n"
                          "color=" + directory_.Path("Colour Files") + "\n");
    const shell::ShellSettings loaded = shell::LoadSettings(location_);
    EXPECT_EQ(loaded.viewerProgram, saved.viewerProgram);
    EXPECT_EQ(loaded.sourceDirectory, saved.sourceDirectory);
    EXPECT_EQ(loaded.destinationDirectory, saved.destinationDirectory);
    EXPECT_EQ(loaded.backgroundDirectory, saved.backgroundDirectory);
    EXPECT_EQ(loaded.colorDirectory, saved.colorDirectory);
}

TEST_F(SaveSettingsTest, HandAddedKeysAndOrderSurvive)
{
    std::filesystem::create_directories(directory_.Path("config/miragedots"));
    const std::string handMade =
        "; my settings\n[directories]\ncolor=/old\nextra=keep me\n[files]\nviewer=gimp\nzoom=3\n";
    WriteWholeFile(location_.settingsPath, Bytes(handMade.begin(), handMade.end()));
    ASSERT_TRUE(shell::SaveSettings(location_, Sample()));
    // color and viewer change where they stand. The three missing directory keys are added one
    // after another behind "extra=keep me", the last setting of [directories], so they come before
    // [files].
    EXPECT_EQ(FileText(), "; my settings\n[directories]\ncolor=" + directory_.Path("Colour Files") +
                              "\nextra=keep me\nsource=" + directory_.path() +
                              "\ndestination=/tmp\nbackground=/\n[files]\nviewer=/usr/bin/eog\nzoom=3\n");
    // Nothing but the file itself is left in its folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory_.Path("config/miragedots")))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(SaveSettingsTest, AFailedWriteKeepsTheOldFile)
{
    // A name just short of the system's limit: the file exists, but no
    // temporary name beside it can be made, whoever runs the test.
    std::filesystem::create_directories(directory_.Path("config"));
    // With the usual limit of 255 bytes for a file name, 250 leave five for whatever a temporary
    // name adds. The config folder is made beforehand so that a missing folder is not what makes
    // the save fail. FileText reads through location_, so it follows the changed path.
    location_.settingsPath = directory_.Path("config/" + std::string(250, 'm'));
    const std::string old = "[files]\nviewer=old\n";
    WriteWholeFile(location_.settingsPath, Bytes(old.begin(), old.end()));
    EXPECT_FALSE(shell::SaveSettings(location_, Sample()));
    EXPECT_EQ(FileText(), old);
}

TEST_F(SaveSettingsTest, AFolderThatCannotBeMadeFails)
{
    WriteWholeFile(directory_.Path("config"), Bytes{'x'});  // a file where the folder would go
    EXPECT_FALSE(shell::SaveSettings(location_, Sample()));
}

TEST_F(SaveSettingsTest, ALineEndInAValueIsRefused)
{
    // Written out as it is, this value would end its line early and start another [files] section
    // at the next load. The refusal has to come before anything is written, hence the check that
    // no file appears.
    shell::ShellSettings settings = Sample();
    settings.viewerProgram = "eog\n[files]";
    EXPECT_FALSE(shell::SaveSettings(location_, settings));
    EXPECT_FALSE(std::filesystem::exists(location_.settingsPath));
}

// Root may enter any folder whatever its modes say; the check of a folder
// that cannot be entered binds root only when it acts as another user.
void BecomeNobody()
{
    // Any other user is already bound by the folder's modes and needs no change.
    if (::geteuid() != 0) return;
    // Groups go before the user id, because a process that has given up root may no longer change
    // its groups. Setting the real, effective and saved ids together leaves none to switch back
    // to. Status 3 makes the test fail if a step does not work, instead of letting the check run
    // as root.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
        std::_Exit(3);
}

// Directories are checked in the order source, destination, background, color, and only the first
// bad one is reported, with its path as the text. In the fourth row destination and color are both
// missing, and the message names "/nowhere" alone. An empty path, a plain file and an unexpanded
// "~" are refused as well.
TEST(FirstInvalidDirectoryTest, OnlyTheFirstBadDirectoryWithItsCaption)
{
    TemporaryDirectory directory;
    const std::string good = directory.path();
    const std::string file = directory.Path("plain.txt");
    WriteWholeFile(file, Bytes{'x'});
    const std::string closed = directory.Path("closed");
    std::filesystem::create_directories(closed);
    ::chmod(closed.c_str(), 0600);  // readable, but cannot be entered
    // Others may enter the folder itself, for the case run as nobody.
    ::chmod(good.c_str(), 0755);

    struct Case {
        std::string source, destination, background, color;
        const char* caption;  // null: all four are good
        std::string text;
    };
    const Case cases[] = {
        {good, good, good, good, nullptr, ""},
        {"/", good + "/.", good, good, nullptr, ""},
        {"", good, good, good, "INVALID SOURCE DIRECTORY", ""},
        {good, "/nowhere", good, "/nowhere/either", "INVALID DESTINATION DIRECTORY", "/nowhere"},
        {good, good, file, good, "INVALID BACKGROUND DIRECTORY", file},
        {good, good, good, "~", "INVALID COLORFILE DIRECTORY", "~"},
    };
    for (const Case& c : cases) {
        const shell::ShellSettings settings{"viewer", c.source, c.destination, c.background, c.color};
        const std::optional<Message> refusal = shell::FirstInvalidDirectory(settings);
        if (c.caption == nullptr) {
            EXPECT_FALSE(refusal) << c.source << " " << c.destination << " " << c.background << " " << c.color;
        } else {
            ASSERT_TRUE(refusal) << c.caption;
            EXPECT_EQ(*refusal, (Message{c.caption, c.text}));
        }
    }
    // The folder that cannot be entered, checked in a child process that
    // runs as nobody when the tests run as root (as CI does).
    const shell::ShellSettings closedColors{"viewer", good, good, good, closed};
    const Message expected{"INVALID COLORFILE DIRECTORY", closed};
    // In this style the child starts the test program afresh and runs this test again up to the
    // EXPECT_EXIT. It therefore makes its own folders, still with the parent's rights, and
    // compares against its own `expected`.
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the window's tests run threads
    // Only the exit status is passed back to the parent, so the child compares the message itself
    // and ends with 0 for a match and 1 otherwise. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            BecomeNobody();
            const std::optional<Message> refusal = shell::FirstInvalidDirectory(closedColors);
            std::_Exit(refusal && *refusal == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(closed.c_str(), 0700);
}

}  // namespace
}  // namespace miragedots::testing
