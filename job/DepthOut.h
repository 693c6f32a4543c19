#pragma once

#include <string>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
#include "io/ByteFile.h"

namespace miragedots {

// Writes the depth a run of `settings` takes from its source as a 16-bit
// grey PNG at `path`, near bright, rows from the top: the source read again
// as the run reads it (the same range, channel and near end; for a model or
// text, the picture rendered), its levels spread over 0 to 65535 (a BMP's
// 16 levels as 4369 each, a byte level v as 257 v, 16-bit levels as they
// are). Smoothing and the converging inversion are not applied. The file
// is written under a temporary name and takes `path` only when whole.
Status WriteDepthOut(FileOpener& files, const GenerationSettings& settings, const std::string& path);

}  // namespace miragedots
