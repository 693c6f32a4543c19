#pragma once

#include <cstdint>
#include <vector>

#include "reveal/SeparationSearch.h"
#include "reveal/TolerantMatch.h"

namespace miragedots {

// Where a picture repeats, measured on a sample of its lines (each with the
// lines above and below): each pixel's window differences at every shift
// from kLeastTolerantShift on, weighed against the largest at any smaller
// shift (a smooth picture differs less the smaller the shift), give the
// pixel's repeat, the smallest shift within a little of its lowest (a
// repeat holds at its multiples too), counted only when it beats its
// rivals (the other shifts below twice it) by a clear margin. The tally of
// repeats tells the far plane's separation, or that there is no pattern.
class RepeatProfile {
public:
    explicit RepeatProfile(int width);
    // `rows`: the line (rows[centre]) and those next to it that exist.
    void AddLine(const uint8_t* const* rows, int rowCount, int centre);
    // AddLine in parts, so that one line's pixels can be weighed on several
    // threads: the line kept (Find looks at the kept lines in the order
    // they came), and its pixels from firstPixel up to endPixel weighed.
    // Each pixel is weighed alone: a line weighed in parts counts as it
    // does whole.
    void KeepLine(const uint8_t* line);
    void WeighLine(const uint8_t* const* rows, int rowCount, int centre, int firstPixel, int endPixel);
    // Another profile's lines (of a picture as wide) added to these.
    void Merge(const RepeatProfile& other);

    struct Finding {
        bool repeats = false;
        int separation = 0;  // the repeat's shift, its fundamental
        // The nearest separation enough pixels repeat at (kLeastNearShare of
        // those whose repeat lies from a little over half the far one's up
        // to it): a texture's own stripes or spots also repeat, here and
        // there, at a stripe's width less than the depth's.
        int nearest = 0;
        double unrepeated = 1;  // the share of the weighed pixels without a repeat
    };
    Finding Find() const;

    // The shifts weighed: kLeastTolerantShift to half the width, at most
    // kLargestProfiledShift.
    int largestShift() const { return largest_; }

private:
    // Prefix sums along the line, from pixel `first` to before `end`, of
    // the rows' weighted differences at shift (prefix[x + 1 - first] the
    // sum up to x), the rows given as colour sums.
    void Differences(const std::vector<std::vector<int32_t>>& greys, int centre, int shift, int first, int end,
                     std::vector<int32_t>& prefix) const;

    // The mean colour difference of the kept lines at a shift, taken
    // between pixels.
    double DifferenceAt(double shift) const;
    // The same over each line's first and last width / kEndsShare pixels,
    // each with the point `shift` inwards of it.
    double EndsDifferenceAt(double shift) const;
    // The far plane's separation beyond `best` (up to `limit`) where the
    // lines' differences dip clearly there, else best.
    // `chained(s)`: whether s is a chain of two repeats of the tally.
    template <typename Chained>
    int FarthestDip(int best, int limit, const Chained& chained) const;
    // `common`, or the repeat whose least multiple on JPEG's block grid
    // (a multiple of 8) it is, where a share of the pixels take that repeat.
    int BelowTheBlockGrid(int common) const;

    int width_;
    int largest_;
    std::vector<std::vector<uint8_t>> kept_;  // the lines weighed
    std::vector<long long> repeats_;  // pixels whose repeat is each shift
    long long repeating_ = 0;         // pixels with a repeat
    long long weighedPixels_ = 0;
    long long lines_ = 0;
};

// A pixel's lowest weighed difference above this share of the largest at a
// smaller shift is no repeat: noise, a photograph, a flat colour.
inline constexpr double kMostRepeatDepth = 0.5;
inline constexpr int kProfileHalfWindow = 4;
inline constexpr int kLargestProfiledShift = 1024;
// A repeat needs rivals enough to beat: shifts of at least this.
inline constexpr int kLeastProfiledRepeat = 3 * kLeastTolerantShift;
// A picture repeats when its commonest repeat and the shifts either side
// of it hold this share of its weighed pixels, and the commonest repeat is
// kLeastRepeatPeak times as common as the mean: noise spreads its chance
// repeats over every shift.
inline constexpr double kLeastCrowdShare = 0.02;
inline constexpr double kLeastRepeatPeak = 4.0;
inline constexpr double kLeastNearShare = 0.003;
// The lines' differences, against the median of those around: a dip
// beyond the repeat found, at most kMostDipRatio, counts once they have
// risen to kLeastDipRise past the repeat's own; at half the dip's shift at
// least kLeastHalfRatio, or the dip is a separation's double.
inline constexpr double kMostDipRatio = 0.75;
inline constexpr double kLeastDipRise = 0.9;
inline constexpr double kLeastHalfRatio = 0.85;
// The line ends: the far plane where they differ at most kMostEndsRatio as
// much as at the commonest repeat.
inline constexpr int kEndsShare = 16;
inline constexpr double kMostEndsRatio = 0.7;

// The tolerant search's range for a repeat: from a little over half of it
// (no separation's double then lies in the range) to a little beyond it.
SearchRange TolerantRangeFor(int repeat);

}  // namespace miragedots
