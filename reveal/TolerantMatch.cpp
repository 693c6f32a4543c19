#include "reveal/TolerantMatch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "reveal/VectorClones.h"

namespace miragedots {

namespace {

// A best match counts as trusted when its differences stay below this
// share of the window's contrast (the differences between neighbouring
// pixels): a true repeat in a JPEG copy differs by its compression noise,
// a pixel seen by one eye only matches nothing.
constexpr int kTrustedPercent = 60;
// It must also beat every shift more than two pixels away by a margin:
// a picture that matches itself about as well at two separations says
// nothing about its depth there.
constexpr int kClearPercent = 80;
// A match is no use at all beyond this share of the contrast.
constexpr int kUsablePercent = 100;
// A match is contested where its partner's best match with a pixel to its
// right costs less than this share of the match's own cost (the two are
// the same differences, summed over windows of the same length).
constexpr int kContestPercent = 130;
// A best shift's half that differs at most this share as much is the
// pixel's separation, the best its double (TolerantMatch::TakeTheHalf).
constexpr int kHalfPercent = 150;

// Sums `values` (none negative) over [x - h, x + h] (clipped to the line)
// into `sums`. The running sums are kept modulo 2^32: a line's whole sum
// may pass any integer's range (the pixels with no partner cost a large
// amount each, and a shift past half the line leaves many), a window's
// never does, and the difference of two running sums modulo 2^32 is the
// window's exactly.
MIRAGEDOTS_VECTOR_CLONES void BoxAlong(const int32_t* values, int32_t* sums, int width, int h, std::vector<uint32_t>& prefix)
{
    prefix.resize(static_cast<size_t>(width) + 1);
    prefix[0] = 0;
    for (int x = 0; x < width; ++x)
        prefix[static_cast<size_t>(x) + 1] = prefix[static_cast<size_t>(x)] + static_cast<uint32_t>(values[x]);
    const uint32_t* p = prefix.data();
    const auto window = [](uint32_t end, uint32_t start) { return static_cast<int32_t>(end - start); };
    const int inner = std::max(width - h, 0);
    for (int x = 0; x < std::min(h, width); ++x) sums[x] = window(p[std::min(x + h, width - 1) + 1], p[0]);
    for (int x = h; x < inner; ++x) sums[x] = window(p[x + h + 1], p[x - h]);
    for (int x = std::max(inner, std::min(h, width)); x < width; ++x) sums[x] = window(p[width], p[std::max(x - h, 0)]);
}

// Each pixel's best shift so far, given the costs of shift `index`.
MIRAGEDOTS_VECTOR_CLONES void KeepBest(const int32_t* row, int index, int width, int32_t* bestCost, int32_t* bestIndex)
{
    for (int x = 0; x < width; ++x) {
        const bool better = row[x] < bestCost[x];
        bestCost[x] = better ? row[x] : bestCost[x];
        bestIndex[x] = better ? index : bestIndex[x];
    }
}

// Each pixel's least cost so far, given `row`.
MIRAGEDOTS_VECTOR_CLONES void KeepLeast(const int32_t* row, int width, int32_t* least)
{
    for (int x = 0; x < width; ++x) least[x] = std::min(least[x], row[x]);
}

// Each pixel's runner-up so far: the best of the shifts more than two from
// its best, given the costs of shift `index`. Written without a branch, to
// be vectorised.
MIRAGEDOTS_VECTOR_CLONES void KeepRunnerUp(const int32_t* row, int index, int width, const int32_t* bestIndex, int32_t* runnerUp)
{
    for (int x = 0; x < width; ++x) {
        const int32_t apart = bestIndex[x] - index;
        const bool rival = (apart > 2) | (apart < -2);
        runnerUp[x] = (rival & (row[x] < runnerUp[x])) ? row[x] : runnerUp[x];
    }
}

}  // namespace

TolerantMatch::TolerantMatch(int width, SearchRange range, TolerantWindow window)
    : width_(std::max(width, 0)), window_(window)
{
    range_.smallest = std::max(range.smallest, kLeastTolerantShift);
    range_.largest = std::max(std::min(range.largest, width_ - 1), range_.smallest);
    const int count = range_.largest - range_.smallest + 1;
    differences_.resize(static_cast<size_t>(width_));
    near_.resize(static_cast<size_t>(width_));
    costs_.resize(static_cast<size_t>(count) * static_cast<size_t>(width_));
    contrast_.resize(static_cast<size_t>(width_));
}

void TolerantMatch::SplitPlanes(const uint8_t* const* rows, int rowCount, int centre)
{
    planes_.resize(3 * static_cast<size_t>(rowCount));
    weights_.clear();
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < 3; ++c) {
            std::vector<uint8_t>& plane = planes_[3 * static_cast<size_t>(r) + static_cast<size_t>(c)];
            plane.resize(static_cast<size_t>(width_));
            for (int x = 0; x < width_; ++x) plane[static_cast<size_t>(x)] = rows[r][3 * x + c];
        }
        weights_.push_back(1 + window_.halfHeight - std::abs(r - centre));
    }
}

MIRAGEDOTS_VECTOR_CLONES void TolerantMatch::SumDifferences(int shift, int32_t* costs)
{
    // Each pixel's weighted differences with the pixel `shift` to its left
    // (to its right within `shift` of the line's start), then summed along
    // the window. The differences of bytes are taken as bytes and summed in
    // 16 bits (at most 255 * 3 * 4 a pixel), which the compiler vectorises.
    const int w = width_;
    uint16_t* out = near_.data();
    std::fill(near_.begin(), near_.end(), uint16_t{0});
    for (size_t p = 0; p < planes_.size(); ++p) {
        const uint8_t* plane = planes_[p].data();
        const uint16_t weight = static_cast<uint16_t>(weights_[p / 3]);
        for (int x = shift; x < w; ++x) {
            const uint8_t a = plane[x], b = plane[x - shift];
            out[x] = static_cast<uint16_t>(out[x] + weight * static_cast<uint8_t>(a > b ? a - b : b - a));
        }
        for (int x = 0; x < std::min(shift, w - shift); ++x) {
            const uint8_t a = plane[x], b = plane[x + shift];
            out[x] = static_cast<uint16_t>(out[x] + weight * static_cast<uint8_t>(a > b ? a - b : b - a));
        }
    }
    int32_t* wide = differences_.data();
    for (int x = 0; x < w; ++x) wide[x] = out[x];
    // Pixels with no partner on either side match nothing.
    for (int x = std::max(w - shift, 0); x < std::min(shift, w); ++x) wide[x] = std::numeric_limits<int32_t>::max() / 64;
    BoxAlong(wide, costs, w, window_.halfLength, prefix_);
    MatchAcrossTheTurn(shift, costs);
}

void TolerantMatch::MatchAcrossTheTurn(int shift, int32_t* costs)
{
    // A pixel less than a window's half length past `shift` is matched with
    // the pixel to its right, across its whole window: its window would
    // otherwise take its pixels left of `shift` rightward and the rest
    // leftward, partners of two different pairings, the leftward ones at
    // the line's very start, and could match well where either half does
    // (its middle then put half a separation to the wrong side). The
    // windows of the pixels from shift - h to shift + h - 1 are summed
    // again, with their pixels from `shift` on taken rightward.
    const int w = width_, h = window_.halfLength;
    const int first = std::max(shift - h, 0), end = std::min(shift + h, w);
    if (first >= end) return;
    const int rightEnd = std::min(shift + 2 * h, w);
    turn_.assign(static_cast<size_t>(std::max(rightEnd - shift, 0)), 0);
    for (int u = shift; u < rightEnd; ++u) {
        int32_t& sum = turn_[static_cast<size_t>(u - shift)];
        if (u + shift >= w) {
            sum = std::numeric_limits<int32_t>::max() / 64;  // no partner to its right
            continue;
        }
        for (size_t p = 0; p < planes_.size(); ++p)
            sum += weights_[p / 3] * std::abs(planes_[p][static_cast<size_t>(u)] - planes_[p][static_cast<size_t>(u + shift)]);
    }
    const int32_t* wide = differences_.data();
    for (int x = first; x < end; ++x) {
        int32_t sum = 0;
        for (int u = std::max(x - h, 0); u <= std::min(x + h, w - 1); ++u)
            sum += u < shift ? wide[u] : turn_[static_cast<size_t>(u - shift)];
        costs[x] = sum;
    }
}

void TolerantMatch::TakeTheHalf(int x, long long contrast, int& best, int32_t& bestCost) const
{
    // A pair's partner repeats once more at the same separation, so a
    // separation's double matches as well as the separation itself, give
    // or take a copy's noise; where the nearest surface lies at about half
    // the far plane's separation, its double lies within the range and can
    // win. The best shift's half (either whole pixel of it) is taken where
    // it matches well (at a trusted level for the window's contrast) and
    // differs at most kHalfPercent as much as the best. The pixel is not
    // trusted then: the best shift, more than two away, is its runner-up.
    const int shift = range_.smallest + best;
    for (const int half : {shift / 2, (shift + 1) / 2}) {
        const int index = half - range_.smallest;
        if (index < 0) continue;
        const int32_t cost = costs_[static_cast<size_t>(index) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
        if (100LL * cost < kTrustedPercent * contrast && 100LL * cost <= kHalfPercent * static_cast<long long>(bestCost)) {
            best = index;
            bestCost = cost;
            return;
        }
    }
}

void TolerantMatch::MatchLine(const uint8_t* const* rows, int rowCount, int centre, LineMatches& matches)
{
    matches.separation.assign(static_cast<size_t>(width_), 0.0f);
    matches.trusted.assign(static_cast<size_t>(width_), 0);
    matches.usable.assign(static_cast<size_t>(width_), 0);
    matches.rightward.assign(static_cast<size_t>(width_), 0);
    matches.contested.assign(static_cast<size_t>(width_), 0);
    if (width_ <= range_.smallest) return;
    SplitPlanes(rows, rowCount, centre);
    const int count = range_.largest - range_.smallest + 1;
    // Each pixel's best shift (the smallest of equal ones), kept while the
    // shifts' costs are summed, then its runner-up: the best of the shifts
    // more than two away.
    const size_t w = static_cast<size_t>(width_);
    bestCost_.assign(w, std::numeric_limits<int32_t>::max());
    bestIndex_.assign(w, 0);
    runnerUp_.assign(w, std::numeric_limits<int32_t>::max());
    // The line's width as a local: the contrast's stores into int32_t
    // arrays could otherwise be taken to change width_, which the compiler
    // would then read again at every pixel rather than vectorise the loop.
    const int width = width_;
    // Pixel p's cost as the left pixel of a pair at a shift is pixel
    // p + shift's cost at that shift (the same differences, the window
    // moved by the shift): its best over the shifts, for the cross-check,
    // kept as each shift's costs are summed, while they are at hand.
    bestRightward_.assign(w, std::numeric_limits<int32_t>::max());
    for (int i = 0; i < count; ++i) {
        const int shift = range_.smallest + i;
        int32_t* row = &costs_[static_cast<size_t>(i) * w];
        SumDifferences(shift, row);
        KeepBest(row, i, width, bestCost_.data(), bestIndex_.data());
        if (shift < width) KeepLeast(row + shift, width - shift, bestRightward_.data());
    }
    for (int i = 0; i < count; ++i) KeepRunnerUp(&costs_[static_cast<size_t>(i) * w], i, width, bestIndex_.data(), runnerUp_.data());
    // The contrast: the same sum with the next pixel.
    {
        std::fill(differences_.begin(), differences_.end(), 0);
        int32_t* contrast = differences_.data();
        for (size_t p = 0; p < planes_.size(); ++p) {
            const uint8_t* plane = planes_[p].data();
            const int weight = weights_[p / 3];
            for (int x = 1; x < width; ++x) contrast[x] += weight * std::abs(plane[x] - plane[x - 1]);
        }
        BoxAlong(differences_.data(), contrast_.data(), width_, window_.halfLength, prefix_);
    }
    for (int x = 0; x < width_; ++x) {
        int best = bestIndex_[static_cast<size_t>(x)];
        int32_t bestCost = bestCost_[static_cast<size_t>(x)];
        const long long contrast = contrast_[static_cast<size_t>(x)];
        TakeTheHalf(x, contrast, best, bestCost);
        // The parabola through the best cost and its neighbours' puts the
        // separation between whole pixels.
        double offset = 0;
        if (best > 0 && best + 1 < count) {
            const double before = costs_[static_cast<size_t>(best - 1) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            const double after = costs_[static_cast<size_t>(best + 1) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            const double curvature = before - 2.0 * bestCost + after;
            // Summed absolute differences fall off in a V around the true
            // separation, not a parabola: the V through the three costs
            // (its sides equally steep) places it without pulling it to the
            // nearest whole pixel.
            const double steeper = std::max(before, after) - bestCost;
            if (curvature > 0 && steeper > 0) offset = std::clamp(0.5 * (before - after) / steeper, -0.5, 0.5);
        }
        const int32_t runnerUp = runnerUp_[static_cast<size_t>(x)];
        const int shift = range_.smallest + best;
        matches.separation[static_cast<size_t>(x)] = static_cast<float>(shift + offset);
        matches.rightward[static_cast<size_t>(x)] = x < shift + window_.halfLength;
        matches.usable[static_cast<size_t>(x)] = contrast > 0 && 100LL * bestCost < kUsablePercent * contrast;
        matches.trusted[static_cast<size_t>(x)] = contrast > 0 && 100LL * bestCost < kTrustedPercent * contrast &&
                                                  100LL * bestCost < kClearPercent * static_cast<long long>(runnerUp);
        if (!matches.rightward[static_cast<size_t>(x)]) {
            const long long partnersBest = bestRightward_[static_cast<size_t>(x - shift)];
            matches.contested[static_cast<size_t>(x)] = 100LL * bestCost > kContestPercent * partnersBest;
        }
    }
}

}  // namespace miragedots
