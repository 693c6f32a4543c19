// Where the help window opens against the main window on screens of several sizes.

#include <gtest/gtest.h>

#include "shell/HelpPlacement.h"

namespace miragedots::testing {
namespace {

TEST(HelpPlacementTest, BesideTheMainWindowAndOnScreen)
{
    struct Case {
        const char* name;
        QRect mainFrame;
        QSize help;
        QRect screen;
        QRect expected;
    };
    const QRect screen(0, 0, 1920, 1080);
    // The gap between the windows is 8. On the right, 100 + 480 + 8 = 588; on the left, 1300 - 8 -
    // 820 = 472. With room on neither side the help window ends at the screen's right edge, 1024 -
    // 820 = 204, and covers the main window. Too low, it moves up to 1080 - 600 = 480. Larger than
    // the screen, it is cut to the screen's size.
    const Case cases[] = {
        {"room on the right", QRect(100, 200, 480, 480), QSize(820, 600), screen, QRect(588, 200, 820, 600)},
        {"room only on the left", QRect(1300, 200, 480, 480), QSize(820, 600), screen, QRect(472, 200, 820, 600)},
        {"main window centred on a small screen", QRect(272, 100, 480, 480), QSize(820, 600),
         QRect(0, 0, 1024, 768), QRect(204, 100, 820, 600)},
        {"pushed up to stay on screen", QRect(100, 700, 480, 300), QSize(820, 600), screen,
         QRect(588, 480, 820, 600)},
        {"larger than the screen", QRect(0, 0, 480, 480), QSize(2000, 1200), screen, QRect(0, 0, 1920, 1080)},
        {"second screen", QRect(2000, 100, 480, 480), QSize(820, 600), QRect(1920, 0, 1920, 1080),
         QRect(2488, 100, 820, 600)},
    };
    for (const Case& c : cases) {
        const QRect placed = shell::HelpPlacement(c.mainFrame, c.help, c.screen);
        EXPECT_EQ(placed, c.expected) << c.name;
        // Checked apart from the expected rectangle, so a wrong entry in the table is caught too.
        EXPECT_TRUE(c.screen.contains(placed)) << c.name;
    }
}

}  // namespace
}  // namespace miragedots::testing
