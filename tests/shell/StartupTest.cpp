#include <QAbstractButton>

#include "shell/NumberField.h"
#include "tests/shell/support/ShellFixture.h"
#include "tests/support/FreshWindowDefaults.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class StartupTest : public ShellTest {};

TEST_F(StartupTest, WindowIsTheFixedSizeMiragedotsWindow)
{
    EXPECT_EQ(window().windowTitle(), "MIRAGEDOTS");
    EXPECT_EQ(window().size(), QSize(475, 435));
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_FALSE(window().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(panel().width(), 475);
}

TEST_F(StartupTest, StartsCentredAQuarterOfTheFreeHeightFromTheTop)
{
    EXPECT_EQ(shell::MainWindow::StartPosition(QRect(0, 0, 1024, 768), QSize(475, 435)), QPoint(274, 83));
    EXPECT_EQ(shell::MainWindow::StartPosition(QRect(0, 0, 1920, 1080), QSize(475, 435)), QPoint(722, 161));
}

TEST_F(StartupTest, ShowsExitHintFocusOnExitAndDefaultNumbers)
{
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
    EXPECT_EQ(Focused(), CommandId::ExitButton);
    EXPECT_EQ(shellState().rememberedFocus, CommandId::ExitButton);
    EXPECT_EQ(FieldText(CommandId::PatternWidthField), "60");
    EXPECT_EQ(FieldText(CommandId::PixelDensityField), "50");
    EXPECT_EQ(FieldText(CommandId::DepthFactorField), "50");
    EXPECT_EQ(FieldText(CommandId::DotsPerInchField), "80");
    const GenerationSettings& s = settings();
    ExpectFreshWindowDefaults(s);
    EXPECT_TRUE(s.sourcePath.empty() && s.destinationPath.empty() && s.backgroundPath.empty() &&
                s.colorFilePath.empty());
}

TEST_F(StartupTest, MenuChecksAndGreyedItems)
{
    const CommandId checked[] = {CommandId::Diverging, CommandId::DisableFilter, CommandId::MaximizeLevels,
                                 CommandId::NoGuideDots, CommandId::UseRed};
    const CommandId unchecked[] = {CommandId::Converging,   CommandId::EnableFilter, CommandId::MaximizeQuality,
                                   CommandId::MaximizeDepth, CommandId::AddGuideDots, CommandId::UseGreen,
                                   CommandId::UseBlue};
    for (CommandId id : checked) EXPECT_TRUE(ItemChecked(id)) << static_cast<int>(id);
    for (CommandId id : unchecked) EXPECT_FALSE(ItemChecked(id)) << static_cast<int>(id);

    const CommandId greyed[] = {CommandId::ViewSource, CommandId::ViewDestination, CommandId::ViewBackground};
    const CommandId enabled[] = {CommandId::Exit,        CommandId::Preferences, CommandId::Browse,
                                 CommandId::HelpContents, CommandId::HelpSearch, CommandId::About};
    for (CommandId id : greyed) EXPECT_FALSE(ItemEnabled(id)) << static_cast<int>(id);
    for (CommandId id : enabled) EXPECT_TRUE(ItemEnabled(id)) << static_cast<int>(id);
}

TEST_F(StartupTest, PanelControlsAndTheirStates)
{
    for (const shell::ControlPlacement& placement : shell::kPanelControls) {
        QWidget* control = panel().control(placement.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), QRect(placement.x, placement.y, placement.width, placement.height)) << placement.text;
        EXPECT_EQ(control->isEnabled(), placement.createdEnabled) << placement.text;
        if (auto* button = panel().button(placement.id)) {
            EXPECT_EQ(button->text(), QString::fromLatin1(placement.text));
        }
    }
    EXPECT_TRUE(panel().button(CommandId::BlackWhiteButton)->isChecked());
    EXPECT_FALSE(panel().button(CommandId::RandomColorButton)->isChecked());
    EXPECT_FALSE(panel().button(CommandId::CustomColorButton)->isChecked());
    EXPECT_FALSE(panel().button(CommandId::DualImageButton)->isChecked());

    EXPECT_TRUE(shellState().patternWidthActive);
    EXPECT_TRUE(shellState().pixelDensityActive);
    EXPECT_FALSE(shellState().depthFactorActive);
    EXPECT_TRUE(shellState().dotsPerInchActive);
    EXPECT_EQ(shellState().currentIcon, 0);
    EXPECT_TRUE(shellState().sourceName.empty());
}

}  // namespace
}  // namespace miragedots::testing
