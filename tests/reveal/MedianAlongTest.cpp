/*
 * Runs MedianAlong over short, flat, stepped, spiked and noisy lines at several window lengths,
 * and compares each result with one found by sorting every window from scratch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "reveal/LineLevels.h"
#include "tests/support/CaseNames.h"

namespace miragedots::testing {
namespace {

// The median along a line against sorting each window afresh: the window
// of `length` pixels around x (length / 2 either side, cut at the line's
// ends), and of an even count the upper middle value.
std::vector<uint16_t> SortedMedians(const std::vector<uint16_t>& line, int length)
{
    const int width = static_cast<int>(line.size());
    const int half = length / 2;
    std::vector<uint16_t> medians;
    for (int x = 0; x < width; ++x) {
        // An even length spans one pixel more than it says: 4 gives half = 2, so x - 2 to x + 2.
        // Only cut windows hold an even count: for {9, 1, 8, 2, 7} at x = 1 the window sorts to 1,
        // 2, 8, 9 and gives 8.
        std::vector<uint16_t> window(line.begin() + std::max(x - half, 0), line.begin() + std::min(x + half + 1, width));
        std::sort(window.begin(), window.end());
        medians.push_back(window[window.size() / 2]);
    }
    return medians;
}

struct MedianCase {
    const char* name;
    std::vector<uint16_t> line;
};

std::vector<uint16_t> Noisy(int width, int spread, uint32_t seed)
{
    std::vector<uint16_t> line;
    for (int x = 0; x < width; ++x) {
        // Unsigned arithmetic wraps, so a seed gives the same line on every run.
        seed = seed * 1103515245u + 12345u;
        // The base climbs by one every 50 pixels; width 700 and spread 3 give levels from 40 to
        // 55. The spread must not be zero.
        line.push_back(static_cast<uint16_t>(40 + x / 50 + (seed >> 16) % spread));
    }
    return line;
}

class MedianAlongLines : public ::testing::TestWithParam<MedianCase> {};

TEST_P(MedianAlongLines, IsTheMedianOfEachWindow)
{
    const std::vector<uint16_t>& line = GetParam().line;
    // One buffer serves all lengths in turn, so a call may not count on finding it fresh.
    std::vector<int> counts;
    for (const int length : {1, 2, 3, 4, 21, 22, 63}) {
        // Sized beforehand, since MedianAlong gets only a bare pointer to write through.
        std::vector<uint16_t> medians(line.size());
        MedianAlong(line.data(), medians.data(), static_cast<int>(line.size()), length, counts);
        EXPECT_EQ(medians, SortedMedians(line, length)) << "length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MedianAlongLines,
    ::testing::Values(MedianCase{"OnePixel", {7}}, MedianCase{"Constant", std::vector<uint16_t>(100, 33)},
                      MedianCase{"Step", {5, 5, 5, 5, 5, 5, 5, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
                      MedianCase{"Spikes", {30, 30, 30, 3000, 30, 30, 1, 30, 30, 30, 30, 31, 31, 31, 0, 31, 31}},
                      MedianCase{"ShorterThanTheWindow", {9, 1, 8, 2, 7}},
                      MedianCase{"SlightNoise", Noisy(700, 3, 5)}, MedianCase{"WideNoise", Noisy(700, 60, 9)}),
    ByName{});

}  // namespace
}  // namespace miragedots::testing
