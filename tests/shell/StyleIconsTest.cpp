/*
 * Compares the icons compiled into the program with what the drawing code produces now, and checks
 * that the four output styles map to indexes 0 to 3 with different drawings.
 */
#include <gtest/gtest.h>

#include "resources/StyleIconArt.h"
#include "shell/StyleIcons.h"

namespace miragedots::testing {
namespace {

TEST(StyleIconsTest, CompiledIconsAreTheCurrentDrawings)
{
    for (int index = 0; index < shell::kStyleIconCount; ++index) {
        // Comparing QImages takes the format into account, so the pixmap is first brought to a
        // fixed one.
        const QImage compiled = shell::StyleIconPixmap(index).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(compiled.size(), QSize(32, 32)) << index;
        EXPECT_EQ(compiled, resources::DrawStyleIcon(index)) << "MirageIcon" << index + 1
                                                             << ".png is stale: build the style-icons target";
    }
}

TEST(StyleIconsTest, EveryStyleHasItsOwnIcon)
{
    const OutputStyle styles[] = {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds,
                                  OutputStyle::CustomColorRds, OutputStyle::DualImageStereogram};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shell::StyleIconIndexOf(styles[i]), i);
        // Looking only at earlier icons covers each pair once.
        for (int j = 0; j < i; ++j) EXPECT_NE(resources::DrawStyleIcon(i), resources::DrawStyleIcon(j));
    }
}

}  // namespace
}  // namespace miragedots::testing
