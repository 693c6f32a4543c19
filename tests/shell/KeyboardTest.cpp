// The panel driven from the keyboard in the window: keys reach the focused
// control as the toolkit delivers them, and the focus, the hint line, the
// remembered control, the beeps and the commands are looked at afterwards.

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "shell/NumberField.h"
#include "shell/PanelButton.h"
#include "shell/StyleButton.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;
using shell::Hint;

// Keys go to whatever widget has the focus at that moment, so a row of calls follows the focus as
// the panel moves it, and a test's later steps depend on its earlier ones.
class KeyboardTest : public ShellTest {
protected:
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        // A failed ASSERT leaves only this helper; the calling test runs on with its next step.
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }
    void Tab() { Press(Qt::Key_Tab); }
    // Qt delivers Shift+Tab as the key Backtab with the Shift modifier, not as Tab with Shift.
    void ShiftTab() { Press(Qt::Key_Backtab, Qt::ShiftModifier); }

    // The focus is on `control`, its hint is shown and it is remembered.
    void ExpectFocusOn(CommandId control, const char* step)
    {
        // Three separate things are compared: the focus itself, the text on the hint line and the
        // control kept in the shell's state. A focus move has to update all of them.
        EXPECT_EQ(Focused(), control) << step;
        EXPECT_EQ(HintShown(), shell::HintText(shell::HintOf(control))) << step;
        EXPECT_EQ(shellState().rememberedFocus, control) << step;
    }
};

TEST_F(KeyboardTest, TabWalksThePanelFromExitAndBack)
{
    ASSERT_EQ(Focused(), CommandId::ExitButton);
    // Eight steps lead round to Exit again. The depth factor is passed over, since no Targa source
    // is chosen, and the style buttons make a single stop, at the chosen one.
    for (CommandId next : {CommandId::SourceFileButton, CommandId::DestinationFileButton, CommandId::PatternWidthField,
                           CommandId::PixelDensityField, CommandId::DotsPerInchField, CommandId::BlackWhiteButton,
                           CommandId::GenerateButton, CommandId::ExitButton}) {
        Tab();
        ExpectFocusOn(next, "Tab");
    }
    for (CommandId next : {CommandId::GenerateButton, CommandId::BlackWhiteButton, CommandId::DotsPerInchField}) {
        ShiftTab();
        ExpectFocusOn(next, "Shift+Tab");
    }
    EXPECT_EQ(platform_.beeps, 0);
}

TEST_F(KeyboardTest, TargaSourceBringsTheDepthFactorIntoTheOrder)
{
    // Only the name is given here and no file is written: the ending .tga is enough to make the
    // depth factor active. It then stands between pixel density and dots per inch.
    ChooseFile(CommandId::SourceFileButton, directory_.Path("map.tga"));
    ASSERT_EQ(Focused(), CommandId::SourceFileButton);
    for (CommandId next : {CommandId::DestinationFileButton, CommandId::PatternWidthField,
                           CommandId::PixelDensityField, CommandId::DepthFactorField, CommandId::DotsPerInchField}) {
        Tab();
        ExpectFocusOn(next, "Tab");
    }
}

// The focus left on the depth factor when a BMP source makes it inactive:
// Tab does nothing, Shift+Tab beeps.
TEST_F(KeyboardTest, InactiveFocusedFieldTabDoesNothingShiftTabBeeps)
{
    ChooseFile(CommandId::SourceFileButton, directory_.Path("map.tga"));
    // From the source button the four steps are destination, pattern width, pixel density and
    // depth factor.
    for (int i = 0; i < 4; ++i) Tab();
    ASSERT_EQ(Focused(), CommandId::DepthFactorField);
    // The answer has to be queued before the key, because the chooser opens and closes while the
    // key is being handled. The letter works from inside the field and leaves the focus there,
    // which is how an inactive field comes to hold it.
    platform_.Answer(QString::fromStdString(directory_.Path("map.bmp")));
    Press(Qt::Key_S);  // the source chooser, from the field
    ASSERT_FALSE(shellState().depthFactorActive);
    ASSERT_EQ(Focused(), CommandId::DepthFactorField);
    Tab();
    EXPECT_EQ(Focused(), CommandId::DepthFactorField);
    EXPECT_EQ(platform_.beeps, 0);
    ShiftTab();
    EXPECT_EQ(Focused(), CommandId::DepthFactorField);
    // The count runs over the whole test, so 1 means that Shift+Tab alone beeped.
    EXPECT_EQ(platform_.beeps, 1);
}

TEST_F(KeyboardTest, ArrowsMoveInTheStyleGroupWithoutChoosing)
{
    // Source, destination, the three number fields, then the chosen style button.
    for (int i = 0; i < 6; ++i) Tab();
    ASSERT_EQ(Focused(), CommandId::BlackWhiteButton);
    // Down runs from Random through Custom to Dual-Image and on round to Black & White; Up on
    // Black & White takes the last step backwards. Left and Right are their own moves: Left on
    // Black & White lands on Random, Right on Dual-Image on Custom.
    Press(Qt::Key_Up);
    ExpectFocusOn(CommandId::DualImageButton, "Up on Black & White");
    Press(Qt::Key_Down);
    ExpectFocusOn(CommandId::BlackWhiteButton, "Down on Dual-Image");
    Press(Qt::Key_Left);
    ExpectFocusOn(CommandId::RandomColorButton, "Left on Black & White");
    Press(Qt::Key_Down);
    ExpectFocusOn(CommandId::CustomColorButton, "Down on Random");
    Press(Qt::Key_Down);
    ExpectFocusOn(CommandId::DualImageButton, "Down on Custom");
    Press(Qt::Key_Right);
    ExpectFocusOn(CommandId::CustomColorButton, "Right on Dual-Image");
    // Seven arrow keys have moved only the focus. Space is what chooses the focused style.
    EXPECT_EQ(settings().outputStyle, OutputStyle::BlackWhiteRds);
    Press(Qt::Key_Space);
    EXPECT_EQ(settings().outputStyle, OutputStyle::CustomColorRds);
    EXPECT_TRUE(panel().button(CommandId::CustomColorButton)->isChecked());
}

TEST_F(KeyboardTest, ArrowsInANumberFieldMoveTheCaret)
{
    Tab();
    Tab();
    Tab();
    ASSERT_EQ(Focused(), CommandId::PatternWidthField);
    // In the style group these keys would move the focus; a number field must keep it.
    Press(Qt::Key_Down);
    Press(Qt::Key_Up);
    EXPECT_EQ(Focused(), CommandId::PatternWidthField);
}

// Each letter alone and with Alt, typed into the Pattern Width field, sends
// its command and never reaches the field.
TEST_F(KeyboardTest, MnemonicLettersAloneAndWithAlt)
{
    // One key press and the title of the chooser it should open, or null where it should open
    // none.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* chooserTitle;  // null: no chooser
    };
    const Case cases[] = {
        {Qt::Key_S, Qt::NoModifier, "Source File"},
        {Qt::Key_S, Qt::ShiftModifier, "Source File"},
        {Qt::Key_S, Qt::AltModifier, "Source File"},
        {Qt::Key_D, Qt::NoModifier, "Destination File"},
        {Qt::Key_D, Qt::AltModifier, "Destination File"},
        {Qt::Key_B, Qt::NoModifier, "Background File"},  // sent although the button is disabled
        {Qt::Key_B, Qt::AltModifier, "Background File"},
        {Qt::Key_C, Qt::NoModifier, nullptr},  // only in the custom-colour style
    };
    for (const Case& c : cases) {
        // The focus is put back in the field for each case, since the command before may have
        // moved it, and old requests are dropped so that one request means this key's.
        Click(CommandId::PatternWidthField);
        platform_.requests.clear();
        QTest::keyClick(panel().control(CommandId::PatternWidthField), c.key, c.modifiers);
        if (c.chooserTitle == nullptr) {
            EXPECT_TRUE(platform_.requests.empty()) << c.key;
        } else {
            ASSERT_EQ(platform_.requests.size(), 1u) << c.key;
            EXPECT_EQ(platform_.requests[0].title, c.chooserTitle) << c.key;
        }
        // 60 is the starting width. A letter that reached the field would have changed this text.
        EXPECT_EQ(FieldText(CommandId::PatternWidthField), "60") << c.key;
    }
    // The same key C, refused in the loop above, opens the colour file chooser once the
    // custom-colour style is chosen.
    Click(CommandId::CustomColorButton);
    Click(CommandId::PatternWidthField);
    platform_.requests.clear();
    QTest::keyClick(panel().control(CommandId::PatternWidthField), Qt::Key_C);
    ASSERT_EQ(platform_.requests.size(), 1u);
    EXPECT_EQ(platform_.requests[0].title, "Color File");
}

// Alt+C stays the Configure menu's, even in the custom-colour style.
TEST_F(KeyboardTest, AltCOpensTheConfigureMenuNotTheColorFile)
{
    Click(CommandId::CustomColorButton);
    platform_.requests.clear();
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(platform_.requests.empty());
    // An open menu is the application's active popup, which is how it is found without knowing the
    // menu bar.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu opened";
    EXPECT_EQ(menu->title(), "&Configure");
    // An open popup takes the keyboard and mouse for itself, so it is closed before the test ends.
    menu->close();
}

TEST_F(KeyboardTest, DigitsStillReachTheField)
{
    Type(CommandId::PixelDensityField, QStringLiteral("42"));
    EXPECT_EQ(panel().field(CommandId::PixelDensityField)->text(), "42");
}

TEST_F(KeyboardTest, XInPatternWidthEndsTheProgram)
{
    Click(CommandId::PatternWidthField);
    QTest::keyClick(panel().control(CommandId::PatternWidthField), Qt::Key_X);
    EXPECT_FALSE(window().isVisible());
}

// From every control of the Tab order, buttons and number fields alike.
TEST_F(KeyboardTest, GGeneratesFromAnyControl)
{
    const CommandId order[] = {CommandId::ExitButton,        CommandId::SourceFileButton,
                               CommandId::DestinationFileButton, CommandId::PatternWidthField,
                               CommandId::PixelDensityField, CommandId::DotsPerInchField,
                               CommandId::BlackWhiteButton,  CommandId::GenerateButton};
    for (const CommandId control : order) {
        // Each G leaves the focus on Generate, so the walk starts there every time after the
        // first: one Tab to Exit, seven to Black & White, none to Generate itself. The limit of 10
        // turns a control that is never reached into a failure at the ASSERT instead of an endless
        // loop.
        for (int steps = 0; Focused() != control && steps < 10; ++steps) Tab();
        ASSERT_EQ(Focused(), control);
        // Messages add up over the loop, so each key is measured against the count just before it.
        const size_t before = platform_.messages.size();
        Press(Qt::Key_G);  // no files chosen: the shell's own check refuses
        EXPECT_EQ(platform_.messages.size(), before + 1) << static_cast<int>(control);
        EXPECT_EQ(Focused(), CommandId::GenerateButton) << static_cast<int>(control);
    }
}

TEST_F(KeyboardTest, ClicksOnAnInactiveFieldAreRefused)
{
    Click(CommandId::DepthFactorField);
    EXPECT_EQ(Focused(), CommandId::ExitButton);
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
    // The same click is accepted once a Targa source has made the field active.
    ChooseFile(CommandId::SourceFileButton, directory_.Path("map.tga"));
    Click(CommandId::DepthFactorField);
    EXPECT_EQ(Focused(), CommandId::DepthFactorField);
}

// A focus move by the mouse alone, before any command, shows the hint.
TEST_F(KeyboardTest, MouseFocusMovesShowTheHint)
{
    QWidget* dual = panel().control(CommandId::DualImageButton);
    // Looked at between press and release: the press alone moves the focus. The release at (-50,
    // -50) lies outside the button and so makes no click, which is why the style stays as it was.
    QTest::mousePress(dual, Qt::LeftButton, Qt::NoModifier, QPoint(5, dual->height() / 2));
    ExpectFocusOn(CommandId::DualImageButton, "pressed");
    QTest::mouseRelease(dual, Qt::LeftButton, Qt::NoModifier, QPoint(-50, -50));
    EXPECT_EQ(settings().outputStyle, OutputStyle::BlackWhiteRds);
}

// The focused push button and style button wear a dotted frame from the start.
TEST_F(KeyboardTest, FocusedButtonsShowADottedFrame)
{
    // Looks at the frame's top left corner and the next pixels along both edges: black, not black,
    // black. A solid frame fails at the second pixel and a missing one at the first. RGB_MASK
    // drops the alpha channel, so only the colour is compared.
    const auto dotted = [](QWidget* widget, QRect frame) {
        const QImage image = widget->grab().toImage();
        const auto black = [&image](int x, int y) { return (image.pixel(x, y) & RGB_MASK) == 0; };
        return black(frame.left(), frame.top()) && !black(frame.left() + 1, frame.top()) &&
               black(frame.left() + 2, frame.top()) && black(frame.left(), frame.top() + 2) &&
               !black(frame.left(), frame.top() + 1);
    };
    auto* exit = static_cast<shell::PanelButton*>(panel().control(CommandId::ExitButton));
    auto* generate = static_cast<shell::PanelButton*>(panel().control(CommandId::GenerateButton));
    auto* style = static_cast<shell::StyleButton*>(panel().control(CommandId::BlackWhiteButton));
    EXPECT_TRUE(dotted(exit, exit->focusFrame()));
    EXPECT_FALSE(dotted(generate, generate->focusFrame()));
    EXPECT_FALSE(dotted(style, style->focusFrame()));
    // Two steps back from Exit: Generate, then Black & White. The frame must go with the focus and
    // leave Exit.
    ShiftTab();
    ShiftTab();
    ASSERT_EQ(Focused(), CommandId::BlackWhiteButton);
    EXPECT_TRUE(dotted(style, style->focusFrame()));
    EXPECT_FALSE(dotted(exit, exit->focusFrame()));
}

}  // namespace
}  // namespace miragedots::testing
