/*
 * Turns a WebP file into rows of depth levels. Open decodes the picture, takes its size, chooses a
 * colour component, and builds a table that maps a sample byte to its level. ReadRow then walks
 * the decoded rows through that table, so it needs an Open that succeeded without sizeOnly.
 */
#include "imagefiles/WebpReader.h"

#include <algorithm>

#include "engine/MessageTexts.h"
#include "imagefiles/SourceLimits.h"

namespace miragedots {
namespace {

// Each way a WebP's reading ends, in the source's words.
Status StatusOf(WebpResult result)
{
    switch (result) {
    case WebpResult::Ok: return Status::Ok();
    case WebpResult::ReadFailed: return SourceReadFailure(messages::kReadingWebpHeader);
    case WebpResult::DamagedHeader:
        return Status::Fail(FailureKind::Malformed, kSourceFileCaption, messages::kReadingWebpHeader);
    case WebpResult::DamagedData:
    case WebpResult::CutShort: return SourceReadFailure(messages::kReadingSourceLine);
    case WebpResult::TooLarge: return ImageTooLarge(messages::kTargaTooLarge);
    case WebpResult::NoMemory:
        return Status::Fail(FailureKind::OutOfMemory, kSourceFileCaption, messages::kNoMemoryForSourcePixels);
    }
    // Reached only by a value outside the cases above, which is reported as a failed read.
    return SourceReadFailure(messages::kReadingSourceLine);
}

}  // namespace

bool WebpReader::Recognizes(const uint8_t* start, size_t size) { return IsWebpSignature(start, size); }

Status WebpReader::Open(ByteFile& file, const DepthReadOptions& options)
{
    WebpLimits limits;
    limits.largestWidth = kMaxSourceWidth;
    limits.largestHeight = kMaxSourceHeight;
    picture_ = std::make_unique<WebpPicture>(file, limits);
    rowsRead_ = 0;
    const Status opened = StatusOf(picture_->Open(options.sizeOnly));
    width_ = picture_->width();
    height_ = picture_->height();
    // A sizeOnly call ends here with the size set but no level table, so no row may be read after
    // it.
    if (!opened || options.sizeOnly) return opened;
    channel_ = static_cast<int>(options.channel);

    uint16_t low = 0;
    uint16_t high = 0;
    if (options.rangeGiven && options.range.kind == DepthRange::Kind::Auto) {
        // Starting at the largest byte lets the first sample lower it: samples 10 and 200 leave
        // low 10 and high 200.
        low = 255;
        for (int y = 0; y < height_; ++y) {
            const uint8_t* row = picture_->Row(y);
            for (int x = 0; x < width_; ++x) {
                low = std::min<uint16_t>(low, row[3 * x + channel_]);
                high = std::max<uint16_t>(high, row[3 * x + channel_]);
            }
        }
    }
    scale_ = ScaleFor(options, DepthRange::Kind::Full, 255, low, high);
    levelOf_ = LevelTableOf(scale_, 255);
    levelsAreBytes_ = AllBytes(levelOf_);
    return Status::Ok();
}

Status WebpReader::ReadRow(uint16_t* levels)
{
    if (rowsRead_ >= height_) return SourceReadFailure(messages::kReadingSourceLine);
    // Pixels are three bytes apart, so starting at channel_ and stepping by 3 stays on one
    // component.
    const uint8_t* sample = picture_->Row(rowsRead_++) + channel_;
    for (int x = 0; x < width_; ++x, sample += 3) levels[x] = levelOf_[*sample];
    return Status::Ok();
}

}  // namespace miragedots
