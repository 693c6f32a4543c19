#pragma once

#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "scene/FontLookup.h"
#include "scene/TextLines.h"

namespace miragedots::scene {

// How much of each pixel the letters cover, 0 (none) to 255 (all), row
// after row from the top.
struct CoverageMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;

    static constexpr uint8_t kFull = 255;
};

// The share of the shorter side of the picture kept clear around the text.
inline constexpr double kTextMarginShare = 0.05;

// Draws the lines in the font, antialiased, as large as fits a width x
// height picture with a margin of kTextMarginShare of its shorter side
// all round, the letters' extent centred in the picture, each line centred
// on it. The layout follows the font's outlines unhinted and unrounded, so
// it scales exactly: advances and kerning pairs from the font, lines a
// font's line height apart. A character the font lacks is drawn as its
// missing-glyph box. Refuses a font FreeType cannot read or one without
// outlines, a text with nothing to draw (empty, or white space only), and
// one so long that its letters cover no pixel, naming the font or saying
// why.
Status DrawTextCoverage(const std::vector<TextLine>& lines, const FontFile& font, int width, int height,
                        CoverageMask& mask);

// The refusals of DrawTextCoverage that do not hang on the picture's
// size (the font's, and a text with nothing to draw), without drawing.
Status CheckTextCoverage(const std::vector<TextLine>& lines, const FontFile& font);

}  // namespace miragedots::scene
