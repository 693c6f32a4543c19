// Options > Hidden-Surface Removal, offscreen: a check item kept in the
// settings file that greys the depth-mapping items, and switches the
// preview at once.

#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include "shell/PreviewView.h"
#include "shell/PreviewWindow.h"
#include "shell/SettingsFile.h"
#include "tests/shell/support/PreviewChecks.h"
#include "tests/shell/support/ShellFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/ProcessRunner.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

// The items tested as one group: they are greyed while hidden-surface removal is on and come back
// when it is off.
constexpr CommandId kMappingItems[] = {CommandId::MaximizeQuality, CommandId::MaximizeDepth,
                                       CommandId::MaximizeLevels};

// Adds to the shell fixture a check of the greyed items, a reader for the kept value, and a
// comparison of the preview with the command line's picture.
class HiddenSurfaceItemTest : public ShellTest {
protected:
    // True when all the mapping items are in the asked state. MappingItemsEnabled(false) therefore
    // demands that each one is greyed, which is more than negating MappingItemsEnabled(true): that
    // would pass with a single item greyed.
    bool MappingItemsEnabled(bool enabled)
    {
        for (const CommandId id : kMappingItems)
            if (window().action(id)->isEnabled() != enabled) return false;
        return true;
    }

    // Reads the file, not the window, so a match shows that the choice was written and not merely
    // held in memory.
    std::string Kept() const { return shell::ReadProfileString(SettingsPath(), "options", "hiddensurface", ""); }

    // Waits for the preview's rows in view, then compares every pixel at
    // 100 % with the command line's stereogram.
    void ExpectPreviewIs(const std::string& source, std::vector<std::string> arguments, const std::string& what)
    {
        // A failed ASSERT in here leaves this helper alone; the calling test goes on with its next
        // step.
        shell::PreviewWindow& preview = *window().preview();
        ASSERT_TRUE(WaitForPreview(preview)) << what;
        // The counter gives each comparison its own file, cli-1.bmp, then cli-2.bmp, so a run is
        // never compared with an earlier run's output.
        const std::string out = directory_.Path("cli-" + std::to_string(++runs_) + ".bmp");
        arguments.insert(arguments.end(), {"--quiet", source, out});
        const ProcessResult cli = RunProcess(MIRAGEDOTS_CLI, arguments);
        ASSERT_EQ(cli.exitCode, 0) << cli.standardError;
        const auto expected = DecodePicture(ReadWholeFile(out));
        ASSERT_TRUE(expected.has_value());
        shell::PreviewView& view = *preview.view();
        // The width is settled before the pixels, so that a picture of another size is reported as
        // such and not as a mass of differing pixels.
        ASSERT_EQ(view.pictureWidth(), expected->width) << what;
        const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(DifferingPixels(shown, *expected), 0) << what;
    }

    int runs_ = 0;
};

TEST_F(HiddenSurfaceItemTest, IsACheckItemKeptInTheSettingsFileThatGreysTheMappings)
{
    EXPECT_EQ(window().action(CommandId::HiddenSurface)->text(), "&Hidden-Surface Removal");
    EXPECT_TRUE(window().action(CommandId::HiddenSurface)->isCheckable());
    EXPECT_FALSE(ItemChecked(CommandId::HiddenSurface));
    EXPECT_TRUE(MappingItemsEnabled(true));

    Choose(CommandId::HiddenSurface);
    EXPECT_TRUE(ItemChecked(CommandId::HiddenSurface));
    EXPECT_TRUE(window().programState().settings.hiddenSurface);
    EXPECT_TRUE(MappingItemsEnabled(false));
    EXPECT_EQ(Kept(), "1");

    // On at the next start, the mappings greyed.
    StartWindow();
    EXPECT_TRUE(ItemChecked(CommandId::HiddenSurface));
    EXPECT_TRUE(window().programState().settings.hiddenSurface);
    EXPECT_TRUE(MappingItemsEnabled(false));

    Choose(CommandId::HiddenSurface);
    EXPECT_FALSE(ItemChecked(CommandId::HiddenSurface));
    EXPECT_FALSE(window().programState().settings.hiddenSurface);
    EXPECT_TRUE(MappingItemsEnabled(true));
    EXPECT_EQ(Kept(), "0");
}

TEST_F(HiddenSurfaceItemTest, SwitchesThePreviewAtOnce)
{
    // The map is much smaller than the 700 x 500 preview set below, which leaves room for the
    // whole picture in one grab.
    const std::string source = MakeDepthMap("box.bmp", 143, 77);
    Choose(CommandId::Preview);
    ASSERT_TRUE(window().preview()->isVisible());
    window().preview()->resize(700, 500);
    QApplication::processEvents();
    ChooseFile(CommandId::SourceFileButton, source);
    ExpectPreviewIs(source, {}, "off");
    Choose(CommandId::HiddenSurface);
    ExpectPreviewIs(source, {"--hidden-surface"}, "on");
    Choose(CommandId::HiddenSurface);
    // Going back is compared as well, against a fresh run without the option: a preview that
    // switched on but kept the old picture afterwards would fail here.
    ExpectPreviewIs(source, {}, "off again");
}

}  // namespace
}  // namespace miragedots::testing
