#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reveal/RevealCheck.h"

// The measure the reveal tests pass by, held to rows worked out by hand:
// which pixels count (a pattern width clear of the sides and of every
// change of separation) and when a revealed level matches (same separation,
// not merely a near one).
namespace miragedots {
namespace {

using Row = std::vector<uint8_t>;

constexpr int kWidth = 300;  // at the start-up pattern width of 60

GenerationSettings Settings(DepthMapping mapping, ViewingMode viewing = ViewingMode::Diverging)
{
    GenerationSettings settings;
    settings.depthMapping = mapping;
    settings.viewingMode = viewing;
    return settings;
}

struct Counted {
    long long counted, matching;
};

Counted Check(const GenerationSettings& settings, const Row& source, const Row& revealed)
{
    RevealCheck check(settings);
    check.AddRow(source.data(), revealed.data(), static_cast<int>(source.size()));
    return {check.counted(), check.matching()};
}

// Under Maximize Levels at pattern width 60 level d has separation 60 - d
// below 60 and 60 from there on.
TEST(RevealCheckTest, CountsPixelsClearOfTheSidesAndOfSeparationChanges)
{
    const GenerationSettings levels = Settings(DepthMapping::MaximizeLevels);
    struct Case {
        const char* name;
        Row source;
        long long counted;
    };
    Row stepped(kWidth, 5);
    for (int x = 150; x < kWidth; ++x) stepped[x] = 9;  // a change between 149 and 150
    Row farPlane(kWidth, 60);
    for (int x = 150; x < kWidth; ++x) farPlane[x] = 200;  // both separation 60: no change
    const Case cases[] = {
        // x from 60 to 239: 60 clear of either side.
        {"flat", Row(kWidth, 5), 180},
        // 60..89 (149 - x >= 60) and 210..239 (x - 150 >= 60).
        {"one step", stepped, 60},
        {"levels of one separation", farPlane, 180},
        // Narrower than two pattern widths: nothing is clear of both sides.
        {"narrow", Row(119, 5), 0},
        {"just wide enough", Row(121, 5), 1},
    };
    for (const Case& c : cases) {
        const Counted all = Check(levels, c.source, c.source);
        EXPECT_EQ(all.counted, c.counted) << c.name;
        EXPECT_EQ(all.matching, c.counted) << c.name;
    }
}

TEST(RevealCheckTest, MatchesOnlyTheSameSeparation)
{
    const GenerationSettings levels = Settings(DepthMapping::MaximizeLevels);
    const Row source(kWidth, 5);  // separation 55
    struct Case {
        const char* name;
        uint8_t revealed;
        bool matches;
    };
    const Case cases[] = {
        {"same level", 5, true},
        {"one level nearer", 6, false},   // 54: off by one pixel
        {"one level farther", 4, false},  // 56
        {"far plane", 0, false},
    };
    for (const Case& c : cases) {
        const Counted result = Check(levels, source, Row(kWidth, c.revealed));
        EXPECT_EQ(result.counted, 180) << c.name;
        EXPECT_EQ(result.matching, c.matches ? 180 : 0) << c.name;
    }
    // Levels 60 and 200 both lie in the far plane at pattern width 60.
    EXPECT_EQ(Check(levels, Row(kWidth, 60), Row(kWidth, 200)).matching, 180);
    // Maximize Depth at the start-up settings: levels 0 to 8 all give 60
    // (60 - trunc(d 30.27 / 255)), level 9 gives 59.
    const GenerationSettings depth = Settings(DepthMapping::MaximizeDepth);
    EXPECT_EQ(Check(depth, Row(kWidth, 0), Row(kWidth, 8)).matching, 180);
    EXPECT_EQ(Check(depth, Row(kWidth, 0), Row(kWidth, 9)).matching, 0);
}

// Both maps hold levels as the depth map stores them; converging viewing
// inverts a level before the table (15 - d of its low four bits under
// Maximize Levels), for the source and the revealed map alike. So under
// converging viewing levels 0 and 16 share a separation (both become 15,
// 45 pixels), where diverging they do not (60 and 44).
TEST(RevealCheckTest, ConvergingComparesTheInvertedLevels)
{
    const GenerationSettings converging = Settings(DepthMapping::MaximizeLevels, ViewingMode::Converging);
    const GenerationSettings diverging = Settings(DepthMapping::MaximizeLevels);
    EXPECT_EQ(Check(converging, Row(kWidth, 0), Row(kWidth, 16)).matching, 180);
    EXPECT_EQ(Check(diverging, Row(kWidth, 0), Row(kWidth, 16)).matching, 0);
    EXPECT_EQ(Check(converging, Row(kWidth, 3), Row(kWidth, 3)).matching, 180);
    EXPECT_EQ(Check(converging, Row(kWidth, 3), Row(kWidth, 12)).matching, 0);
}

// The bar the reveal tests set: 99 % of the counted pixels.
TEST(RevealCheckTest, PassesAtNinetyNinePercent)
{
    const GenerationSettings levels = Settings(DepthMapping::MaximizeLevels);
    const Row source(kWidth, 5);
    // Rows of 180 counted pixels, `wrong` of them revealed a level off.
    const auto checkWith = [&](int rows, int wrong) {
        RevealCheck check(levels);
        for (int row = 0; row < rows; ++row) {
            Row revealed = source;
            for (int x = 60; x < 60 + wrong; ++x) revealed[x] = 6;
            check.AddRow(source.data(), revealed.data(), kWidth);
        }
        return check;
    };
    const RevealCheck tenth = checkWith(10, 18);  // 18 of 180 in each row
    EXPECT_EQ(tenth.counted(), 1800);
    EXPECT_EQ(tenth.matching(), 1800 - 180);
    EXPECT_FALSE(tenth.Passes());  // 90 %
    const RevealCheck exactly = checkWith(100, 0);
    EXPECT_TRUE(exactly.Passes());
    // 1 wrong in 180: 99.44 % passes; 2 in 180: 98.89 % does not.
    EXPECT_TRUE(checkWith(10, 1).Passes());
    EXPECT_FALSE(checkWith(10, 2).Passes());
    // Nothing to compare verifies nothing.
    const RevealCheck nothing = checkWith(0, 0);
    EXPECT_EQ(nothing.counted(), 0);
    EXPECT_FALSE(nothing.Passes());
}

}  // namespace
}  // namespace miragedots
