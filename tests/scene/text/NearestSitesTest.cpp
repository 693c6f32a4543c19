/*
 * Checks NearestSites against an exhaustive search on small masks. ExpectNearest runs both on one
 * mask, stored row by row, and compares them pixel by pixel; the tests supply random masks, a
 * single site, none, and two opposite corners.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "scene/NearestSites.h"

namespace miragedots::testing {
namespace {

using namespace miragedots::scene;

// Indices become signed columns and rows before subtracting, since unsigned differences would
// wrap. At width 7, pixels 8 and 20 are (1,1) and (6,2), giving 25 + 1 = 26.
int64_t SquaredDistance(int width, size_t a, size_t b)
{
    const int64_t dx = int64_t(a % size_t(width)) - int64_t(b % size_t(width));
    const int64_t dy = int64_t(a / size_t(width)) - int64_t(b / size_t(width));
    return dx * dx + dy * dy;
}

// Every site tried for every pixel.
std::vector<int64_t> BruteForce(int width, const std::vector<uint8_t>& isSite)
{
    // -1 stands for no site yet and remains when the mask holds none.
    std::vector<int64_t> best(isSite.size(), -1);
    for (size_t p = 0; p < isSite.size(); ++p)
        for (size_t q = 0; q < isSite.size(); ++q)
            if (isSite[q] && (best[p] < 0 || SquaredDistance(width, p, q) < best[p]))
                best[p] = SquaredDistance(width, p, q);
    return best;
}

// Compares distances, not indices, because ties have several right answers: with sites at 0 and 2
// of a row, pixel 1 may name either.
void ExpectNearest(int width, int height, const std::vector<uint8_t>& isSite)
{
    const std::vector<int32_t> nearest = NearestSites(width, height, isSite);
    const std::vector<int64_t> expected = BruteForce(width, isSite);
    ASSERT_EQ(nearest.size(), expected.size());
    for (size_t p = 0; p < nearest.size(); ++p) {
        if (expected[p] < 0) {
            EXPECT_EQ(nearest[p], -1) << "pixel " << p;
            continue;
        }
        // These two must stop the helper, as the index is used to read isSite next.
        ASSERT_GE(nearest[p], 0) << "pixel " << p;
        ASSERT_LT(size_t(nearest[p]), isSite.size());
        // A pixel that is no site could lie at the right distance too, so distance alone would not
        // do.
        EXPECT_TRUE(isSite[size_t(nearest[p])]) << "pixel " << p;
        EXPECT_EQ(SquaredDistance(width, p, size_t(nearest[p])), expected[p])
            << "pixel " << p % size_t(width) << "," << p / size_t(width) << " of " << width << "x" << height;
    }
}

// Random masks of every density, in odd shapes and strips, against every
// site tried: the envelope's pops and the column pass's two sweeps each
// show here when wrong.
TEST(NearestSitesTest, MatchesBruteForceOnRandomMasks)
{
    // The fixed seed repeats the same masks on each run with a given standard library.
    std::mt19937 random(31);
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {7, 5}, {13, 17}, {32, 3}, {24, 24}};
    for (const auto& size : sizes) {
        for (const int percent : {1, 5, 30, 70, 99}) {
            std::vector<uint8_t> isSite(size_t(size[0] * size[1]));
            // Draws from 0 to 99, so percent of the values fall below it; at 1 % a small mask may
            // well stay empty.
            for (uint8_t& site : isSite) site = std::uniform_int_distribution<int>(0, 99)(random) < percent;
            SCOPED_TRACE(::testing::Message() << size[0] << "x" << size[1] << " " << percent << "%");
            ExpectNearest(size[0], size[1], isSite);
        }
    }
}

TEST(NearestSitesTest, OneSiteAndNone)
{
    std::vector<uint8_t> one(40 * 30);
    one[17 * 40 + 3] = 1;
    ExpectNearest(40, 30, one);
    ExpectNearest(40, 30, std::vector<uint8_t>(40 * 30));
    // Sites only at far corners: the meeting points lie far outside the row.
    std::vector<uint8_t> corners(200 * 3);
    corners[0] = corners[200 * 3 - 1] = 1;
    ExpectNearest(200, 3, corners);
}

}  // namespace
}  // namespace miragedots::testing
