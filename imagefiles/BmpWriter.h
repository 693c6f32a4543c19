#pragma once

#include <cstdint>

#include "engine/Status.h"
#include "imagefiles/DestinationFormat.h"
#include "io/ByteFile.h"

namespace miragedots {

// Writes the file header, info header and palette of a BMP stereogram: 1 bit
// per pixel for black and white, 8 bits with 256 palette entries otherwise.
Status WriteBmpHeader(ByteFile& file, const DestinationFormat& format);

// Packs one line of output values into `rowBytes` and writes it with one
// call. `values` must hold the line's pixels followed by zeroed entries up
// to the end of the row's last group; they become the row's filler.
Status WriteBmpLine(ByteFile& file, const DestinationFormat& format, const uint8_t* values, uint8_t* rowBytes);

}  // namespace miragedots
