#pragma once

#include <cstdint>

#include "engine/Status.h"
#include "imagefiles/DestinationFormat.h"
#include "io/ByteFile.h"

namespace miragedots {

// Writes the header, the image ID "Created by MIRAGEDOTS" and the colour map
// of a Targa stereogram: colour-mapped, one byte a pixel, with a 24-bit map
// of 2 (black and white), 16 (random colour) or 256 (custom colour) entries.
// The origin and descriptor are the Targa source's (0 for a BMP source).
// The dual-image style is refused until its background can be read.
Status WriteTargaHeader(ByteFile& file, const DestinationFormat& format);

// Writes one line of output values with one call: one byte a pixel, three
// (blue, green, red) for a true-colour dual-image stereogram.
Status WriteTargaLine(ByteFile& file, const DestinationFormat& format, const uint8_t* values);

}  // namespace miragedots
