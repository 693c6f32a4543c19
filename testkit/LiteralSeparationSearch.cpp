#include "testkit/LiteralSeparationSearch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace miragedots {

namespace {

bool Differ(const uint8_t* a, const uint8_t* b, int threshold)
{
    return std::abs(a[0] - b[0]) > threshold || std::abs(a[1] - b[1]) > threshold ||
           std::abs(a[2] - b[2]) > threshold;
}

constexpr int32_t kNoCost = std::numeric_limits<int32_t>::max();

}  // namespace

LiteralSeparationSearch::LiteralSeparationSearch(int width, const SearchOptions& options)
    : width_(std::max(width, 0)),
      options_(options),
      mismatches_(static_cast<size_t>(width_)),
      cost_(static_cast<size_t>(width_)),
      bestCost_(static_cast<size_t>(width_)),
      forwardCost_(static_cast<size_t>(width_)),
      forward_(static_cast<size_t>(width_))
{
    options_.window.halfLength = std::max(options_.window.halfLength, 0);
    options_.range.smallest = std::max(options_.range.smallest, 1);
    options_.range.largest = std::min(options_.range.largest, width_ - 1);
}

void LiteralSeparationSearch::CountMismatches(const uint8_t* const* rows, int rowCount, int centre, int separation)
{
    const int centreWeight = std::max(options_.window.centreWeight, 1);
    // A pixel with nothing s to its left counts as mismatched in every row,
    // so a separation is never chosen for want of evidence against it.
    const int s = separation;
    std::fill(mismatches_.begin(), mismatches_.begin() + s, rowCount - 1 + centreWeight);
    std::fill(mismatches_.begin() + s, mismatches_.end(), 0);
    for (int r = 0; r < rowCount; ++r) {
        const uint8_t* row = rows[r];
        const int weight = r == centre ? centreWeight : 1;
        for (int u = s; u < width_; ++u) {
            mismatches_[static_cast<size_t>(u)] += weight * Differ(row + 3 * u, row + 3 * (u - s), options_.threshold);
        }
    }
}

void LiteralSeparationSearch::SumAlongWindow()
{
    // A running sum; positions past the right side add nothing, so every
    // separation sees the same clipped window there.
    const int h = options_.window.halfLength;
    int32_t sum = 0;
    for (int u = 0; u < std::min(h, width_); ++u) sum += mismatches_[static_cast<size_t>(u)];
    for (int x = 0; x < width_; ++x) {
        if (x + h < width_) sum += mismatches_[static_cast<size_t>(x + h)];
        if (x - h - 1 >= 0) sum -= mismatches_[static_cast<size_t>(x - h - 1)];
        cost_[static_cast<size_t>(x)] = sum;
    }
}

void LiteralSeparationSearch::SearchRow(const uint8_t* const* rows, int rowCount, int centre, uint16_t* separations,
                                 uint8_t* certain)
{
    std::fill(separations, separations + width_, 0);
    std::fill(certain, certain + width_, 0);
    std::fill(bestCost_.begin(), bestCost_.end(), kNoCost);
    std::fill(forwardCost_.begin(), forwardCost_.end(), kNoCost);
    std::fill(forward_.begin(), forward_.end(), 0);
    tried_.assign(static_cast<size_t>(width_), {});
    const int h = options_.window.halfLength;
    for (int s = options_.range.smallest; s <= options_.range.largest; ++s) {
        CountMismatches(rows, rowCount, centre, s);
        SumAlongWindow();
        // Ascending separations with strict improvement: ties keep the
        // smaller one.
        // Only where the whole window has partners s to the left and
        // pixels to the right: a clipped window matches by chance.
        for (int x = s + h; x < width_ - h; ++x) {
            const int32_t cost = cost_[static_cast<size_t>(x)];
            if (options_.weighRunnersUp) tried_[static_cast<size_t>(x)].emplace_back(s, cost);
            if (cost < bestCost_[static_cast<size_t>(x)]) {
                bestCost_[static_cast<size_t>(x)] = cost;
                separations[x] = static_cast<uint16_t>(s);
            }
            // The same comparison seen from the left pixel, looking right.
            const size_t left = static_cast<size_t>(x - s);
            if (cost < forwardCost_[left]) {
                forwardCost_[left] = cost;
                forward_[left] = static_cast<uint16_t>(s);
            }
        }
    }
    // The runner-up: the fewest mismatches of the separations below twice
    // the best (the first with the fewest), the best left out.
    for (size_t x = 0; x < tried_.size(); ++x) {
        const int best = separations[x];
        int32_t runnerUp = kNoCost;
        for (const auto& [s, cost] : tried_[x]) {
            if (s != best && s < 2 * best) runnerUp = std::min(runnerUp, cost);
        }
        if (runnerUp == kNoCost) continue;
        ++evidence_.weighed;
        evidence_.clearlyBest += ClearlyBetter(bestCost_[x], runnerUp);
    }
    for (int x = 0; x < width_; ++x) {
        if (separations[x] != 0) separations[x] = static_cast<uint16_t>(SmallestPeriod(rows, rowCount, centre, x, separations[x]));
        // Forward: pixel x repeats at x + s, the window centred there.
        const int f = forward_[static_cast<size_t>(x)];
        for (int d = options_.range.smallest; f != 0 && d <= f / 2; ++d) {
            if (f % d == 0 && HoldsExactly(rows, rowCount, centre, x + d, d)) {
                forward_[static_cast<size_t>(x)] = static_cast<uint16_t>(d);
                break;
            }
        }
    }
    // A match that fails in more than a quarter of the window is no match,
    // however much better than the others it is (as in noise).
    const int32_t fullCost = (rowCount - 1 + std::max(options_.window.centreWeight, 1)) * (2 * h + 1);
    for (int x = 0; x < width_; ++x) {
        const int s = separations[x];
        certain[x] = s != 0 && forward_[static_cast<size_t>(x - s)] == s &&
                     bestCost_[static_cast<size_t>(x)] * 4 <= fullCost;
    }
}

bool LiteralSeparationSearch::HoldsExactly(const uint8_t* const* rows, int rowCount, int centre, int x, int d) const
{
    const int h = options_.window.halfLength;
    int exactRows = 0;
    for (int r = 0; r < rowCount; ++r) {
        bool exact = true;
        for (int u = std::max(x - h, 0); u <= std::min(x + h, width_ - 1) && exact; ++u) {
            exact = u >= d && !Differ(rows[r] + 3 * u, rows[r] + 3 * (u - d), options_.threshold);
        }
        if (r == centre && !exact) return false;
        if (r != centre && exact) ++exactRows;
    }
    return rowCount == 1 || exactRows > 0;
}

int LiteralSeparationSearch::SmallestPeriod(const uint8_t* const* rows, int rowCount, int centre, int x, int s) const
{
    for (int d = options_.range.smallest; d <= s / 2; ++d) {
        if (s % d == 0 && HoldsExactly(rows, rowCount, centre, x, d)) return d;
    }
    return s;
}

}  // namespace miragedots
