#include "WebpDestination.h"

#include "engine/MessageTexts.h"
#include "imagefiles/PngDestination.h"

namespace miragedots {

Status ArgbGatherer::WriteHeader(const DestinationFormat& format)
{
    if (Status size = CheckWebpSize(format.width, format.height); !size) return size;
    format_ = format;
    layout_ = PngDestination::LayoutOf(format);
    // The colour tables are read here, before the job resets them.
    format_.colorTables = nullptr;
    fromBottom_ = LinesFromBottom(format);
    mask_ = (1u << layout_.bitDepth) - 1;
    for (unsigned v = 0; v < colors_.size(); ++v) {
        const uint8_t level = static_cast<uint8_t>(v);
        const unsigned index = v & mask_;
        // An index beyond the palette is black, as the PNG shows it.
        const Rgb color = layout_.grey                       ? Rgb{level, level, level}
                          : index < layout_.palette.size() ? layout_.palette[index]
                                                           : Rgb{};
        colors_[v] = ArgbOf(color.red, color.green, color.blue);
    }
    rgb_.assign(layout_.trueColor ? static_cast<size_t>(format.width) * 3 : 0, 0);
    picture_.Reset(format.width, format.height);
    return Status::Ok();
}

Status ArgbGatherer::WriteLine(const uint8_t* values)
{
    if (picture_.complete()) return Status::Ok();
    uint32_t* row = picture_.AddRow();
    if (row == nullptr)
        return Status::Fail(FailureKind::OutOfMemory, messages::kDestinationFileError, messages::kNoMemoryForWebp);
    const size_t width = static_cast<size_t>(format_.width);
    if (!layout_.trueColor) {
        for (size_t x = 0; x < width; ++x) row[x] = colors_[values[x]];
        return Status::Ok();
    }
    PngRowValues(format_, layout_, values, rgb_.data());
    for (size_t x = 0; x < width; ++x) row[x] = ArgbOf(rgb_[3 * x], rgb_[3 * x + 1], rgb_[3 * x + 2]);
    return Status::Ok();
}

// A run that ends early gives its lines as far as it could; the picture is
// whole only when every line came.
Status ArgbGatherer::Finish()
{
    if (!picture_.complete())
        return Status::Fail(FailureKind::IoFailed, messages::kDestinationFileError, messages::kWritingDestinationImageLine);
    if (fromBottom_) picture_.Reverse();
    fromBottom_ = false;
    return Status::Ok();
}

Status WebpDestinationWriter::Finish()
{
    if (Status whole = gatherer_.Finish(); !whole) return whole;
    return WriteWebpStill(file_, picture_);
}

}  // namespace miragedots
