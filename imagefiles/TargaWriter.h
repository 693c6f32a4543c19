#pragma once

#include <cstdint>

#include "engine/Status.h"
#include "imagefiles/ByteFile.h"
#include "imagefiles/DestinationFormat.h"

namespace miragedots {

// Writes the header, the image ID "Created by MIRAGEDOTS" and the colour map
// of a Targa stereogram.
Status WriteTargaHeader(ByteFile& file, const DestinationFormat& format);

// Writes one line of output values, one byte a pixel, with one call.
Status WriteTargaLine(ByteFile& file, const DestinationFormat& format, const uint8_t* values, uint8_t* lineBytes);

}  // namespace miragedots
