/*
 * Checks the About box standing alone with no parent, and then as the main window's About command
 * opens it. The box is given an icon number that its caller holds, and has to follow later changes
 * to it. Both ways share one pixel comparison for the icon; the remaining checks cover layout,
 * focus, the keys that end the box and the result an ending leaves.
 */
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "shell/AboutBox.h"
#include "shell/StyleIcons.h"
#include "tests/shell/support/DialogChecks.h"
#include "tests/shell/support/ModalDialogs.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::AboutBox;
using shell::CommandId;

// The icon's place: (19, 9) dialog units, the dialog face's 7 x 13 pixels
// (DejaVu Sans at 11 pixels) to 4 x 8 units.
constexpr QPoint kIconAt{33, 14};

// Builds the expected picture on the dialog's own button colour, so that transparent parts of the
// icon match the background showing through. Both images are RGB32, because QImage compares pixels
// meaningfully only between like formats.
bool ShowsIcon(QWidget& box, int icon)
{
    const QImage shown = box.grab().toImage().copy(QRect(kIconAt, QSize(32, 32))).convertToFormat(QImage::Format_RGB32);
    QImage expected(32, 32, QImage::Format_RGB32);
    expected.fill(box.palette().color(QPalette::Button));
    QPainter painter(&expected);
    painter.drawPixmap(0, 0, shell::StyleIconPixmap(icon));
    painter.end();
    return shown == expected;
}

TEST(AboutBoxTest, LooksAsItsTemplateSays)
{
    int icon = 0;
    AboutBox box(icon, nullptr);
    ShowActive(box);
    EXPECT_EQ(box.windowTitle(), "About MIRAGEDOTS");
    // Units become pixels at 7/4 across and 13/8 down with the fraction dropped: 114 * 13 / 8 =
    // 185.25 gives 185.
    EXPECT_EQ(box.size(), QSize(259, 185));  // 148 x 114 units
    EXPECT_FALSE(box.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    QStringList texts;
    for (const QLabel* label : box.findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_EQ(texts, (QStringList{"MIRAGEDOTS Version 2.1", "Random-dot stereograms", "from depth maps.",
                                  "MIT License."}));
    EXPECT_EQ(box.okButton()->text(), "OK");
    EXPECT_EQ(box.okButton()->geometry(), QRect(94, 152, 70, 22));  // 54, 94, 40, 14
    EXPECT_EQ(QApplication::focusWidget(), box.okButton());
    EXPECT_EQ(BoldWidgets(box), QStringList{});
}

TEST(AboutBoxTest, DrawsTheIconCurrentWhenItPaints)
{
    int icon = 2;
    AboutBox box(icon, nullptr);
    ShowActive(box);
    EXPECT_TRUE(ShowsIcon(box, 2));
    EXPECT_FALSE(ShowsIcon(box, 0));
    // Only the caller's variable changes while the box stays open; the next grab paints the box
    // again and must find icon 0.
    icon = 0;
    EXPECT_TRUE(ShowsIcon(box, 0));
}

TEST(AboutBoxTest, EnterClosesEscDoesNot)
{
    struct Case {
        const char* name;
        Qt::Key key;
        bool closes;
    };
    for (const Case c : {Case{"Enter", Qt::Key_Return, true}, Case{"keypad Enter", Qt::Key_Enter, true},
                         Case{"Esc", Qt::Key_Escape, false}}) {
        int icon = 0;
        AboutBox box(icon, nullptr);
        ShowActive(box);
        // The key goes to whichever widget holds the focus, as from a keyboard, so the box must be
        // active first.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(box.isVisible(), !c.closes) << c.name;
        if (c.closes) {
            EXPECT_EQ(box.result(), QDialog::Accepted) << c.name;
        }
    }
}

TEST(AboutBoxTest, CloseFromTheTitleBarEndsIt)
{
    int icon = 0;
    AboutBox box(icon, nullptr);
    ShowActive(box);
    box.close();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), AboutBox::kClosedResult);
}

class AboutFromTheWindowTest : public ShellTest {};

TEST_F(AboutFromTheWindowTest, ShowsTheCurrentStyleIcon)
{
    // Choosing the custom colour style makes 2 the current icon before the box opens.
    Click(CommandId::CustomColorButton);
    WithModalDialog([this] { Choose(CommandId::About); },
                    [](QDialog& dialog) {
                        EXPECT_EQ(dialog.windowTitle(), "About MIRAGEDOTS");
                        EXPECT_TRUE(ShowsIcon(dialog, 2));
                        // Escape has to come first: Return ends the box, after which there would
                        // be nothing left to ignore it.
                        QTest::keyClick(&dialog, Qt::Key_Escape);
                        EXPECT_TRUE(dialog.isVisible());
                        QTest::keyClick(&dialog, Qt::Key_Return);
                        EXPECT_FALSE(dialog.isVisible());
                    });
    EXPECT_EQ(HintShown(), "Use exit to quit program.");
    EXPECT_EQ(Focused(), CommandId::ExitButton);
}

}  // namespace
}  // namespace miragedots::testing
