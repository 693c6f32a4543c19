#include "FrameGatherer.h"

#include <cstring>

#include "engine/MessageTexts.h"
#include "imagefiles/BackgroundColors.h"
#include "imagefiles/GifPalette.h"

namespace miragedots {

Status FrameGatherer::WriteHeader(const DestinationFormat& format)
{
    const Status palette = GifPaletteOf(format, frame_.palette);
    if (!palette) return palette;
    const bool trueColor = format.style == OutputStyle::DualImageStereogram && format.background != nullptr &&
                           format.background->pixels == BackgroundPixels::TrueColor;
    trueColors_ = trueColor ? *format.backgroundColors : std::vector<Rgb>{};
    frame_.width = format.width;
    frame_.height = format.height;
    frame_.fromBottom = LinesFromBottom(format);
    frame_.lines = GrowingRows(static_cast<size_t>(format.width), format.height);
    return Status::Ok();
}

// A line's values are palette indices (grey levels for blended black and
// white, whose palette is the grey ramp): one byte a pixel; or, over a
// true-colour background, its colours, found among those counted.
Status FrameGatherer::WriteLine(const uint8_t* values)
{
    if (frame_.lines.count() >= frame_.height) return Status::Ok();
    uint8_t* line = frame_.lines.Add();
    if (line == nullptr) return Status::Fail(FailureKind::OutOfMemory, messages::kRunStep, messages::kNoMemoryForImageLine);
    if (trueColors_.empty()) {
        std::memcpy(line, values, static_cast<size_t>(frame_.width));
    } else {
        for (int x = 0; x < frame_.width; ++x) {
            const uint8_t* pixel = values + 3 * static_cast<size_t>(x);
            line[x] = IndexOfColor(trueColors_, Rgb{pixel[2], pixel[1], pixel[0]});
        }
    }
    return Status::Ok();
}

}  // namespace miragedots
