// Details of the window a user trips over: whole paths behind elided names,
// message boxes that show their whole caption, help topics all in sight.

#include <QFontMetrics>
#include <QListWidget>
#include <QMessageBox>

#include "shell/HelpWindow.h"
#include "shell/QtPlatform.h"
#include "tests/shell/support/ShellFixture.h"

namespace miragedots::testing {
namespace {

using shell::CommandId;

class WindowDetailsTest : public ShellTest {};

TEST_F(WindowDetailsTest, NameBoxTooltipShowsTheWholePath)
{
    const std::string longName = "a-depth-map-with-a-name-far-too-long-for-its-box.bmp";
    const QPoint sourceBox(200, 30);
    const QPoint colorBox(200, 120);
    EXPECT_EQ(panel().toolTipAt(sourceBox), "");
    ChooseFile(CommandId::SourceFileButton, directory_.Path(longName));
    EXPECT_EQ(panel().toolTipAt(sourceBox), QString::fromStdString(directory_.Path(longName)));
    EXPECT_EQ(panel().toolTipAt(QPoint(100, 300)), "");  // not a name box
    // The colour box shows no name outside the custom-colour style.
    Click(CommandId::CustomColorButton);
    ChooseFile(CommandId::ColorFileButton, directory_.Path("colors.mdc"));
    EXPECT_EQ(panel().toolTipAt(colorBox), QString::fromStdString(directory_.Path("colors.mdc")));
    Click(CommandId::BlackWhiteButton);
    EXPECT_EQ(panel().toolTipAt(colorBox), "");
}

TEST_F(WindowDetailsTest, StopBoxIsWiderThanItsCaption)
{
    for (const char* caption : {"Source File Error", "Destination File Error", "MIRAGEDOTS"}) {
        const auto box = shell::QtPlatform::MakeStopBox(&window(), QString::fromLatin1(caption), QStringLiteral("x"));
        QFont bold = box->font();
        bold.setBold(true);
        EXPECT_GT(box->sizeHint().width(), QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(caption)) + 100)
            << caption;
    }
}

TEST_F(WindowDetailsTest, HelpShowsEveryTopicWithoutScrolling)
{
    shell::HelpWindow help;
    help.show();
    QListWidget* topics = help.results();
    ASSERT_GE(topics->count(), 10);
    const QRect inSight = topics->viewport()->rect();
    for (int i = 0; i < topics->count(); ++i) {
        const QRect item = topics->visualItemRect(topics->item(i));
        EXPECT_TRUE(inSight.contains(item)) << topics->item(i)->text().toStdString();
    }
}

}  // namespace
}  // namespace miragedots::testing
