#include <gtest/gtest.h>

#include <string>

#include "cli/CliReporters.h"

namespace miragedots::cli {
namespace {

// The line a frame sequence shows on a terminal: the frames done of all,
// and between the first and the last the time left at the rate so far
// (elapsed / done x frames left), to the nearest second, as minutes and
// seconds.
TEST(FrameProgressTextTest, FramesDoneOfAllAndTheTimeLeft)
{
    struct Case {
        int done;
        int total;
        double elapsed;
        const char* text;
    };
    const Case cases[] = {
        {0, 10, 0.0, "frame 0 of 10"},
        {0, 10, 5.0, "frame 0 of 10"},
        {3, 10, 6.0, "frame 3 of 10, about 0:14 left"},
        {1, 2, 0.4, "frame 1 of 2, about 0:00 left"},
        {1, 2, 0.5, "frame 1 of 2, about 0:01 left"},
        {2, 24, 10.0, "frame 2 of 24, about 1:50 left"},
        {1, 100, 100.0, "frame 1 of 100, about 165:00 left"},
        {99, 100, 99.0, "frame 99 of 100, about 0:01 left"},
        {100, 100, 80.0, "frame 100 of 100"},
        {1, 1, 3.0, "frame 1 of 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameProgressText(c.done, c.total, c.elapsed), c.text)
            << c.done << " of " << c.total << " after " << c.elapsed << " s";
    }
}

}  // namespace
}  // namespace miragedots::cli
