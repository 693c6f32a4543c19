/*
 * Searches one line at a time for the separation at which each pixel repeats. The scan proposes a
 * best separation to the left and another to the right for each pixel, and both are then cut down
 * to their smallest fraction that holds exactly. Only after that are the two directions compared
 * to decide which pixels are certain. The scan object and the line buffers are reused from line to
 * line, so one search must not run on two lines at once.
 */
#include "reveal/SeparationSearch.h"

#include <algorithm>
#include <cstdlib>

#include "reveal/ShiftScan.h"

namespace miragedots {

namespace {

bool Differ(const uint8_t* a, const uint8_t* b, int threshold)
{
    // The bytes are promoted to int, so the differences keep their sign; a difference equal to the
    // threshold still matches.
    return std::abs(a[0] - b[0]) > threshold || std::abs(a[1] - b[1]) > threshold ||
           std::abs(a[2] - b[2]) > threshold;
}

}  // namespace

SeparationSearch::SeparationSearch(int width, const SearchOptions& options)
    : width_(std::max(width, 0)),
      options_(options),
      clear_(static_cast<size_t>(width_)),
      forward_(static_cast<size_t>(width_))
{
    options_.window.halfLength = std::max(options_.window.halfLength, 0);
    options_.window.centreWeight = std::max(options_.window.centreWeight, 1);
    options_.range.smallest = std::max(options_.range.smallest, 1);
    // A separation of the full width would leave no pixel with a partner. For a width of 0 the
    // range ends up empty and fractions_ has no entries.
    options_.range.largest = std::min(options_.range.largest, width_ - 1);
    fractions_.resize(static_cast<size_t>(std::max(options_.range.largest + 1, 0)));
    // Works like a sieve: each d is added to its multiples from 2 d on. As d rises, every list
    // comes out smallest first: for a range of 20 to 60, 60 gets 20 and 30.
    for (int d = options_.range.smallest; 2 * d <= options_.range.largest; ++d) {
        for (int s = 2 * d; s <= options_.range.largest; s += d) fractions_[static_cast<size_t>(s)].push_back(static_cast<uint16_t>(d));
    }
}

// Defaulted here rather than in the header, because unique_ptr needs the complete ShiftScan to
// destroy it.
SeparationSearch::~SeparationSearch() = default;
SeparationSearch::SeparationSearch(SeparationSearch&&) noexcept = default;
SeparationSearch& SeparationSearch::operator=(SeparationSearch&&) noexcept = default;

bool SeparationSearch::HoldsExactly(const uint8_t* const* rows, int rowCount, int centre, int x, int d) const
{
    // The scan has counted the mismatches of the windows within the line:
    // they answer at once, except where only the other rows can tell.
    const int h = options_.window.halfLength;
    // The leftmost pixel of the window needs a partner d to its left, and the rightmost must lie
    // within the line; other windows are clipped and compared pixel by pixel.
    if (x - h >= d && x + h < width_) {
        const ShiftScan::Exactness known = scan_->Exactly(d, x);
        if (known != ShiftScan::kAsk) return known == ShiftScan::kHolds;
    }
    return CheckExactly(rows, rowCount, centre, x, d);
}

bool SeparationSearch::CheckExactly(const uint8_t* const* rows, int rowCount, int centre, int x, int d) const
{
    const int h = options_.window.halfLength;
    const int first = std::max(x - h, 0);
    const int last = std::min(x + h, width_ - 1);
    // A window is cut short at the line's ends, but one whose first pixel has no partner cannot
    // hold.
    if (first < d) return false;
    const auto exact = [&](const uint8_t* row) {
        for (int u = first; u <= last; ++u) {
            if (Differ(row + 3 * u, row + 3 * (u - d), options_.threshold)) return false;
        }
        return true;
    };
    if (!exact(rows[centre])) return false;
    for (int r = 0; r < rowCount; ++r) {
        if (r != centre && exact(rows[r])) return true;
    }
    // No other row agreed, which matters only if there was one: a single row needs no second
    // witness.
    return rowCount == 1;
}

void SeparationSearch::SearchRow(const uint8_t* const* rows, int rowCount, int centre, uint16_t* separations,
                                 uint8_t* certain)
{
    // The scan's cost type is chosen for the row count, so more rows need a new scan, while fewer
    // fit the one at hand.
    if (rowCount > scanRows_) {
        scan_ = ShiftScan::For(width_, rowCount, options_);
        scanRows_ = rowCount;
    }
    // Has to come first: the runner-up tally and the exactness answers below read what this scan
    // leaves behind.
    scan_->Scan(rows, rowCount, centre, separations, clear_.data(), forward_.data());
    if (options_.weighRunnersUp) scan_->TallyRunnersUp(evidence_);
    // Only separations of twice the smallest or more have fractions, and
    // where the range holds none there is nothing to look at.
    const int fractional = 2 * options_.range.smallest;
    for (int x = 0, width = fractional <= options_.range.largest ? width_ : 0; x < width; ++x) {
        if (separations[x] >= fractional && scan_->AnyMayHoldAt(x)) {
            separations[x] = static_cast<uint16_t>(SmallestPeriod(rows, rowCount, centre, x, separations[x]));
        }
        // Forward: pixel x repeats at x + f, the window centred there.
        const int f = forward_[static_cast<size_t>(x)];
        // Forward separations are reduced as well, or a pixel cut from 80 to 40 could find its
        // partner still holding 80 and fail the comparison below.
        if (f < fractional || !scan_->AnyMayHoldRightOf(x)) continue;
        for (const int d : fractions_[static_cast<size_t>(f)]) {
            if (HoldsExactly(rows, rowCount, centre, x + d, d)) {
                forward_[static_cast<size_t>(x)] = static_cast<uint16_t>(d);
                break;
            }
        }
    }
    // Without branches: where s is 0 the pixel's own forward separation is
    // read, and ignored.
    const uint16_t* forward = forward_.data();
    const uint8_t* clear = clear_.data();
    for (int x = 0, width = width_; x < width; ++x) {  // a local: `certain` could alias the member
        const int s = separations[x];
        // With s = 40 at pixel 100, pixel 60 must hold 40 as its forward separation. The scan's
        // clear flag must be set too, so two directions agreeing on a poor match are not enough.
        certain[x] = static_cast<uint8_t>((s != 0) & (forward[x - s] == s) & (clear[x] != 0));
    }
}

int SeparationSearch::SmallestPeriod(const uint8_t* const* rows, int rowCount, int centre, int x, int s) const
{
    // The list runs upwards, so the first fraction that holds is the smallest; an empty list
    // leaves s as it is.
    for (const int d : fractions_[static_cast<size_t>(s)]) {
        if (HoldsExactly(rows, rowCount, centre, x, d)) return d;
    }
    return s;
}

// Fills rightwards in one pass, then goes back for the pixels before the first certain one. With
// only pixels 3 and 6 certain, 0 to 2 and 4 to 5 take the separation of 3, and those after 6 take
// that of 6. With none certain the line stays unchanged and the result is 0.
int FillUncertain(uint16_t* separations, const uint8_t* certain, int width)
{
    int certainCount = 0;
    int firstCertain = -1;
    uint16_t last = 0;
    for (int x = 0; x < width; ++x) {
        if (certain[x]) {
            ++certainCount;
            if (firstCertain < 0) firstCertain = x;
            last = separations[x];
        } else if (firstCertain >= 0) {
            separations[x] = last;
        }
    }
    if (firstCertain > 0) std::fill(separations, separations + firstCertain, separations[firstCertain]);
    return certainCount;
}

}  // namespace miragedots
