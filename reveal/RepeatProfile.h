#pragma once

#include <cstdint>
#include <vector>

#include "reveal/SeparationSearch.h"
#include "reveal/TolerantMatch.h"

namespace miragedots {

// How well a picture's lines repeat at each shift, measured on a sample of
// its lines: the mean colour difference between pixels that far apart.
// A stereogram's lines differ least at the far plane's separation (and its
// multiples); a smooth picture differs less the smaller the shift, so each
// shift's difference is weighed against the largest at any smaller shift.
class RepeatProfile {
public:
    explicit RepeatProfile(int width);
    // `rows`: the line (rows[centre]) and those next to it that exist.
    void AddLine(const uint8_t* const* rows, int rowCount, int centre);
    // Another profile's lines (of a picture as wide) added to these.
    void Merge(const RepeatProfile& other);

    struct Finding {
        bool repeats = false;
        int separation = 0;  // the repeat's shift, its fundamental
        double depth = 1;    // the share of the weighed pixels without a repeat
    };
    Finding Find() const;

    // The shifts weighed: kLeastTolerantShift to half the width, at most
    // kLargestProfiledShift.
    int largestShift() const { return largest_; }

private:
    // Prefix sums along the line of the rows' weighted differences at shift
    // (prefix[x + 1] the sum up to x), the rows given as colour sums.
    void Differences(const std::vector<std::vector<int32_t>>& greys, int centre, int shift, std::vector<int32_t>& prefix) const;

    int width_;
    int largest_;
    std::vector<long long> repeats_;  // pixels whose repeat is each shift
    long long repeating_ = 0;         // pixels with a repeat
    long long weighedPixels_ = 0;
    long long lines_ = 0;
};

// A repeat weighed at more than this share of the largest difference at a
// smaller shift is none: noise, a photograph, a flat colour.
inline constexpr double kMostRepeatDepth = 0.5;
inline constexpr int kProfileHalfWindow = 4;
inline constexpr int kLargestProfiledShift = 1024;
inline constexpr int kLeastProfiledRepeat = 3 * kLeastTolerantShift;
// The commonest repeat is this many times as common as the mean.
inline constexpr double kLeastRepeatPeak = 4.0;

// Whether the lines (red, green, blue bytes, `width` pixels each) repeat
// exactly, as our own pictures' do: the pixels that do not repeat exactly
// at `repeat` (kExactRun of them in a row) mostly repeat exactly at another
// shift up to twice it. A copy saved as JPEG may repeat exactly at the far
// plane's separation where that is a multiple of the compression's blocks,
// never elsewhere; a blended picture nowhere.
bool LinesRepeatExactly(const std::vector<std::vector<uint8_t>>& lines, int width, int repeat);

// Runs of this many pixels repeat exactly by chance in one of 256 places
// in black-and-white noise, in far fewer of a colour picture.
inline constexpr int kExactRun = 8;

// The tolerant search's range for a repeat: from a little over half of it
// (no separation's double then lies in the range) to a little beyond it.
SearchRange TolerantRangeFor(int repeat);

}  // namespace miragedots
