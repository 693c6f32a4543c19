#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/OwnBoxSweep.h"

// Our own stereograms as users save them: a box before the far plane, 80
// to 320 pixels wide of 400, at depth levels 3 to 15, made by the program
// with a fresh program's settings (from a 16-colour BMP, and from a grey
// PGM in random colours) and saved as JPEG at quality 75, 85 or 95,
// revealed without settings. The box's inside must come back near and
// the far plane above it far.

namespace miragedots::testing {
namespace {

class OwnBoxCopies : public ::testing::TestWithParam<BoxCopy> {};

TEST_P(OwnBoxCopies, ComeBackWhole)
{
    const BoxCopy& box = GetParam();
    const BoxOutcome o = RevealBoxCopy(box);
    std::printf("[ figures  ] %s: %.1f %% of its inside near, %.1f %% of the far plane far, stretch %d..%d\n",
                NameOf(box).c_str(), o.nearInside, o.farOutside, o.nearest, o.farthest);
    EXPECT_GE(o.nearInside, 97);
    EXPECT_GE(o.farOutside, 97);
}

// The copies that failed. At quality 75 the far plane's pixels repeat
// best at its double (120 pixels, fifteen of JPEG's 8-pixel blocks, where
// 60 is not a whole number of them), and a box of 260 pixels or more
// holds the commonest repeat: the box was taken for the far plane, the
// far plane came back as noise (a tenth of it far) or the box as far.
// From a grey source, a box of 260 pixels or more at the nearest depth
// (30 pixels for the far plane's 59) or near it (34) repeats on most of
// the lines at half the far plane's separation or a little more: the far
// plane seemed the box's double, or its repeat a double of the box's, and
// the box was taken for the far plane (a box 200 pixels wide at quality
// 95 too).
std::vector<BoxCopy> WereFailing()
{
    std::vector<BoxCopy> cases;
    for (const int width : {260, 320})
        for (const int level : {3, 5, 7, 9, 12, 15})
            if (width != 320 || level != 12) cases.push_back(BoxCopy{width, level, 75});
    cases.push_back(BoxCopy{200, 15, 95, true});
    for (const int width : {260, 320})
        for (const int level : {12, 15})
            for (const int quality : {75, 85, 95})
                if (width != 320 || level != 15 || quality != 75) cases.push_back(BoxCopy{width, level, quality, true});
    return cases;
}

std::vector<BoxCopy> TheRest()
{
    const std::vector<BoxCopy> failing = WereFailing();
    std::vector<BoxCopy> rest;
    for (const bool grey : {false, true})
        for (const BoxCopy& box : BoxSweep(grey)) {
            const auto same = [&](const BoxCopy& f) { return NameOf(f) == NameOf(box); };
            if (std::none_of(failing.begin(), failing.end(), same)) rest.push_back(box);
        }
    return rest;
}

std::string CaseName(const ::testing::TestParamInfo<BoxCopy>& info) { return NameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(WereFailing, OwnBoxCopies, ::testing::ValuesIn(WereFailing()), CaseName);
INSTANTIATE_TEST_SUITE_P(Sweep, OwnBoxCopies, ::testing::ValuesIn(TheRest()), CaseName);

}  // namespace
}  // namespace miragedots::testing
