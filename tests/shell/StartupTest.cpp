/*
 * Checks what a new window looks like before anyone has touched it: its frame and place on the
 * screen, the hint, focus and numbers, the menu, and each control on the panel. The tests only
 * read the window that the fixture provides, so none depends on another. Expected values are
 * mostly written out as literals, which means a deliberate change of layout or default has to be
 * made here too. Several facts are checked twice, once as the widgets show them and once as the
 * shell state records them, since the two can drift apart.
 */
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
    // Equal limits are what keep the window from being resized; the size alone would only hold at
    // the start.
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    EXPECT_FALSE(window().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(panel().width(), 475);
}

TEST_F(StartupTest, StartsCentredAQuarterOfTheFreeHeightFromTheTop)
{
    // Half the free width and a quarter of the free height, both rounded down: (1024 - 475) / 2 =
    // 274.5 gives 274, and (768 - 435) / 4 = 83.25 gives 83.
    EXPECT_EQ(shell::MainWindow::StartPosition(QRect(0, 0, 1024, 768), QSize(475, 435)), QPoint(274, 83));
    EXPECT_EQ(shell::MainWindow::StartPosition(QRect(0, 0, 1920, 1080), QSize(475, 435)), QPoint(722, 161));
}

TEST_F(StartupTest, ShowsExitHintFocusOnExitAndDefaultNumbers)
{
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
    EXPECT_EQ(Focused(), CommandId::ExitButton);
    // The focus the shell remembers is kept apart from the widget that really has it, so both must
    // start on the same button.
    EXPECT_EQ(shellState().rememberedFocus, CommandId::ExitButton);
    EXPECT_EQ(FieldText(CommandId::PatternWidthField), "60");
    EXPECT_EQ(FieldText(CommandId::PixelDensityField), "50");
    EXPECT_EQ(FieldText(CommandId::DepthFactorField), "50");
    EXPECT_EQ(FieldText(CommandId::DotsPerInchField), "80");
    const GenerationSettings& s = settings();
    // The texts above are what the fields show; this looks at the settings behind them.
    ExpectFreshWindowDefaults(s);
    EXPECT_TRUE(s.sourcePath.empty() && s.destinationPath.empty() && s.backgroundPath.empty() &&
                s.colorFilePath.empty());
}

TEST_F(StartupTest, MenuChecksAndGreyedItems)
{
    // Both lists are needed: an extra check mark on an alternative is as wrong as a missing one.
    const CommandId checked[] = {CommandId::Diverging, CommandId::DisableFilter, CommandId::MaximizeLevels,
                                 CommandId::NoGuideDots, CommandId::UseRed};
    const CommandId unchecked[] = {CommandId::Converging,   CommandId::EnableFilter, CommandId::MaximizeQuality,
                                   CommandId::MaximizeDepth, CommandId::AddGuideDots, CommandId::UseGreen,
                                   CommandId::UseBlue};
    // The number printed on failure is the command's enum value, as the loop alone would not tell
    // which item failed.
    for (CommandId id : checked) EXPECT_TRUE(ItemChecked(id)) << static_cast<int>(id);
    for (CommandId id : unchecked) EXPECT_FALSE(ItemChecked(id)) << static_cast<int>(id);

    // Nothing can be viewed yet, as all the paths start empty. The source item becomes available
    // once a source is taken.
    const CommandId greyed[] = {CommandId::ViewSource, CommandId::ViewDestination, CommandId::ViewBackground};
    const CommandId enabled[] = {CommandId::Exit,        CommandId::Preferences, CommandId::Browse,
                                 CommandId::HelpContents, CommandId::HelpSearch, CommandId::About};
    for (CommandId id : greyed) EXPECT_FALSE(ItemEnabled(id)) << static_cast<int>(id);
    for (CommandId id : enabled) EXPECT_TRUE(ItemEnabled(id)) << static_cast<int>(id);
}

TEST_F(StartupTest, PanelControlsAndTheirStates)
{
    // Written out here rather than taken from the table the panel is built from.
    struct Expected {
        CommandId id;
        const char* text;  // a button's caption, a field's starting number
        // Left, top, width and height, relative to the panel, which the loop below checks to be
        // the control's parent.
        QRect geometry;
        bool enabled;
    };
    // In a button's text "&" marks the shortcut letter and "&&" stands for a plain ampersand; the
    // comparison is with the raw text, so both are spelled out. The style buttons lie 22 apart at
    // a height of 22 and so touch without overlapping.
    const Expected controls[] = {
        {CommandId::SourceFileButton, "&Source File...", {20, 20, 138, 23}, true},
        {CommandId::DestinationFileButton, "&Destination File...", {20, 50, 138, 23}, true},
        {CommandId::BackgroundFileButton, "&Background File...", {20, 80, 138, 23}, false},
        {CommandId::ColorFileButton, "&Color File...", {20, 110, 138, 23}, false},
        {CommandId::CreateColorButton, "C&reate Color...", {20, 140, 138, 23}, false},
        {CommandId::PatternWidthField, "60", {310, 145, 38, 17}, true},
        {CommandId::PixelDensityField, "50", {310, 171, 38, 17}, true},
        {CommandId::DepthFactorField, "50", {310, 197, 38, 17}, true},
        {CommandId::DotsPerInchField, "80", {310, 223, 38, 17}, true},
        {CommandId::BlackWhiteButton, "Black && White RDS", {45, 268, 200, 22}, true},
        {CommandId::RandomColorButton, "Random Color RDS", {45, 290, 200, 22}, true},
        {CommandId::CustomColorButton, "Custom Color RDS", {45, 312, 200, 22}, true},
        {CommandId::DualImageButton, "Dual-Image Stereogram", {45, 334, 200, 22}, true},
        {CommandId::GenerateButton, "&Generate", {379, 5, 80, 26}, true},
        {CommandId::ExitButton, "E&xit", {379, 37, 80, 26}, true},
    };
    for (const Expected& expected : controls) {
        QWidget* control = panel().control(expected.id);
        // Stops the test here, since the lines below use the pointer.
        ASSERT_NE(control, nullptr) << expected.text;
        EXPECT_EQ(control->parentWidget(), &panel()) << expected.text;
        EXPECT_EQ(control->geometry(), expected.geometry) << expected.text;
        EXPECT_EQ(control->isEnabled(), expected.enabled) << expected.text;
        // Gives null for a number field, whose text is then read through FieldText().
        if (auto* button = panel().button(expected.id)) {
            EXPECT_EQ(button->text(), expected.text);
        } else {
            EXPECT_EQ(FieldText(expected.id), expected.text);
        }
    }
    EXPECT_TRUE(panel().button(CommandId::BlackWhiteButton)->isChecked());
    EXPECT_FALSE(panel().button(CommandId::RandomColorButton)->isChecked());
    EXPECT_FALSE(panel().button(CommandId::CustomColorButton)->isChecked());
    EXPECT_FALSE(panel().button(CommandId::DualImageButton)->isChecked());

    EXPECT_TRUE(shellState().patternWidthActive);
    EXPECT_TRUE(shellState().pixelDensityActive);
    // Differs from the widget: the depth factor field is enabled in the table above while this
    // flag is off, so neither can be derived from the other.
    EXPECT_FALSE(shellState().depthFactorActive);
    EXPECT_TRUE(shellState().dotsPerInchActive);
    EXPECT_EQ(shellState().currentIcon, 0);
    EXPECT_TRUE(shellState().sourceName.empty());
}

}  // namespace
}  // namespace miragedots::testing
