#pragma once

#include "engine/GenerationSettings.h"
#include "io/ByteFile.h"

namespace miragedots {

// Sets what a run and the panel need to know of the source at
// settings.sourcePath. A PNG, PGM/PPM or PFM depth map is told by its
// content, whatever its name ("depth.pnm", "depth"); a BMP or Targa file
// keeps the name rule of old: a Targa source is one named ".TGA". A file
// that cannot be read is judged by its name alone (its run says why it
// cannot be read).
void SetSourceKinds(GenerationSettings& settings, FileOpener& files);

}  // namespace miragedots
