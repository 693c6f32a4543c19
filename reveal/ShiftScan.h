#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reveal/RepeatEvidence.h"
#include "reveal/SeparationSearch.h"

namespace miragedots {

// The costly half of the separation search: for every separation of the
// range, the window's weighted mismatches at every pixel of the line, and
// for each pixel the separation with the fewest (the smallest among equals)
// seen from the pixel itself and, looking right, from the pixel s to its
// left. Only where the whole window has partners s to the left and lies
// within the line.
//
// Each separation is done for the whole line at once in loops the compiler
// turns into vector instructions: the rows split into one byte array per
// colour component, the mismatches in the narrowest integer that holds the
// window's largest sum, and the sum along the window taken in one pass (the
// usual 9 pixels) or built from sums over 1, 2, 4, ... pixels. On x86-64
// the loops are built for AVX2 as well. The scan also notes, for the
// separations up to half the largest, where they hold exactly, which the
// search asks when it prefers a fraction of a separation.
class ShiftScan {
public:
    // A scan for lines of `width` pixels, at most `rowCount` rows at a
    // time; options as normalised by SeparationSearch (smallest >= 1,
    // largest <= width - 1, halfLength >= 0, centreWeight >= 1).
    static std::unique_ptr<ShiftScan> For(int width, int rowCount, const SearchOptions& options);
    virtual ~ShiftScan() = default;

    // `rows` as for SeparationSearch::SearchRow. Writes, per pixel, the best
    // separation (0 where none was tried) and whether its window mismatches
    // in at most a quarter of its weight (`clear`), and the best separation
    // looking right (`forward`, 0 where none).
    virtual void Scan(const uint8_t* const* rows, int rowCount, int centre, uint16_t* best, uint8_t* clear,
                      uint16_t* forward) = 0;

    // With SearchOptions::weighRunnersUp, adds the last scan's pixels that
    // had two separations or more to choose from, and those of them whose
    // best was clearly better than the runner-up, to `evidence`.
    virtual void TallyRunnersUp(RepeatEvidence& evidence) const = 0;

    // What the last scan found about separation d (from the range, at most
    // half its largest) holding exactly over the window centred at x, for
    // x from d + halfLength to width - halfLength - 1: kFails when the
    // searched line mismatches, kHolds when no row does, kAsk otherwise
    // (the searched line holds; the others must be looked at).
    enum Exactness : uint8_t { kFails = 0, kAsk = 1, kHolds = 2 };
    Exactness Exactly(int d, int x) const
    {
        return static_cast<Exactness>(exactness_[static_cast<size_t>(d - smallest_) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
    }

    // Whether any separation d of those above may hold exactly over the
    // window centred at x (`centred`), or at x + d (`rightOf`): where not,
    // none of them needs asking about.
    bool AnyMayHoldAt(int x) const { return anyAt_[static_cast<size_t>(x)] != 0; }
    bool AnyMayHoldRightOf(int x) const { return anyRightOf_[static_cast<size_t>(x)] != 0; }

protected:
    ShiftScan(int width, const SearchOptions& options);

    int width_;
    int smallest_;
    std::vector<uint8_t> exactness_;  // per separation up to half the largest, per pixel
    std::vector<uint8_t> anyAt_;
    std::vector<uint8_t> anyRightOf_;
};

}  // namespace miragedots
