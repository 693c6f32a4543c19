/*
 * Clicks the four output style buttons of the shell window and checks what follows from the
 * choice: the stored style, hint, focus, enabled controls, name boxes and icons. File names come
 * from a scripted platform, whose answer is set before the click that opens the chooser. The name
 * boxes and the panel's icon are read back as pixels from a picture of the panel. The file names
 * outlive a change of style, so a hidden name does not mean a forgotten file.
 */
#include <QAbstractButton>

#include "shell/NumberField.h"
#include "shell/StyleIcons.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class OutputStyleTest : public ShellTest {
protected:
    // Chooses a background and a colour file in their styles, so the boxes
    // have names to show or hide.
    void ChooseBothFiles()
    {
        // Each file button is enabled only in its own style, so the style is clicked before the
        // file. Custom Color comes second, which leaves the panel in that style when the helper
        // returns.
        Click(CommandId::DualImageButton);
        platform_.Answer(QString::fromStdString(directory_.Path("sky.bmp")));
        Click(CommandId::BackgroundFileButton);
        Click(CommandId::CustomColorButton);
        platform_.Answer(QString::fromStdString(directory_.Path("warm.mdc")));
        Click(CommandId::ColorFileButton);
    }

    // Compares the inside of the box with one of its own pixels near the top left corner, so no
    // palette colour is needed. The loops start one pixel in and stop short of the right and
    // bottom edges, because the sunken border would otherwise count as text.
    bool BoxIsEmpty(shell::NameBox box)
    {
        const QImage image = PanelImage();
        const shell::PanelRect& r = shell::kNameBoxes[static_cast<int>(box)];
        const QRgb face = image.pixel(r.left + 2, r.top + 2);
        for (int y = r.top + 1; y < r.bottom - 1; ++y)
            for (int x = r.left + 1; x < r.right - 1; ++x)
                if (image.pixel(x, y) != face) return false;
        return true;
    }
};

TEST_F(OutputStyleTest, EachStyleButtonAppliesItsStyle)
{
    struct Case {
        CommandId button;
        OutputStyle style;
        const char* hint;
        bool background, colorFile, createColor;  // buttons enabled
        bool colorBoxShown, backgroundBoxShown, viewBackground;
        bool pixelDensityActive;
    };
    const Case cases[] = {
        {CommandId::RandomColorButton, OutputStyle::RandomColorRds, "MIRAGEDOTS will generate a Random Color RDS.",
         false, false, true, false, false, false, true},
        {CommandId::CustomColorButton, OutputStyle::CustomColorRds,
         "MIRAGEDOTS will generate a Custom Color RDS - Use Color file.", false, true, true, true, false, false, true},
        {CommandId::DualImageButton, OutputStyle::DualImageStereogram,
         "MIRAGEDOTS will generate a Dual-Image Stereogram - Use Background file.", true, false, false, false, true,
         true, false},
        {CommandId::BlackWhiteButton, OutputStyle::BlackWhiteRds, "MIRAGEDOTS will generate a Black & White RDS.",
         false, false, false, false, false, false, true},
    };
    // Both names must be present first, or an empty box would prove nothing. The helper ends in
    // Custom Color and the first case is Random Color, so the very first click already has to
    // clear the colour box.
    ChooseBothFiles();
    const CommandId styleButtons[] = {CommandId::BlackWhiteButton, CommandId::RandomColorButton,
                                      CommandId::CustomColorButton, CommandId::DualImageButton};
    for (const Case& c : cases) {
        Click(c.button);
        SCOPED_TRACE(c.hint);
        EXPECT_EQ(settings().outputStyle, c.style);
        EXPECT_EQ(HintShown(), c.hint);
        EXPECT_EQ(Focused(), c.button);
        for (CommandId b : styleButtons) EXPECT_EQ(panel().button(b)->isChecked(), b == c.button);
        EXPECT_EQ(ControlEnabled(CommandId::BackgroundFileButton), c.background);
        EXPECT_EQ(ControlEnabled(CommandId::ColorFileButton), c.colorFile);
        EXPECT_EQ(ControlEnabled(CommandId::CreateColorButton), c.createColor);
        EXPECT_EQ(!BoxIsEmpty(shell::NameBox::ColorFile), c.colorBoxShown);
        EXPECT_EQ(!BoxIsEmpty(shell::NameBox::Background), c.backgroundBoxShown);
        EXPECT_EQ(ItemEnabled(CommandId::ViewBackground), c.viewBackground);
        EXPECT_EQ(shellState().currentIcon, shell::StyleIconIndexOf(c.style));
        EXPECT_TRUE(shellState().patternWidthActive);
        EXPECT_EQ(shellState().pixelDensityActive, c.pixelDensityActive);
        EXPECT_EQ(panel().field(CommandId::PixelDensityField)->isActive(), c.pixelDensityActive);
        // The stored names stay for when their style comes back.
        EXPECT_EQ(shellState().colorFileName, "warm.mdc");
        EXPECT_EQ(shellState().backgroundName, "sky.bmp");
    }
}

TEST_F(OutputStyleTest, WindowIconAndPanelIconFollowTheStyle)
{
    Click(CommandId::CustomColorButton);
    // Both pictures are brought to RGB32 so that like formats are compared. Icon 2 belongs to
    // Custom Color, and 274, 291 is the corner where the panel draws it.
    const QImage expected = shell::StyleIconPixmap(2).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = PanelImage().copy(274, 291, 32, 32).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(window().windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(OutputStyleTest, ViewBackgroundEnabledWhenTheDualStyleReturnsWithABackground)
{
    Click(CommandId::DualImageButton);
    EXPECT_FALSE(ItemEnabled(CommandId::ViewBackground));
    platform_.Answer(QString::fromStdString(directory_.Path("sky.bmp")));
    Click(CommandId::BackgroundFileButton);
    EXPECT_TRUE(ItemEnabled(CommandId::ViewBackground));
    Click(CommandId::BlackWhiteButton);
    EXPECT_FALSE(ItemEnabled(CommandId::ViewBackground));
    Click(CommandId::DualImageButton);
    // No second file is chosen here, so the item comes back on the strength of the stored name.
    EXPECT_TRUE(ItemEnabled(CommandId::ViewBackground));
}

TEST_F(OutputStyleTest, APaintKeepsUnusedBoxesEmpty)
{
    ChooseBothFiles();
    Click(CommandId::RandomColorButton);
    // A full paint runs after the style change while both names are still stored. Drawing them
    // without regard to the style would fill the boxes again.
    window().repaint();
    EXPECT_TRUE(BoxIsEmpty(shell::NameBox::ColorFile));
    EXPECT_TRUE(BoxIsEmpty(shell::NameBox::Background));
}

}  // namespace
}  // namespace miragedots::testing
