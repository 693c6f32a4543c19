#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "reveal/TolerantMatch.h"

namespace miragedots::testing {
namespace {

// A band of three equal rows of grey noise, of which pixel x + 45 repeats
// pixel x for x from 45 to 99 only: those pixels' partners lie to their
// right, while the pixels 45 to their left (0 to 54) are unrelated to them.
struct TurnBand {
    static constexpr int kWidth = 300, kSeparation = 45, kFirst = 45, kEnd = 100;
    std::vector<uint8_t> row;
    TurnBand() : row(3 * kWidth)
    {
        std::mt19937 random(5);
        std::uniform_int_distribution<int> grey(0, 255);
        std::vector<uint8_t> greys(kWidth);
        for (uint8_t& g : greys) g = static_cast<uint8_t>(grey(random));
        for (int x = kFirst; x < kEnd; ++x) greys[static_cast<size_t>(x + kSeparation)] = greys[static_cast<size_t>(x)];
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c) row[static_cast<size_t>(3 * x + c)] = greys[static_cast<size_t>(x)];
    }
};

// A pixel a little past the separation searched, whose partner is the
// pixel to its right and whose window pairs that way, is matched there:
// taken to its left across part of its window, it mixed two pairings and
// matched nothing, or put its pair's middle half a separation to the wrong
// side.
TEST(TolerantMatch, APixelJustPastTheTurnIsMatchedToItsRight)
{
    const TurnBand band;
    const TolerantWindow window;  // half length 3
    TolerantMatch match(TurnBand::kWidth, SearchRange{40, 50}, window);
    const uint8_t* rows[3] = {band.row.data(), band.row.data(), band.row.data()};
    LineMatches matches;
    match.MatchLine(rows, 3, 1, matches);
    for (int x = TurnBand::kFirst; x < TurnBand::kFirst + window.halfLength; ++x) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(matches.usable[static_cast<size_t>(x)]);
        EXPECT_TRUE(matches.rightward[static_cast<size_t>(x)]);
        EXPECT_NEAR(matches.separation[static_cast<size_t>(x)], TurnBand::kSeparation, 0.5);
    }
    // Their partners are matched to their left, as before.
    for (int x = TurnBand::kFirst + TurnBand::kSeparation + window.halfLength; x < TurnBand::kEnd + TurnBand::kSeparation - window.halfLength; ++x) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(matches.trusted[static_cast<size_t>(x)]);
        EXPECT_NEAR(matches.separation[static_cast<size_t>(x)], TurnBand::kSeparation, 0.5);
    }
}

}  // namespace
}  // namespace miragedots::testing
