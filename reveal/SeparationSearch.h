#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "reveal/RepeatEvidence.h"

namespace miragedots {

// The neighbourhood over which a candidate separation must hold: pixels
// halfLength either side along the line, rows halfHeight above and below.
// Chosen by measurement on our own stereograms (15 of steps and spheres):
// 9 pixels by 3 lines, the line itself weighted 3, gives back 99.97 % of the
// separations (99.63 % in the worst picture); unweighted 99.70 % (98.39 %),
// 7 by 3 weighted 99.85 % (99.51 %), 9 by 5 weighted 99.94 % (99.73 %).
// Random dots are only 1 bit each, so one line is too little to tell a true
// repeat from a chance one; neighbouring lines share the depth (mostly) but
// not the dots, which makes chance matches far rarer.
struct SearchWindow {
    int halfLength = 4;
    int halfHeight = 1;
    // How many times the searched line's own mismatches count: a chance
    // repeat in one line is then outweighed by its neighbours, while a
    // neighbour across a depth edge cannot outvote the line itself.
    int centreWeight = 3;
};

// Separations tried, both ends included.
struct SearchRange {
    int smallest = 1;
    int largest = 60;
};

struct SearchOptions {
    SearchWindow window;
    SearchRange range;
    // Two pixels match when no colour component differs by more than this:
    // 0 for a stereogram's own dots, more for blended (scaled, anti-aliased
    // or compressed) ones.
    int threshold = 0;
    // Whether the search also keeps each pixel's runner-up, the next best
    // separation's mismatches, and tallies how often the best beats it
    // clearly (see RepeatEvidence): the evidence that the picture repeats
    // at all. It changes nothing else the search finds.
    bool weighRunnersUp = false;
};

// The threshold that brings back the shapes of blended dots (an
// oversampled stereogram, a scaled or anti-aliased copy).
inline constexpr int kBlendedDotsThreshold = 80;

// Finds, for each pixel of a line, the separation s whose match with the
// pixels s to the left holds best over the window; ties go to the smaller
// separation; and a separation that is a multiple of one holding exactly
// gives way to it, since where the depth is constant a pattern also repeats
// at twice its separation and a neighbouring line across a depth edge can
// favour the double. A pixel is certain
// when the pixel s to its left, searching to its right, finds it again.
class ShiftScan;

class SeparationSearch {
public:
    SeparationSearch(int width, const SearchOptions& options);
    ~SeparationSearch();
    SeparationSearch(SeparationSearch&&) noexcept;
    SeparationSearch& operator=(SeparationSearch&&) noexcept;

    // `rows` holds rowCount rows of red, green, blue bytes (width pixels);
    // rows[centre] is the line searched. Writes width separations (0 where
    // no separation fits, left of the smallest) and certainty flags.
    void SearchRow(const uint8_t* const* rows, int rowCount, int centre, uint16_t* separations, uint8_t* certain);

    int width() const { return width_; }
    // With SearchOptions::weighRunnersUp, the evidence of every line
    // searched so far.
    const RepeatEvidence& evidence() const { return evidence_; }

private:
    // Whether separation d holds without a single mismatch over the window
    // at x, in the searched line and in at least one other (if any).
    bool HoldsExactly(const uint8_t* const* rows, int rowCount, int centre, int x, int d) const;
    // The same, pixel by pixel.
    bool CheckExactly(const uint8_t* const* rows, int rowCount, int centre, int x, int d) const;
    // The smallest whole fraction of s (a half, a third, ...) within the
    // range that holds exactly at x, else s.
    int SmallestPeriod(const uint8_t* const* rows, int rowCount, int centre, int x, int s) const;

    int width_;
    SearchOptions options_;
    std::unique_ptr<ShiftScan> scan_;  // made for scanRows_ rows at most
    int scanRows_ = 0;
    // Per separation s, its whole fractions within the range, smallest first.
    std::vector<std::vector<uint16_t>> fractions_;
    std::vector<uint8_t> clear_;
    std::vector<uint16_t> forward_;
    RepeatEvidence evidence_;
};

// Where the search left a pixel uncertain or without a separation, the
// nearest certain separation to its left (or, at the line's start, to its
// right) takes its place. Returns the number of certain pixels.
int FillUncertain(uint16_t* separations, const uint8_t* certain, int width);

}  // namespace miragedots
