#pragma once

#include <memory>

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

// The smallest and largest finite value a source's depth is taken from,
// when the range in effect for it is automatic (asked for, or the default
// of a PFM source): `found` is false for any other source (BMP, Targa, or
// a range of the format's own or given).
struct FrameValueRange {
    bool found = false;
    double low = 0;
    double high = 0;
};

// Whether the range in effect for a source may be automatic (asked for,
// or not given at all: a PFM source's), so that the survey must look.
bool MayHaveAutomaticRange(const GenerationSettings& settings);

// What one opening of a frame's source tells, in the order a sequence
// hears of it: the value range, then (when asked for) the size.
struct FrameSurvey {
    Status rangeRead = Status::Ok();
    FrameValueRange range;
    Status sizeRead = Status::Ok();
    FrameSize size;
    // The opening, for the frame's run to read again; null when it could
    // not be opened (or was not: a source that needs no look).
    std::unique_ptr<ByteFile> file;
};

// Opens the source at settings.sourcePath once, when its size is asked
// for or its range may be automatic, and reads what is asked of it: the
// size in its header, read as the run reads it but without decoding a
// pixel; the range, for the automatic range alone. A source that cannot
// be opened or read fails the size, and the range only where the
// automatic one was asked for (otherwise its run says why).
FrameSurvey SurveyFrame(FileOpener& files, const GenerationSettings& settings, bool wantSize);

}  // namespace miragedots
