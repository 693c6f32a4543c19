#pragma once

#include <cstdint>
#include <vector>

#include "engine/LineSynthesizer.h"
#include "engine/RandomGenerator.h"

namespace miragedots::testing {

// The symmetric linking with its visibility test as Thimbleby, Inglis and
// Witten print it in C ("Displaying 3D images: algorithms for single-image
// random-dot stereograms", IEEE Computer, October 1994), one row at a time,
// with one mend: a column outside the picture counts as the far plane
// (Z = 0), where the paper reads past the row. Slow and plain on purpose:
// the reference the engine's hidden-surface lines must match link by link.
//
// Z: the row's depths, 0 far to 1 near; E: the eye separation in pixels;
// mu: the depth of field. `visibilityTest` false links every point whose
// two pixels lie in the picture, as the paper's algorithm without hidden-
// surface removal does. Returns same[]: same[x] == x for a free pixel, else
// the pixel to its right whose dot it copies.
std::vector<int> LiteralHiddenSurfaceLinks(const std::vector<float>& Z, int E, double mu,
                                           bool visibilityTest = true);

// The depths of the paper from depth levels: level / largest.
std::vector<float> DepthsOfLevels(const std::vector<int>& levels, int largest);

// The row coloured right to left as the paper does: a free pixel takes a
// fresh dot of the rule's style, one draw of `random` each (the dual-image
// style: the background pixel at that column, the draw still taken), a
// linked one copies its partner's. Bytes a pixel: the background's in the
// dual-image style, else 1.
std::vector<uint8_t> LiteralHiddenSurfaceRow(const std::vector<int>& same, const DotRule& rule,
                                             RandomGenerator& random);

}  // namespace miragedots::testing
