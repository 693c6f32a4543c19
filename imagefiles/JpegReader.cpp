/*
 * Turns one channel of a JPEG into 16-bit levels, a row at a time, through a table indexed by the
 * 8-bit sample. Open sets up the picture, the row buffer and the table, and ReadRow then only
 * looks samples up. When the options ask for an automatic range, Open first runs FindRange over
 * the whole picture, so the rows are gone through twice.
 */
#include "imagefiles/JpegReader.h"

#include <algorithm>

#include "engine/MessageTexts.h"
#include "imagefiles/JpegInput.h"
#include "imagefiles/SourceLimits.h"

namespace miragedots {
namespace {

// Each way a JPEG's reading ends, in the source's words.
Status StatusOf(JpegResult result)
{
    switch (result) {
    case JpegResult::Ok: return Status::Ok();
    case JpegResult::ReadFailed: return SourceReadFailure(messages::kReadingJpegHeader);
    case JpegResult::DamagedHeader:
        return Status::Fail(FailureKind::Malformed, kSourceFileCaption, messages::kReadingJpegHeader);
    case JpegResult::DamagedData:
    case JpegResult::CutShort: return SourceReadFailure(messages::kReadingSourceLine);
    case JpegResult::TooLarge: return ImageTooLarge(messages::kTargaTooLarge);
    case JpegResult::NoMemory:
        return Status::Fail(FailureKind::OutOfMemory, kSourceFileCaption, messages::kNoMemoryForSourcePixels);
    case JpegResult::Arithmetic:
        return Status::Fail(FailureKind::Unsupported, kSourceFileCaption, messages::kSourceJpegArithmetic);
    }
    return SourceReadFailure(messages::kReadingSourceLine);
}

}  // namespace

bool JpegReader::Recognizes(const uint8_t* start, size_t size) { return IsJpegSignature(start, size); }

Status JpegReader::FindRange(uint16_t& low, uint16_t& high)
{
    // The limits start crossed so that the first sample sets both: samples 40, 200 and 90 give low
    // 40 and high 200.
    low = 255;
    high = 0;
    for (int y = 0; y < height_; ++y) {
        if (const Status read = StatusOf(picture_->ReadRow(row_.data())); !read) return read;
        for (size_t x = 0; x < size_t(width_); ++x) {
            const uint8_t sample = row_[x * size_t(channels_) + size_t(channel_)];
            low = std::min<uint16_t>(low, sample);
            high = std::max<uint16_t>(high, sample);
        }
    }
    // The pass above used up every row; without going back to the top, the next ReadRow would
    // report the picture cut short.
    return StatusOf(picture_->Restart());
}

Status JpegReader::Open(ByteFile& file, const DepthReadOptions& options)
{
    JpegLimits limits;
    limits.largestWidth = kMaxSourceWidth;
    limits.largestHeight = kMaxSourceHeight;
    picture_ = std::make_unique<JpegPicture>(file, limits);
    const Status opened = StatusOf(picture_->Open(options.sizeOnly));
    width_ = picture_->width();
    height_ = picture_->height();
    // A size-only opening ends here with no row buffer or level table, so ReadRow must not follow
    // it.
    if (!opened || options.sizeOnly) return opened;
    channels_ = picture_->channels();
    // A grey picture has one sample a pixel, so the channel asked for is ignored; in colour it is
    // the byte offset within the pixel.
    channel_ = channels_ == 3 ? static_cast<int>(options.channel) : 0;
    row_.assign(size_t(width_) * size_t(channels_), 0);

    uint16_t low = 0;
    uint16_t high = 0;
    // Without an automatic range low and high both stay 0, and the picture is not read ahead.
    if (options.rangeGiven && options.range.kind == DepthRange::Kind::Auto) {
        if (const Status found = FindRange(low, high); !found) return found;
    }
    scale_ = ScaleFor(options, DepthRange::Kind::Full, 255, low, high);
    levelOf_ = LevelTableOf(scale_, 255);
    levelsAreBytes_ = AllBytes(levelOf_);
    return Status::Ok();
}

Status JpegReader::ReadRow(uint16_t* levels)
{
    if (const Status read = StatusOf(picture_->ReadRow(row_.data())); !read) return read;
    // Starts at the chosen channel and steps over whole pixels: channel 1 of 3 reads bytes 1, 4, 7
    // and so on.
    const uint8_t* sample = row_.data() + channel_;
    const size_t step = size_t(channels_);
    for (int x = 0; x < width_; ++x, sample += step) levels[x] = levelOf_[*sample];
    return Status::Ok();
}

}  // namespace miragedots
