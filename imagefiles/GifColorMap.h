#pragma once

#include <gif_lib.h>

#include <cstddef>
#include <vector>

#include "imagefiles/SourceImageInfo.h"

namespace miragedots {

// giflib's colour tables, as the animation writer and the frame encoder
// make them (giflib's header: include this from imagefiles' own sources
// only).

// A GIF table holds 2, 4, ..., 256 entries: the size a palette takes.
int GifTableSize(size_t entries);

// Palettes a GIF can hold: 2 to 256 entries.
bool GifPaletteFits(const std::vector<Rgb>& palette);

// A screen or frame a GIF can hold: sides of 1 to 65535 pixels (they are
// 16-bit) and a palette that fits.
bool GifScreenFits(int width, int height, const std::vector<Rgb>& palette);

// The palette padded with black to its table size; null when giflib has no
// memory for it. The caller frees it with GifFreeMapObject.
ColorMapObject* MakeGifColorMap(const std::vector<Rgb>& palette);

}  // namespace miragedots
