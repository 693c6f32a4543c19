/*
 * Reads a JPEG as rows of three bytes a pixel by way of JpegPicture, turning each JpegResult into
 * a Status with the stereogram's messages. Open creates the picture, so it comes before every
 * other call. Colour rows are written directly into the caller's buffer, while grey ones pass
 * through grey_ and are widened.
 */
#include "imagefiles/JpegPixelReader.h"

#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

// The reveal reads pictures of up to this many pixels a side (a JPEG holds
// at most 65500).
constexpr int kLargestSide = 65535;

Status Fail(FailureKind kind, const char* text) { return Status::Fail(kind, messages::kRunStep, text); }

Status StatusOf(JpegResult result)
{
    switch (result) {
    case JpegResult::Ok: return Status::Ok();
    case JpegResult::ReadFailed: return Fail(FailureKind::IoFailed, messages::kReadingStereogram);
    case JpegResult::DamagedHeader: return Fail(FailureKind::Malformed, messages::kStereogramJpegHeader);
    case JpegResult::DamagedData: return Fail(FailureKind::Malformed, messages::kStereogramJpegData);
    case JpegResult::TooLarge: return Fail(FailureKind::TooLarge, messages::kStereogramSize);
    case JpegResult::CutShort: return Fail(FailureKind::IoFailed, messages::kReadingStereogramRow);
    case JpegResult::NoMemory: return Fail(FailureKind::OutOfMemory, messages::kNoMemoryForStereogramPixels);
    case JpegResult::Arithmetic: return Fail(FailureKind::Unsupported, messages::kStereogramJpegArithmetic);
    }
    // Reached only by a value that is none of the enumerators, since each of them returns above.
    return Fail(FailureKind::Malformed, messages::kStereogramJpegData);
}

}  // namespace

Status JpegPixelReader::Open(ByteFile& file)
{
    // largestBuffer keeps its default of 256 MiB, so a turned picture can be refused for memory
    // though its sides are within the limits.
    JpegLimits limits;
    limits.largestWidth = kLargestSide;
    limits.largestHeight = kLargestSide;
    picture_ = std::make_unique<JpegPicture>(file, limits);
    const Status opened = StatusOf(picture_->Open());
    // Sized for one-channel pictures only; ReadRow takes its pixel count from this size.
    if (opened && picture_->channels() == 1) grey_.assign(static_cast<size_t>(picture_->width()), 0);
    return opened;
}

Status JpegPixelReader::Restart() { return StatusOf(picture_->Restart()); }

Status JpegPixelReader::ReadRow(uint8_t* rgb)
{
    if (picture_->channels() == 3) return StatusOf(picture_->ReadRow(rgb));
    if (const Status read = StatusOf(picture_->ReadRow(grey_.data())); !read) return read;
    // A grey sample of 200 becomes 200, 200, 200.
    for (size_t x = 0; x < grey_.size(); ++x) rgb[3 * x] = rgb[3 * x + 1] = rgb[3 * x + 2] = grey_[x];
    return Status::Ok();
}

}  // namespace miragedots
