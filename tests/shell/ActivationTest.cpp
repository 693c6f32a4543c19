/*
 * Takes the main window out of and back into the foreground and checks what happens to a
 * half-typed number, the focus and the hint. A second plain window plays the other program.
 * Deactivate and Reactivate wait until the window system has really moved the activation, so the
 * checks after them see the settled state. Leaving a number field ends the entry and moves the
 * focus to Exit, while a focused button keeps its place.
 */
#include <QTest>

#include "shell/NumberField.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class ActivationTest : public ShellTest {
protected:
    // Another program's window takes over, then ours comes back.
    void Deactivate()
    {
        other_.resize(200, 100);
        other_.show();
        other_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other_));
        ASSERT_FALSE(window().isActiveWindow());
    }
    void Reactivate()
    {
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }
    // Asks the window, not the application, because an inactive window still remembers its focus
    // widget while the application's focus is elsewhere.
    std::optional<CommandId> WindowFocus() { return panel().controlId(window().focusWidget()); }

    QWidget other_;
};

// 77 is an acceptable width, so leaving stores it. The focus and hint move to Exit already while
// the window is inactive, and coming back merely shows them.
TEST_F(ActivationTest, LeavingWhileTypingCommitsTheEntryAndReturnsToExit)
{
    Type(CommandId::PatternWidthField, "77");
    Deactivate();
    EXPECT_EQ(settings().patternWidth, 77);
    EXPECT_EQ(FieldText(CommandId::PatternWidthField), "77");
    EXPECT_EQ(WindowFocus(), CommandId::ExitButton);
    EXPECT_EQ(shellState().rememberedFocus, CommandId::ExitButton);
    EXPECT_EQ(shellState().currentHint, shell::Hint::Exit);
    Reactivate();
    EXPECT_EQ(Focused(), CommandId::ExitButton);
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
}

// 5 is refused as a width: one beep, and both the setting and the field go back to 60, the value
// before the typing.
TEST_F(ActivationTest, LeavingWithABadEntryBeepsAndRestores)
{
    Type(CommandId::PatternWidthField, "5");
    Deactivate();
    EXPECT_EQ(platform_.beeps, 1);
    EXPECT_EQ(settings().patternWidth, 60);
    EXPECT_EQ(FieldText(CommandId::PatternWidthField), "60");
}

TEST_F(ActivationTest, ReactivationReturnsTheFocusAndHintOfAButton)
{
    Click(CommandId::SourceFileButton);  // cancelled
    Deactivate();
    Reactivate();
    EXPECT_EQ(Focused(), CommandId::SourceFileButton);
    EXPECT_EQ(HintShown(), "Select source image file. (16 color BMP, Targa, PNG, PGM/PPM or PFM)");
}

// The focus leaves the number field as soon as the window is minimised, so the state is checked
// before it is restored.
TEST_F(ActivationTest, MinimisingAndRestoringShowsTheExitHintWithTheFocusOnExit)
{
    Click(CommandId::DotsPerInchField);
    EXPECT_EQ(HintShown(), "Enter target dots/inch. (10 - 4000)");
    window().showMinimized();
    EXPECT_EQ(shellState().rememberedFocus, CommandId::ExitButton);
    EXPECT_EQ(WindowFocus(), CommandId::ExitButton);
    EXPECT_EQ(shellState().currentHint, shell::Hint::Exit);
    window().showNormal();
    Reactivate();
    EXPECT_EQ(Focused(), CommandId::ExitButton);
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
}

TEST_F(ActivationTest, ASecondStartBringsTheWindowForward)
{
    window().showMinimized();
    // The window must come out of its minimised state as well as being raised.
    window().bringToFront();
    EXPECT_FALSE(window().isMinimized());
    EXPECT_TRUE(window().isVisible());
}

}  // namespace
}  // namespace miragedots::testing
