#pragma once

#include "colorfiles/BaseColors.h"
#include "engine/ColorTables.h"
#include "engine/RandomGenerator.h"

namespace miragedots {

// The colour that the random-colour style favours, and whether it does.
struct ColorFavour {
    BaseColor choice = BaseColor::Black;
    bool active = false;

    // Black, or an inactive choice, favours nothing.
    bool Favours() const { return active && choice != BaseColor::Black; }
};

// Acceptance draws above these keep a candidate: about seven in eight for
// the favoured colour, one in eight for any other.
inline constexpr int kFavouredAcceptAbove = 4096;
inline constexpr int kOtherAcceptAbove = 28672;

// Draws candidates (the low four bits of one draw each) until one is
// accepted. While favouring, every candidate costs a second draw that
// decides its acceptance.
BaseColor DrawBaseColor(RandomGenerator& random, const ColorFavour& favour);

// Fills entries 1 to 255 of the three tables, in order, with the levels of
// drawn base colours. Entry 0 is left as it is.
void FillRandomColorTables(RandomGenerator& random, const ColorFavour& favour, ColorTables& tables);

}  // namespace miragedots
