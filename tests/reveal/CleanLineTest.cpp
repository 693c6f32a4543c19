#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "reveal/CleanLine.h"

namespace miragedots::testing {
namespace {

// A line's matches as a generator that links each pixel to one partner on
// its left makes them: pixel x matched `separationAt(x)` to its left (to
// its right within a separation of the line's start), every match usable.
template <typename Separation>
LineMatches LinkedLine(int width, Separation separationAt)
{
    LineMatches matches;
    for (int x = 0; x < width; ++x) {
        const float s = separationAt(x);
        matches.separation.push_back(s);
        matches.usable.push_back(1);
        matches.trusted.push_back(1);
        matches.rightward.push_back(x < s ? 1 : 0);
        matches.contested.push_back(0);
    }
    return matches;
}

std::vector<float> Cleaned(const LineMatches& matches)
{
    std::vector<float> separations;
    CyclopeanSeparations(matches, static_cast<int>(matches.separation.size()), 1, 60.0f, separations);
    return separations;
}

// The first position from `from` on whose separation is `value`.
int FirstAt(const std::vector<float>& separations, int from, float value)
{
    for (int x = from; x < static_cast<int>(separations.size()); ++x)
        if (separations[static_cast<size_t>(x)] == value) return x;
    return -1;
}

constexpr int kWidth = 400;
constexpr float kFar = 60, kNear = 40;

// A near surface from pixel 200 to 300 (the right-hand pixels of its
// pairs) in front of a far one. Its pairs' middles run from 200 - 20 to
// 300 - 20; the far pairs' from the line's start to 200 - 30 and from
// 300 - 30 on. Left of it the two leave a gap of (60 - 40) / 2 = 10 that a
// generator hiding what each eye cannot see gives to the far surface and
// a generator linking to the left gives to the near one (its pairs stop
// at 200 and start anew at 210): the step is taken a quarter of the way
// in, rounded up, at 170 + 3 = 173.
// Right of it the two overlap, and the nearer is what is seen: the step
// back to the far surface lies at the near pairs' last middle, 280.
TEST(CyclopeanSeparations, PutsTheStepOntoANearerSurfaceAQuarterIntoItsGap)
{
    const std::vector<float> separations =
        Cleaned(LinkedLine(kWidth, [](int x) { return x >= 200 && x < 300 ? kNear : kFar; }));
    const int nearStart = FirstAt(separations, 100, kNear);
    EXPECT_EQ(nearStart, 173);
    const int farAgain = FirstAt(separations, nearStart, kFar);
    EXPECT_NEAR(farAgain, 280, 1);
    for (int x = 100; x < nearStart; ++x) EXPECT_EQ(separations[static_cast<size_t>(x)], kFar) << x;
    for (int x = nearStart; x < farAgain; ++x) EXPECT_EQ(separations[static_cast<size_t>(x)], kNear) << x;
}

// A generator that hides from each eye what the nearer surface hides from
// it leaves a gap on the far side of a near surface's right-hand edge too
// (the far pairs start (60 - 40) / 2 past the near pairs' last middle):
// it is the far surface's.
TEST(CyclopeanSeparations, GivesTheGapRightOfANearerSurfaceToTheFarOne)
{
    // Near pairs' right-hand pixels from 200 to 300; the far pairs start
    // again at right-hand pixel 320 (middle 290), the pixels between seen by
    // the right eye only, matching nothing.
    LineMatches matches = LinkedLine(kWidth, [](int x) { return x >= 200 && x < 300 ? kNear : kFar; });
    for (int x = 300; x < 320; ++x) matches.usable[static_cast<size_t>(x)] = 0;
    const std::vector<float> separations = Cleaned(matches);
    const int nearStart = FirstAt(separations, 100, kNear);
    EXPECT_EQ(FirstAt(separations, nearStart, kFar), 280);
}

// A texture that matches itself at a second, nearer separation here and
// there, among pixels that match nothing, gives nearer patches narrower
// than the gaps beside them: those are not widened into the gaps.
TEST(CyclopeanSeparations, LeavesTheGapBesideANarrowNearerPatchToTheFarSide)
{
    // Right-hand pixels 200 to 205 at the nearer separation (middles 180 to
    // 185), the ten either side of them matching nothing: the far pairs'
    // middles stop at 159 and start again at 186. The 20 between, beside a
    // nearer patch of 6, stay far.
    LineMatches matches = LinkedLine(kWidth, [](int x) { return x >= 200 && x < 206 ? kNear : kFar; });
    for (int x = 190; x < 216; ++x) matches.usable[static_cast<size_t>(x)] = x >= 200 && x < 206;
    const std::vector<float> separations = Cleaned(matches);
    EXPECT_EQ(FirstAt(separations, 100, kNear), 180);
    EXPECT_EQ(FirstAt(separations, 180, kFar), 186);
    for (int x = 100; x < 180; ++x) EXPECT_EQ(separations[static_cast<size_t>(x)], kFar) << x;
}

// A contested match (its partner matched another pixel clearly better)
// takes only a place no other match reaches. Chance matches at a nearer
// separation in the background, beside the far pairs that cover every
// place, leave no mark.
TEST(CyclopeanSeparations, LetsAContestedMatchFillOnlyAPlaceNoOtherReaches)
{
    // Right-hand pixels 200 to 204 matched at the nearer separation by
    // chance (middles 180 to 184), their partners matching better at 60:
    // the far pairs of pixels 205 to 214 reach the same places.
    LineMatches matches = LinkedLine(kWidth, [](int x) { return x >= 200 && x < 205 ? kNear : kFar; });
    for (int x = 200; x < 205; ++x) matches.contested[static_cast<size_t>(x)] = 1;
    std::vector<float> separations = Cleaned(matches);
    for (int x = 100; x < 300; ++x) EXPECT_EQ(separations[static_cast<size_t>(x)], kFar) << x;

    // At the right-hand edge of a nearer surface, the last near pairs share
    // their left pixels with the far pairs and are contested; the pixels
    // after them, seen by the right eye only, match nothing, and the far
    // pairs start again at middle 280. Nothing else reaches the contested
    // pairs' middles (275 to 279): the near surface keeps them.
    matches = LinkedLine(kWidth, [](int x) { return x >= 200 && x < 300 ? kNear : kFar; });
    for (int x = 295; x < 300; ++x) matches.contested[static_cast<size_t>(x)] = 1;
    for (int x = 300; x < 310; ++x) matches.usable[static_cast<size_t>(x)] = 0;
    separations = Cleaned(matches);
    EXPECT_EQ(FirstAt(separations, FirstAt(separations, 100, kNear), kFar), 280);
}

// The median across lines against sorting each pixel's column afresh: the
// lines of rows row - h to row + h among those given (the rest counted as
// the line itself), for the lines wanted.
std::vector<std::vector<float>> SortedAcross(const std::vector<int>& rows, const std::vector<std::vector<float>>& lines,
                                             int h, int wantedEvery)
{
    std::vector<std::vector<float>> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] % wantedEvery != 0) continue;
        std::vector<float> median(lines[i].size());
        for (size_t x = 0; x < median.size(); ++x) {
            std::vector<float> column;
            for (int d = -h; d <= h; ++d) {
                float v = lines[i][x];
                for (size_t k = 0; k < rows.size(); ++k)
                    if (rows[k] == rows[i] + d) v = lines[k][x];
                column.push_back(v);
            }
            std::sort(column.begin(), column.end());
            median[x] = column[static_cast<size_t>(h)];
        }
        out.push_back(median);
    }
    return out;
}

// Lines in runs of consecutive rows with gaps between (as a sampled pass
// gives them), of values with many ties: every line wanted and every
// third, for each height.
TEST(VerticalMedian, IsTheMedianOfEachColumnOfTheLinesAround)
{
    const std::vector<int> rows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22, 40, 50, 51, 52, 53, 54, 55, 56};
    std::vector<std::vector<float>> lines;
    uint32_t seed = 7;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<float> line;
        for (int x = 0; x < 37; ++x) {
            seed = seed * 1103515245u + 12345u;
            line.push_back(static_cast<float>((seed >> 16) % 9) * 0.5f + 40.0f);
        }
        lines.push_back(line);
    }
    for (const int h : {1, 2, 3}) {
        for (const int every : {1, 3}) {
            std::vector<std::vector<float>> given;
            VerticalMedian medians([every](int row) { return row % every == 0; }, h);
            const VerticalMedian::Emit keep = [&](const std::vector<float>& line) {
                given.push_back(line);
                return Status::Ok();
            };
            for (size_t i = 0; i < rows.size(); ++i) ASSERT_TRUE(medians.Add(rows[i], lines[i], keep).ok());
            ASSERT_TRUE(medians.Finish(keep).ok());
            EXPECT_EQ(given, SortedAcross(rows, lines, h, every)) << "half height " << h << ", every " << every;
        }
    }
}

// The median along a line against sorting each window afresh: the window
// of `length` values around x (length / 2 either side, cut at the line's
// ends), and of an even count the upper middle value.
TEST(MedianOfFloats, IsTheMedianOfEachWindow)
{
    uint32_t seed = 11;
    std::vector<float> noisy, plateaus;
    for (int x = 0; x < 300; ++x) {
        seed = seed * 1103515245u + 12345u;
        noisy.push_back(40.0f + static_cast<float>((seed >> 16) % 1000) / 37.0f);
        plateaus.push_back(x % 50 < 20 ? 52.5f : static_cast<float>(60 + (seed >> 16) % 3));
    }
    for (const std::vector<float>& line : {noisy, plateaus, std::vector<float>{3, 1, 2}, std::vector<float>{7}}) {
        for (const int length : {1, 2, 3, 11, 15, 22, 63}) {
            std::vector<float> expected;
            const int width = static_cast<int>(line.size()), half = length / 2;
            for (int x = 0; x < width; ++x) {
                std::vector<float> window(line.begin() + std::max(x - half, 0), line.begin() + std::min(x + half + 1, width));
                std::sort(window.begin(), window.end());
                expected.push_back(window[window.size() / 2]);
            }
            std::vector<float> medians = line;
            MedianOfFloats(medians, length);
            EXPECT_EQ(medians, expected) << "length " << length << ", width " << width;
        }
    }
}

}  // namespace
}  // namespace miragedots::testing
