#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include "shell/RevealedDepthMaps.h"
#include "tests/shell/support/ShellFixture.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/ProcessRunner.h"
#include "testkit/WideFixtures.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class RevealDepthTest : public ShellTest {
protected:
    // A stereogram of a depth map (by default the fixture's BMP) with these
    // options, made by the window.
    void Generate(const std::string& destinationName, std::string source = {})
    {
        source_ = source.empty() ? MakeDepthMap("map.bmp", 400, 120) : source;
        destination_ = directory_.Path(destinationName);
        ChooseFile(CommandId::SourceFileButton, source_);
        ChooseFile(CommandId::DestinationFileButton, destination_);
        Enter(CommandId::PatternWidthField, "80");
        Enter(CommandId::DotsPerInchField, "100");
        Choose(CommandId::Converging);
        Click(CommandId::GenerateButton);
        ASSERT_TRUE(platform_.messages.empty());
    }

    // The depth map the command line reveals from the destination with the
    // same options (the mapping named: the command line would take a PNG
    // stereogram's name for a PNG source's, whose default mapping differs).
    Bytes CliReveal(std::vector<std::string> extra = {})
    {
        const std::string out = directory_.Path("cli-depth.png");
        std::vector<std::string> arguments{"--reveal", destination_, out,         "--pattern-width", "80",
                                           "--dpi",    "100",        "--converging", "--mapping",     mapping_};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const ProcessResult cli = RunProcess(MIRAGEDOTS_CLI, arguments);
        EXPECT_EQ(cli.exitCode, 0) << cli.standardError;
        return ReadWholeFile(out);
    }

    std::string source_;
    std::string destination_;
    // The window's mapping: a BMP source's, or a depth picture's when
    // converging.
    std::string mapping_ = "levels";
};

QStringList ViewMenuTexts(QMainWindow& window)
{
    QStringList texts;
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text() != "&View") continue;
        for (QAction* item : menu->menu()->actions()) texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return texts;
}

TEST_F(RevealDepthTest, IsTheViewMenusLastItemGreyedUntilThereIsADestination)
{
    EXPECT_EQ(ViewMenuTexts(window()), (QStringList{"&Source File...", "&Destination File...", "&Background File...",
                                                    "B&rowse...", "-", "R&eveal Depth...", "-", "&Preview"}));
    EXPECT_EQ(window().action(CommandId::RevealDepth)->text(), "R&eveal Depth...");
    EXPECT_FALSE(ItemEnabled(CommandId::RevealDepth));
    ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.bmp"));
    EXPECT_TRUE(ItemEnabled(CommandId::RevealDepth));
}

TEST_F(RevealDepthTest, WithoutADestinationSaysWhatViewDestinationSays)
{
    window().runCommand(CommandId::RevealDepth);  // as the greyed item would if it could be chosen
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0].caption, "MIRAGEDOTS");
    EXPECT_EQ(platform_.messages[0].text, "Image File Name missing");
    EXPECT_EQ(platform_.messages[0].owner, window_.get());
    EXPECT_TRUE(platform_.started.empty());
}

// The destination is revealed with the window's settings into a PNG of its
// own, which the viewer gets as its only argument; a second reveal makes
// another file, and all go with the window.
TEST_F(RevealDepthTest, ShowsTheDestinationsDepthInTheViewer)
{
    Generate("out.bmp");
    Choose(CommandId::RevealDepth);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(platform_.started.size(), 1u);
    EXPECT_EQ(platform_.started[0].program, "xdg-open");
    ASSERT_EQ(platform_.started[0].arguments.size(), 1);
    const std::string shown = platform_.started[0].arguments[0].toStdString();
    EXPECT_TRUE(shown.ends_with(".png")) << shown;
    EXPECT_NE(std::filesystem::path(shown).parent_path(), std::filesystem::path(destination_).parent_path());
    const Bytes depthMap = ReadWholeFile(shown);
    const DecodedPng decoded = DecodePng(depthMap);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 400);
    EXPECT_EQ(decoded.height, 120);
    // The command line's reveal with the same options, which gives back the
    // source's separations.
    EXPECT_EQ(depthMap, CliReveal());
    CliReveal({"--verify", source_});

    Choose(CommandId::RevealDepth);
    ASSERT_EQ(platform_.started.size(), 2u);
    const std::string second = platform_.started[1].arguments[0].toStdString();
    EXPECT_NE(second, shown);
    EXPECT_TRUE(std::filesystem::exists(shown));
    window_.reset();
    EXPECT_FALSE(std::filesystem::exists(shown));
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST_F(RevealDepthTest, RevealsAPngDestinationToo)
{
    Generate("out.png");
    Choose(CommandId::RevealDepth);
    ASSERT_EQ(platform_.started.size(), 1u);
    EXPECT_EQ(ReadWholeFile(platform_.started[0].arguments[0].toStdString()), CliReveal());
}

// Share of the pixels at which two depth maps of one size agree.
double Agreement(const DecodedPng& a, const DecodedPng& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) same += a.rgb[i] == b.rgb[i];
    return double(same) / double(a.rgb.size());
}

// An oversampled destination's dots are blended, so its repeats are alike
// rather than equal: the window reveals it as the command line does with
// the threshold for blended dots, which brings back more of the depth
// the ordinary destination gives back than exact matching does. The
// source is smooth, a 16-bit dome, where blending is everywhere.
TEST_F(RevealDepthTest, RevealsAnOversampledDestinationWithTheThresholdForBlendedDots)
{
    const std::string dome = directory_.Path("dome.png");
    WriteWholeFile(dome, MakePng(400, 120, 16, 0, [](int x, int y, int) {
                             const double dx = (x - 200) / 90.0, dy = (y - 60) / 50.0;
                             const double r2 = dx * dx + dy * dy;
                             return r2 < 1 ? int(std::lround(65535 * std::sqrt(1 - r2))) : 0;
                         }).Build());
    mapping_ = "depth";
    Generate("plain.png", dome);
    const DecodedPng plain = DecodePng(CliReveal());
    ASSERT_TRUE(plain.ok);

    Choose(CommandId::Oversample4);
    Generate("blended.png", dome);
    Choose(CommandId::RevealDepth);
    ASSERT_TRUE(platform_.messages.empty());
    ASSERT_EQ(platform_.started.size(), 1u);
    const Bytes shown = ReadWholeFile(platform_.started[0].arguments[0].toStdString());
    EXPECT_EQ(shown, CliReveal({"--threshold", "80"}));
    const double withThreshold = Agreement(DecodePng(shown), plain);
    const double exact = Agreement(DecodePng(CliReveal()), plain);
    RecordProperty("agreement_percent_with_threshold", int(100 * withThreshold));
    RecordProperty("agreement_percent_exact", int(100 * exact));
    EXPECT_GT(withThreshold, exact + 0.1) << withThreshold << " " << exact;
}

TEST_F(RevealDepthTest, AFileItCannotRevealIsReportedWithTheRevealsMessage)
{
    struct Case {
        const char* name;
        std::string content;  // empty: no file
        const char* text;
    };
    const Case cases[] = {
        {"missing.bmp", "", "Unable to open the stereogram."},
        {"junk.bmp", "not a picture at all", "The stereogram is not a BMP, Targa, PNG, PGM/PPM, JPEG or WebP picture this program reads."},
    };
    for (const Case& c : cases) {
        platform_.messages.clear();
        ChooseFile(CommandId::DestinationFileButton, directory_.Path(c.name));
        if (!c.content.empty()) WriteWholeFile(directory_.Path(c.name), Bytes(c.content.begin(), c.content.end()));
        Choose(CommandId::RevealDepth);
        ASSERT_EQ(platform_.messages.size(), 1u) << c.name;
        EXPECT_EQ(platform_.messages[0].caption, "Error Message");
        EXPECT_EQ(platform_.messages[0].text, c.text);
        EXPECT_EQ(platform_.messages[0].owner, window_.get());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(platform_.started.empty());
}

// A reveal that fails after the depth map was begun (the stereogram ends
// early) leaves no file under the depth map's name; the next reveal still
// makes its own.
TEST_F(RevealDepthTest, AFailedRevealLeavesNoDepthMap)
{
    Generate("whole.png", MIRAGEDOTS_SOURCE_DIR "/examples/depthmap.bmp");
    const Bytes whole = ReadWholeFile(destination_);
    const std::string cut = directory_.Path("cut.png");
    WriteWholeFile(cut, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
    GenerationSettings settings;
    settings.patternWidth = 80;
    shell::RevealedDepthMaps maps;
    std::string failedPath;
    const Status failed = maps.Reveal(cut, settings, failedPath);
    EXPECT_EQ(failed.message(), (Message{"Error Message", "Unable to read a stereogram row."}));
    ASSERT_FALSE(failedPath.empty());
    EXPECT_FALSE(std::filesystem::exists(failedPath)) << failedPath;
    std::string madePath;
    ASSERT_TRUE(maps.Reveal(destination_, settings, madePath).ok());
    EXPECT_TRUE(std::filesystem::exists(madePath));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(madePath).parent_path())) {
        EXPECT_EQ(entry.path(), madePath);
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace miragedots::testing
