#include "reveal/TolerantMatch.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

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

// Sums `values` over [x - h, x + h] (clipped to the line) into `sums`.
void BoxAlong(const int32_t* values, int32_t* sums, int width, int h, std::vector<int32_t>& prefix)
{
    prefix.resize(static_cast<size_t>(width) + 1);
    prefix[0] = 0;
    for (int x = 0; x < width; ++x) prefix[static_cast<size_t>(x) + 1] = prefix[static_cast<size_t>(x)] + values[x];
    for (int x = 0; x < width; ++x) {
        const int first = std::max(x - h, 0), last = std::min(x + h, width - 1);
        sums[x] = prefix[static_cast<size_t>(last) + 1] - prefix[static_cast<size_t>(first)];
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

void TolerantMatch::SumDifferences(int shift, int32_t* costs)
{
    // Each pixel's weighted differences with the pixel `shift` to its left
    // (to its right within `shift` of the line's start), then summed along
    // the window.
    std::fill(differences_.begin(), differences_.end(), 0);
    int32_t* out = differences_.data();
    for (size_t p = 0; p < planes_.size(); ++p) {
        const uint8_t* plane = planes_[p].data();
        const int weight = weights_[p / 3];
        for (int x = shift; x < width_; ++x) out[x] += weight * std::abs(plane[x] - plane[x - shift]);
        for (int x = 0; x < std::min(shift, width_ - shift); ++x) out[x] += weight * std::abs(plane[x] - plane[x + shift]);
    }
    // Pixels with no partner on either side match nothing.
    for (int x = std::max(width_ - shift, 0); x < std::min(shift, width_); ++x) out[x] = std::numeric_limits<int32_t>::max() / 64;
    std::vector<int32_t> prefix;
    BoxAlong(out, costs, width_, window_.halfLength, prefix);
}

void TolerantMatch::MatchLine(const uint8_t* const* rows, int rowCount, int centre, LineMatches& matches)
{
    matches.separation.assign(static_cast<size_t>(width_), 0.0f);
    matches.trusted.assign(static_cast<size_t>(width_), 0);
    matches.usable.assign(static_cast<size_t>(width_), 0);
    matches.rightward.assign(static_cast<size_t>(width_), 0);
    if (width_ <= range_.smallest) return;
    SplitPlanes(rows, rowCount, centre);
    const int count = range_.largest - range_.smallest + 1;
    for (int i = 0; i < count; ++i) SumDifferences(range_.smallest + i, &costs_[static_cast<size_t>(i) * static_cast<size_t>(width_)]);
    // The contrast: the same sum with the next pixel.
    {
        std::fill(differences_.begin(), differences_.end(), 0);
        for (size_t p = 0; p < planes_.size(); ++p) {
            const uint8_t* plane = planes_[p].data();
            const int weight = weights_[p / 3];
            for (int x = 1; x < width_; ++x) differences_[static_cast<size_t>(x)] += weight * std::abs(plane[x] - plane[x - 1]);
        }
        std::vector<int32_t> prefix;
        BoxAlong(differences_.data(), contrast_.data(), width_, window_.halfLength, prefix);
    }
    for (int x = 0; x < width_; ++x) {
        int best = 0;
        int32_t bestCost = costs_[static_cast<size_t>(x)];
        for (int i = 1; i < count; ++i) {
            const int32_t cost = costs_[static_cast<size_t>(i) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
            if (cost < bestCost) bestCost = cost, best = i;
        }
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
        // The runner-up: the best of the shifts more than two away.
        int32_t runnerUp = std::numeric_limits<int32_t>::max();
        for (int i = 0; i < count; ++i) {
            if (std::abs(i - best) <= 2) continue;
            runnerUp = std::min(runnerUp, costs_[static_cast<size_t>(i) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
        }
        const int shift = range_.smallest + best;
        matches.separation[static_cast<size_t>(x)] = static_cast<float>(shift + offset);
        matches.rightward[static_cast<size_t>(x)] = x < shift;
        const long long contrast = contrast_[static_cast<size_t>(x)];
        matches.usable[static_cast<size_t>(x)] = contrast > 0 && 100LL * bestCost < kUsablePercent * contrast;
        matches.trusted[static_cast<size_t>(x)] = contrast > 0 && 100LL * bestCost < kTrustedPercent * contrast &&
                                                  100LL * bestCost < kClearPercent * static_cast<long long>(runnerUp);
    }
}

}  // namespace miragedots
