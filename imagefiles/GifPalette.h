#pragma once

#include <vector>

#include "engine/Status.h"
#include "imagefiles/DestinationFormat.h"
#include "imagefiles/SourceImageInfo.h"

namespace miragedots {

// The GIF palette of a style's frames, into `palette`, or why a GIF cannot
// hold them. Black and white: black, white. Random colours: the 16 colours
// of the colour tables; custom colours: their 256 (the tables are read
// here, so call it where the frame's destination header is written, before
// the run resets them). The dual-image style: the background's palette
// (as many entries as its pixel values can reach, black past its own), 256
// greys for a grey background, or the colours a true-colour background
// shows, as counted (format.backgroundColors; black added to make two). Blended (oversampled) black and white
// is 256 greys, entry i grey level i.
//
// Refused (FailureKind::Refused, caption "Destination File Error", "Too
// many colors for a GIF: write numbered PNG frames instead"): the
// dual-image style with a true-colour background of more than 256
// colours (or whose colours were not counted), and blended colour
// (oversampled colour and dual-image styles), whose frames are true colour.
Status GifPaletteOf(const DestinationFormat& format, std::vector<Rgb>& palette);

}  // namespace miragedots
