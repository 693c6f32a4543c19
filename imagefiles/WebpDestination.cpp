#include "WebpDestination.h"

#include <cstring>

#include "engine/MessageTexts.h"
#include "imagefiles/PngDestination.h"

namespace miragedots {

Status RgbFrameGatherer::WriteHeader(const DestinationFormat& format)
{
    if (Status size = CheckWebpSize(format.width, format.height); !size) return size;
    format_ = format;
    layout_ = PngDestination::LayoutOf(format);
    // The colour tables are read here, before the job resets them.
    format_.colorTables = nullptr;
    pngValues_.assign(static_cast<size_t>(format.width) * 3 + 1, 0);
    frame_.width = format.width;
    frame_.height = format.height;
    frame_.fromBottom = LinesFromBottom(format);
    frame_.lines = GrowingRows(static_cast<size_t>(format.width) * 3, format.height);
    return Status::Ok();
}

// The PNG's row values, then their colours: a palette index keeps the low
// bits the PNG stores, and one beyond the palette is black.
Status RgbFrameGatherer::WriteLine(const uint8_t* values)
{
    if (frame_.lines.count() >= frame_.height) return Status::Ok();
    uint8_t* line = frame_.lines.Add();
    if (line == nullptr)
        return Status::Fail(FailureKind::OutOfMemory, messages::kDestinationFileError, messages::kNoMemoryForWebp);
    const size_t width = static_cast<size_t>(frame_.width);
    if (layout_.trueColor) {
        PngRowValues(format_, layout_, values, line);
        return Status::Ok();
    }
    PngRowValues(format_, layout_, values, pngValues_.data());
    const unsigned mask = (1u << layout_.bitDepth) - 1;
    for (size_t x = 0; x < width; ++x) {
        Rgb color{pngValues_[x], pngValues_[x], pngValues_[x]};
        if (!layout_.grey) {
            const unsigned index = pngValues_[x] & mask;
            color = index < layout_.palette.size() ? layout_.palette[index] : Rgb{};
        }
        line[3 * x] = color.red;
        line[3 * x + 1] = color.green;
        line[3 * x + 2] = color.blue;
    }
    return Status::Ok();
}

// A run that ends early (a source cut short) gives its lines as far as it
// could; the frame is whole only when every line came.
Status RgbFrameGatherer::Finish()
{
    if (frame_.lines.count() == frame_.height) return Status::Ok();
    return Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kWritingDestinationImageLine);
}

Status WebpDestinationWriter::Finish()
{
    if (Status whole = gatherer_.Finish(); !whole) return whole;
    return WriteWebpStill(file_, frame_.width, frame_.height, frame_.RowAt());
}

}  // namespace miragedots
