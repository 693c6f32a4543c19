#include <QAbstractButton>

#include "shell/NumberField.h"
#include "tests/shell/support/ShellFixture.h"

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

TEST_F(StartupTest, ShowsExitHintFocusOnExitAndDefaultNumbers)
{
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
    EXPECT_EQ(Focused(), CommandId::ExitButton);
    EXPECT_EQ(shellState().rememberedFocus, CommandId::ExitButton);
    EXPECT_EQ(FieldText(CommandId::PatternWidthField), "60");
    EXPECT_EQ(FieldText(CommandId::PixelDensityField), "50");
    EXPECT_EQ(FieldText(CommandId::DepthFactorField), "50");
    EXPECT_EQ(FieldText(CommandId::DotsPerInchField), "80");
    EXPECT_EQ(settings().patternWidth, 60);
    EXPECT_EQ(settings().outputStyle, OutputStyle::BlackWhiteRds);
}

}  // namespace
}  // namespace miragedots::testing
