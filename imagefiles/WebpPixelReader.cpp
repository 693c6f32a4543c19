/*
 * Hands out a WebP stereogram's rows from the top, one per call, from a picture that Open decodes
 * whole into memory. Restart therefore only resets the row counter and never touches the file.
 */
#include "imagefiles/WebpPixelReader.h"

#include <cstring>

#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

// The reveal reads pictures of up to this many pixels a side (a WebP holds
// at most 16383).
constexpr int kLargestSide = 65535;

Status Fail(FailureKind kind, const char* text) { return Status::Fail(kind, messages::kRunStep, text); }

Status StatusOf(WebpResult result)
{
    switch (result) {
    case WebpResult::Ok: return Status::Ok();
    case WebpResult::ReadFailed: return Fail(FailureKind::IoFailed, messages::kReadingStereogram);
    case WebpResult::DamagedHeader: return Fail(FailureKind::Malformed, messages::kStereogramWebpHeader);
    case WebpResult::DamagedData: return Fail(FailureKind::Malformed, messages::kStereogramWebpData);
    case WebpResult::TooLarge: return Fail(FailureKind::TooLarge, messages::kStereogramSize);
    case WebpResult::CutShort: return Fail(FailureKind::IoFailed, messages::kReadingStereogramRow);
    case WebpResult::NoMemory: return Fail(FailureKind::OutOfMemory, messages::kNoMemoryForStereogramPixels);
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return Fail(FailureKind::Malformed, messages::kStereogramWebpData);
}

}  // namespace

Status WebpPixelReader::Open(ByteFile& file)
{
    WebpLimits limits;
    // The side limits rarely decide: largestBuffer keeps its default of 256 MiB, so at three bytes
    // a pixel a still picture 16383 wide may have at most 5461 rows.
    limits.largestWidth = kLargestSide;
    limits.largestHeight = kLargestSide;
    picture_ = std::make_unique<WebpPicture>(file, limits);
    rowsRead_ = 0;
    return StatusOf(picture_->Open());
}

Status WebpPixelReader::Restart()
{
    rowsRead_ = 0;
    return Status::Ok();
}

// Needs an Open that succeeded, since a refused size leaves height() set with no pixels behind it.
// The buffer must hold three bytes per pixel of width.
Status WebpPixelReader::ReadRow(uint8_t* rgb)
{
    if (rowsRead_ >= picture_->height()) return Fail(FailureKind::Refused, messages::kStereogramNoMoreRows);
    std::memcpy(rgb, picture_->Row(rowsRead_++), 3 * static_cast<size_t>(picture_->width()));
    return Status::Ok();
}

}  // namespace miragedots
