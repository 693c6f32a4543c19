#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "reveal/SeparationSearch.h"

namespace miragedots {

// The separation search done the plain way: every separation's mismatches
// counted pixel by pixel and summed along the window, one at a time. The
// reveal's own search must give the same separations and certainty flags.
// Finds, for each pixel of a line, the separation s whose match with the
// pixels s to the left holds best over the window; ties go to the smaller
// separation; and a separation that is a multiple of one holding exactly
// gives way to it, since where the depth is constant a pattern also repeats
// at twice its separation and a neighbouring line across a depth edge can
// favour the double. A pixel is certain
// when the pixel s to its left, searching to its right, finds it again.
class LiteralSeparationSearch {
public:
    LiteralSeparationSearch(int width, const SearchOptions& options);

    // `rows` holds rowCount rows of red, green, blue bytes (width pixels);
    // rows[centre] is the line searched. Writes width separations (0 where
    // no separation fits, left of the smallest) and certainty flags.
    void SearchRow(const uint8_t* const* rows, int rowCount, int centre, uint16_t* separations, uint8_t* certain);

    int width() const { return width_; }
    // With SearchOptions::weighRunnersUp: of every line searched so far, the
    // pixels that had a rival to their best separation tried (another below
    // twice the best), and those whose best beat every rival clearly.
    const RepeatEvidence& evidence() const { return evidence_; }

private:
    void CountMismatches(const uint8_t* const* rows, int rowCount, int centre, int separation);
    void SumAlongWindow();
    // Whether separation d holds without a single mismatch over the window
    // at x, in the searched line and in at least one other (if any).
    bool HoldsExactly(const uint8_t* const* rows, int rowCount, int centre, int x, int d) const;
    // The smallest whole fraction of s (a half, a third, ...) within the
    // range that holds exactly at x, else s.
    int SmallestPeriod(const uint8_t* const* rows, int rowCount, int centre, int x, int s) const;

    int width_;
    SearchOptions options_;
    std::vector<int32_t> mismatches_;  // per pixel, summed over the window's rows
    std::vector<int32_t> cost_;        // mismatches summed over the whole window
    std::vector<int32_t> bestCost_;
    std::vector<int32_t> forwardCost_;
    std::vector<uint16_t> forward_;
    std::vector<std::vector<std::pair<int, int32_t>>> tried_;  // each pixel's separations and costs, with weighRunnersUp
    RepeatEvidence evidence_;
};

}  // namespace miragedots
