#include "FrameGatherer.h"

#include <cstring>
#include <new>

#include "engine/MessageTexts.h"
#include "imagefiles/GifPalette.h"

namespace miragedots {

Status FrameGatherer::WriteHeader(const DestinationFormat& format)
{
    const Status palette = GifPaletteOf(format, frame_.palette);
    if (!palette) return palette;
    fromBottom_ = LinesFromBottom(format);
    linesGiven_ = 0;
    frame_.width = format.width;
    frame_.height = format.height;
    const size_t size = static_cast<size_t>(format.width) * static_cast<size_t>(format.height);
    frame_.indices.reset(new (std::nothrow) uint8_t[size + 1]);
    if (!frame_.indices) return Status::Fail(FailureKind::OutOfMemory, messages::kRunStep, messages::kNoMemoryForImageLine);
    return Status::Ok();
}

// A line's values are palette indices (grey levels for blended black and
// white, whose palette is the grey ramp): one byte a pixel.
Status FrameGatherer::WriteLine(const uint8_t* values)
{
    if (linesGiven_ >= frame_.height) return Status::Ok();
    const int row = fromBottom_ ? frame_.height - 1 - linesGiven_ : linesGiven_;
    std::memcpy(frame_.indices.get() + static_cast<size_t>(row) * static_cast<size_t>(frame_.width), values,
                static_cast<size_t>(frame_.width));
    ++linesGiven_;
    return Status::Ok();
}

}  // namespace miragedots
