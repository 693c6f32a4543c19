#pragma once

#include "engine/Status.h"
#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"

namespace miragedots {

// Recognises the source by its first two bytes ("BM" is a BMP, anything
// else is taken for a Targa file) and reads its header with the matching
// reader. halfWidth is set whatever the outcome.
Status ReadSourceHeader(ByteFile& file, const SourceReadOptions& options, SourceImageInfo& info);

// Reads the next source line into the depth line, with the reader the
// header chose.
Status ReadSourceLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawLine,
                      uint8_t* depthLine);

}  // namespace miragedots
