#pragma once

#include <cstdint>
#include <vector>

#include "reveal/SeparationSearch.h"

namespace miragedots {

// Matching for pictures whose dots do not repeat exactly (blended,
// compressed, scaled or textured ones): a pixel's separation is the shift
// whose colour differences, summed over a window of its line and the lines
// around it, are smallest. Never below kLeastTolerantShift: a smooth
// picture matches itself at a shift of one or two wherever it is smooth.
inline constexpr int kLeastTolerantShift = 4;

struct TolerantWindow {
    int halfLength = 3;  // pixels either side along the line
    int halfHeight = 1;  // lines above and below, weighted 1, 2, 1
};

// A line's matches: each pixel's separation to a fraction of a pixel,
// whether its best match is good enough to trust (its differences well
// below the window's own contrast, and clearly below those of every shift
// more than two pixels away) and whether it is good enough to use at all
// (its differences below the window's contrast: a pixel seen by one eye
// only matches nothing). A pixel within a separation (and a window's half
// length, so that its whole window pairs the same way) of the line's left
// end is matched with the pixel to its right (`rightward`), the rest with
// the pixel to their left. A match is `contested` where its partner
// matches another pixel to its right clearly better than this one: the
// pixel may be seen by one eye only and have matched by chance, or be the
// far side of a pair whose partner two surfaces share (a step's edge).
struct LineMatches {
    std::vector<float> separation;
    std::vector<uint8_t> trusted;
    std::vector<uint8_t> usable;
    std::vector<uint8_t> rightward;
    std::vector<uint8_t> contested;
};

class TolerantMatch {
public:
    TolerantMatch(int width, SearchRange range, TolerantWindow window);

    // `rows`: rowCount rows of red, green, blue bytes, rows[centre] the line.
    void MatchLine(const uint8_t* const* rows, int rowCount, int centre, LineMatches& matches);

    SearchRange range() const { return range_; }

private:
    void SplitPlanes(const uint8_t* const* rows, int rowCount, int centre);
    void SumDifferences(int shift, int32_t* costs);
    void MatchAcrossTheTurn(int shift, int32_t* costs);
    void TakeTheHalf(int x, long long contrast, int& best, int32_t& bestCost) const;

    int width_;
    SearchRange range_;
    TolerantWindow window_;
    // The band's rows as planes (red, green, blue of each row, in turn),
    // with their weights.
    std::vector<std::vector<uint8_t>> planes_;
    std::vector<int> weights_;
    std::vector<int32_t> differences_;
    std::vector<uint16_t> near_;  // a shift's differences before the window's sum
    std::vector<int32_t> costs_;     // per separation of the range, per pixel
    std::vector<int32_t> contrast_;  // the window's differences between neighbours
    std::vector<uint32_t> prefix_;  // running sums, modulo 2^32 (BoxAlong)
    std::vector<int32_t> bestCost_, bestIndex_, runnerUp_;
    std::vector<int32_t> turn_;  // rightward differences past the turn (MatchAcrossTheTurn)
    // Each pixel's best cost as the left pixel of a pair, at any shift.
    std::vector<int32_t> bestRightward_;
};

}  // namespace miragedots
