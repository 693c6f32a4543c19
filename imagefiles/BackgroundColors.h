#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Status.h"
#include "imagefiles/BackgroundImage.h"

namespace miragedots {

// The colours a true-colour background (a PNG of any kind, a 24-bit BMP, a
// true-colour Targa) actually shows, for a destination that keeps a
// palette: a PNG of 16 greys or of a palette uses few whatever its colour
// type. Every row is read once, into `raw` and `decoded` (the rooms
// BackgroundImage::ReadRow asks for); `colors` then holds the distinct
// colours sorted by red, green and blue, or, past `limit` of them,
// `fits` is false and the count stops there. A row that cannot be read
// ends it with ReadRow's failure.
Status CountBackgroundColors(BackgroundImage& background, uint8_t* raw, uint8_t* decoded, size_t limit,
                             std::vector<Rgb>& colors, bool& fits);

// The palette index of `color` in colours sorted as CountBackgroundColors
// gives them; 0 for a colour not among them.
uint8_t IndexOfColor(const std::vector<Rgb>& colors, Rgb color);

}  // namespace miragedots
