#include <filesystem>

#include <gtest/gtest.h>

#include "shell/SettingsFile.h"
#include "tests/support/TestFiles.h"

namespace miragedots::testing {
namespace {

using shell::BuildSettingsPath;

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

class LoadSettingsTest : public ::testing::Test {
protected:
    shell::ShellSettings Load(const std::string& text)
    {
        const Bytes bytes(text.begin(), text.end());
        WriteWholeFile(directory_.Path("MIRAGE.INI"), bytes);
        return shell::LoadSettings(location_);
    }

    TemporaryDirectory directory_;
    shell::SettingsLocation location_{directory_.Path("MIRAGE.INI"), "/opt/Mirage Dots"};
};

TEST_F(LoadSettingsTest, MissingFileGivesTheDefaults)
{
    const shell::ShellSettings settings = shell::LoadSettings(location_);
    EXPECT_EQ(settings.viewerProgram, "xdg-open");
    EXPECT_EQ(settings.sourceDirectory, "/opt/Mirage Dots");
    EXPECT_EQ(settings.destinationDirectory, "/opt/Mirage Dots");
    EXPECT_EQ(settings.backgroundDirectory, "/opt/Mirage Dots");
    EXPECT_EQ(settings.colorDirectory, "/opt/Mirage Dots");
}

TEST_F(LoadSettingsTest, ValuesAreKeptAsWritten)
{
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
    const shell::ShellSettings settings = Load("[files]\nviewer=\n");
    EXPECT_EQ(settings.viewerProgram, "");
}

}  // namespace
}  // namespace miragedots::testing
