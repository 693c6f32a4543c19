#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
#include "scene/DepthPicture.h"
#include "scene/FontLookup.h"
#include "scene/TextCoverage.h"

namespace miragedots::scene {

// Widths of the rounded edge, in pixels of the picture.
inline constexpr SettingRange kBevelRange{0, 1000};

// Words to draw as depth.
struct TextSource {
    std::string text;                     // UTF-8; a newline or backslash-n breaks the line
    std::string font = kDefaultTextFont;  // a fontconfig name or a font file's path
    int bevel = 0;                        // pixels of rounded edge; 0: upright sides

    bool operator==(const TextSource&) const = default;
};

// Each pixel's depth from the letters' coverage: with no bevel the
// coverage itself, a plateau whose edge pixels stand as high as the share
// of them the letters cover; with a bevel of b pixels the edge rises
// linearly from the far plane to the plateau over the first b pixels
// inside the letters. A pixel's distance inside is measured from the
// nearest pixel the letters do not wholly cover, less the part of that
// pixel beyond the edge (its uncovered share less a half), so that an
// antialiased edge puts the ramp's foot between pixels.
std::vector<float> DepthOfCoverage(const CoverageMask& mask, int bevel);

// What a text's depth is made of, held in its place: the coverage, a byte
// a pixel, and with a bevel each pixel's nearest pixel the letters do not
// wholly cover (NearestSites; -1 where there is none), four more. DepthAt
// makes any pixel's depth as DepthOfCoverage does, so that a run can take
// the depth row by row without holding its floats.
struct TextDepthParts {
    CoverageMask mask;
    int bevel = 0;
    std::vector<int32_t> nearest;  // empty without a bevel

    // Pixel k's depth, k = y x width + x.
    float DepthAt(size_t k) const;
};

// The parts of a mask's depth (the nearest edges found for a bevel).
TextDepthParts PartsOfCoverage(CoverageMask mask, int bevel);

// Lays the text out in its font across a width x height picture (see
// DrawTextCoverage) and gives its depth: 0 the far plane, which every
// pixel around the letters lies on (a surface, never "no surface"), 1 the
// top of the letters, and that the span the picture can hold. Refusals
// name the font or say what the text lacks; a picture beyond memory is
// refused too.
Status RenderTextDepth(const TextSource& source, int width, int height, DepthPicture& picture);

// The parts RenderTextDepth makes its depth of, with the same refusals:
// what a text source holds, 1 byte a pixel without a bevel and 5 with one,
// in place of the depth's 4.
Status RenderTextParts(const TextSource& source, int width, int height, TextDepthParts& parts);

// The refusals RenderTextDepth would give whatever the picture's size (a
// font not found or unreadable, a text with nothing to draw), found
// without drawing: for a dialog to give before the run.
Status CheckTextSource(const TextSource& source);

}  // namespace miragedots::scene
