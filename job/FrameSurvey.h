#pragma once

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
#include "io/ByteFile.h"

namespace miragedots {

// What a frame sequence learns of a frame's source before the frame is
// made: its size from its header, and for the automatic depth range its
// smallest and largest value.

struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};

// The size in the header of the source at settings.sourcePath, read as the
// run reads it; the reader's refusal when it cannot be read.
Status ReadFrameSize(FileOpener& files, const GenerationSettings& settings, FrameSize& size);

// The smallest and largest finite value a source's depth is taken from,
// when the range in effect for it is automatic (asked for, or the default
// of a PFM source): `found` is false for any other source (BMP, Targa, or
// a range of the format's own or given).
struct FrameValueRange {
    bool found = false;
    double low = 0;
    double high = 0;
};
Status FindFrameValueRange(FileOpener& files, const GenerationSettings& settings, FrameValueRange& range);

}  // namespace miragedots
