#pragma once

#include "engine/GenerationSettings.h"
#include "io/ByteFile.h"

namespace miragedots {

// Sets what a run and the panel need to know of the source at
// settings.sourcePath. A PNG, PGM/PPM or PFM depth map is told by its
// content, whatever its name ("depth.pnm", "depth"); a BMP or Targa file
// keeps the name rule of old: a Targa source is one named ".TGA". A 3-D
// model (job/SceneSource) goes as a PFM depth map does. A file
// that cannot be read is judged by its name alone (its run says why it
// cannot be read).
void SetSourceKinds(GenerationSettings& settings, FileOpener& files);

// The destination's and the background's kinds, by their names alone (a
// destination is yet to be written; a background keeps the name rule).
void SetDestinationKinds(GenerationSettings& settings);
void SetBackgroundKinds(GenerationSettings& settings);

// How the source's depth comes from its pixels, by its first bytes.
enum class SourceDepthFrom {
    ColorComponent,  // the channel's: a colour or colour-mapped Targa, a colour or palette PNG, a PPM, a colour PFM
    Grey,            // a grey Targa, PNG, PGM or PFM
    PaletteIndex,    // a BMP: its palette entries are the levels
    Unknown,         // a file that cannot be read (its run says why)
};
SourceDepthFrom SourceDepthOf(FileOpener& files, const std::string& path);

}  // namespace miragedots
