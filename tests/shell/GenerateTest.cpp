/*
 * Presses Generate in a window backed by a scripted platform and looks at the message boxes, the
 * focus, the hint line and the files that result. Refusals by the window's own checks carry the
 * caption "MIRAGEDOTS"; once those checks pass, the run starts and reports its failures under
 * other captions. A successful run is compared byte for byte with the command-line program,
 * started as a separate process on the same depth map. Files of a test lie in the fixture's
 * directory, so a name used twice in one test means the same file.
 */
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>

#include "job/GenerateRequest.h"
#include "tests/shell/support/ShellFixture.h"
#include "tests/support/ProcessRunner.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class GenerateTest : public ShellTest {
protected:
    // The CLI's stereogram for the same depth map and options.
    Bytes CliOutput(const std::string& source, std::vector<std::string> arguments)
    {
        // The counter is raised before use, so the files are cli-1.bmp, cli-2.bmp and so on. With
        // its own name for each run, a result left by an earlier call cannot be read as this
        // one's.
        const std::string out = directory_.Path("cli-" + std::to_string(++cliRuns_) + ".bmp");
        // The two paths go last, after the options: {"--dpi", "100"} becomes --dpi 100 map.bmp
        // cli-1.bmp.
        arguments.insert(arguments.end(), {source, out});
        const ProcessResult cli = RunProcess(MIRAGEDOTS_CLI, arguments);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed
        // run the file is still read.
        EXPECT_EQ(cli.exitCode, 0) << cli.standardError;
        return ReadWholeFile(out);
    }

    // A 4 x 3 PGM.
    static Bytes Pgm()
    {
        // The header gives width 4, height 3 and the greatest value 255. Twelve one-byte samples
        // must follow, here 0, 20, 40 up to 220, which stay within a byte.
        const std::string text = "P5\n4 3\n255\n";
        Bytes bytes(text.begin(), text.end());
        for (int i = 0; i < 12; ++i) bytes.push_back(static_cast<uint8_t>(20 * i));
        return bytes;
    }

    int cliRuns_ = 0;
};

TEST_F(GenerateTest, ChecksRefuseWithTheirMessagesAndFocusGenerate)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* message;
    };
    // The first three cases share one message: a name not yet chosen is refused with the same text
    // as a source named again as destination. The others differ only in file type.
    const std::vector<Case> cases = {
        {"nothing chosen", [] {}, "Source, Destination, and Background files must be different"},
        {"no destination", [this] { ChooseFile(CommandId::SourceFileButton, directory_.Path("map.bmp")); },
         "Source, Destination, and Background files must be different"},
        {"source as destination",
         [this] {
             ChooseFile(CommandId::SourceFileButton, directory_.Path("map.bmp"));
             ChooseFile(CommandId::DestinationFileButton, directory_.Path("map.bmp"));
         },
         "Source, Destination, and Background files must be different"},
        {"BMP source, Targa destination",
         [this] {
             ChooseFile(CommandId::SourceFileButton, directory_.Path("map.bmp"));
             ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.tga"));
         },
         kDestinationLikeSource},
        // A depth map of today's tools is told by its content, whatever
        // its name: a PGM named ".pnm" makes no BMP stereogram.
        {"PGM named .pnm, BMP destination",
         [this] {
             WriteWholeFile(directory_.Path("depth.pnm"), Pgm());
             ChooseFile(CommandId::SourceFileButton, directory_.Path("depth.pnm"));
             ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.bmp"));
         },
         kDestinationLikeSource},
        {"dual image, BMP destination, Targa background",
         [this] {
             ChooseFile(CommandId::SourceFileButton, directory_.Path("map.bmp"));
             ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.bmp"));
             Click(CommandId::DualImageButton);
             ChooseFile(CommandId::BackgroundFileButton, directory_.Path("sky.tga"));
         },
         kDestinationLikeBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWindow();
        // Cleared before the files are chosen, so a box shown by the choosing itself would also
        // break the count of one below.
        platform_.messages.clear();
        c.arrange();
        // A copy taken after the files are chosen, so the comparison at the end covers only what
        // the click did.
        const GenerationSettings before = settings();
        // Stays empty if no box is shown, and then the comparison with GenerateButton fails.
        // Reading the focus inside the hook shows that it moved before the box opened, not after
        // it closed.
        std::optional<CommandId> focusDuringBox;
        platform_.whileShown = [&](const ScriptedPlatform::ShownMessage&) { focusDuringBox = Focused(); };
        Click(CommandId::GenerateButton);
        // The hook refers to a local of this loop pass and must not outlive it.
        platform_.whileShown = nullptr;
        ASSERT_EQ(platform_.messages.size(), 1u);
        EXPECT_EQ(platform_.messages[0].caption, "MIRAGEDOTS");
        EXPECT_EQ(platform_.messages[0].text, c.message);
        EXPECT_EQ(platform_.messages[0].owner, window_.get());
        EXPECT_EQ(focusDuringBox, CommandId::GenerateButton);
        EXPECT_EQ(Focused(), CommandId::GenerateButton);
        EXPECT_EQ(shellState().rememberedFocus, CommandId::GenerateButton);
        EXPECT_EQ(HintShown(), "Use generate to create the stereogram.");
        EXPECT_EQ(settings().sourcePath, before.sourcePath);
        EXPECT_EQ(settings().destinationPath, before.destinationPath);
    }
}

TEST_F(GenerateTest, TargaNamesOfAnyCasePassTheTypeCheck)
{
    // The file is never created. The names differ in case, .TGA against .tga, and still count as
    // one type, so the run starts and fails on the missing source.
    ChooseFile(CommandId::SourceFileButton, directory_.Path("missing.TGA"));
    ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.tga"));
    Click(CommandId::GenerateButton);
    // The run itself reports the missing source; the window's checks said nothing.
    ASSERT_FALSE(platform_.messages.empty());
    for (const auto& message : platform_.messages) EXPECT_NE(message.caption, "MIRAGEDOTS");
    EXPECT_EQ(Focused(), CommandId::GenerateButton);
    EXPECT_EQ(HintShown(), "Use generate to create the stereogram.");
}

// A PGM named ".pnm", or ".data", goes with a Targa destination
// as any PGM does.
TEST_F(GenerateTest, DepthMapsOfAnyNamePassTheTypeCheckByTheirContent)
{
    for (const char* name : {"depth.pnm", "depth.data"}) {
        SCOPED_TRACE(name);
        StartWindow();
        platform_.messages.clear();
        WriteWholeFile(directory_.Path(name), Pgm());
        ChooseFile(CommandId::SourceFileButton, directory_.Path(name));
        ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.tga"));
        Click(CommandId::GenerateButton);
        EXPECT_TRUE(platform_.messages.empty())
            << (platform_.messages.empty() ? std::string() : platform_.messages[0].text.toStdString());
        EXPECT_TRUE(std::filesystem::is_regular_file(directory_.Path("out.tga")));
        // Without this the second name would find the first one's output and pass even if its own
        // run wrote nothing.
        std::filesystem::remove(directory_.Path("out.tga"));
    }
}

TEST_F(GenerateTest, AFailedRunReportsInBoxesOwnedByTheWindow)
{
    ChooseFile(CommandId::SourceFileButton, directory_.Path("missing.bmp"));
    ChooseFile(CommandId::DestinationFileButton, directory_.Path("out.bmp"));
    Click(CommandId::GenerateButton);
    ASSERT_GE(platform_.messages.size(), 1u);
    for (const auto& message : platform_.messages) EXPECT_EQ(message.owner, window_.get());
    EXPECT_EQ(Focused(), CommandId::GenerateButton);
    EXPECT_EQ(HintShown(), "Use generate to create the stereogram.");
    // Null means that no wait cursor is left on the application's stack, even though the run
    // failed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(GenerateTest, MakesTheSameFileAsTheCommandLineThenNewDots)
{
    const std::string source = MakeDepthMap("map.bmp", 150, 97);
    const std::string destination = directory_.Path("out.bmp");
    ChooseFile(CommandId::SourceFileButton, source);
    ChooseFile(CommandId::DestinationFileButton, destination);
    Click(CommandId::GenerateButton);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(HintShown(), "Use generate to create the stereogram.");
    EXPECT_EQ(shellState().progressWidth, 452);  // the bar ran to its end
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const Bytes first = ReadWholeFile(destination);
    // Two empty files would compare equal, so an empty result has to stop the test first.
    ASSERT_FALSE(first.empty());
    // No options are passed: the window's starting settings and first dots must equal the command
    // line's defaults.
    EXPECT_EQ(first, CliOutput(source, {}));

    // The generator is not reseeded: a second run continues its sequence.
    Click(CommandId::GenerateButton);
    const Bytes second = ReadWholeFile(destination);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_NE(second, first);
}

TEST_F(GenerateTest, PassesEveryPanelAndMenuSettingToTheRun)
{
    const std::string source = MakeDepthMap("map.bmp", 211, 64);
    const std::string destination = directory_.Path("out.bmp");
    ChooseFile(CommandId::SourceFileButton, source);
    ChooseFile(CommandId::DestinationFileButton, destination);
    // The three numbers and three menu choices each have a matching option in the command line
    // below, such as 90 with --pattern-width and MaximizeDepth with --mapping depth. One run only:
    // a second would continue the dot sequence and differ from a fresh process.
    Enter(CommandId::PatternWidthField, "90");
    Enter(CommandId::PixelDensityField, "30");
    Enter(CommandId::DotsPerInchField, "100");
    Choose(CommandId::Converging);
    Choose(CommandId::AddGuideDots);
    Choose(CommandId::MaximizeDepth);
    Click(CommandId::GenerateButton);
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(ReadWholeFile(destination),
              CliOutput(source, {"--pattern-width", "90", "--density", "30", "--dpi", "100", "--converging",
                                 "--guide-dots", "--mapping", "depth"}));
}

}  // namespace
}  // namespace miragedots::testing
