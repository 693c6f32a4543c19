/*
 * Turns a PGM or PPM picture into rows of depth levels, taking one sample from each pixel. Open
 * reads the header, settles which sample that is and builds levelOf_, the table from sample value
 * to level; for an automatic range it first reads the whole picture to find the lowest and highest
 * sample, then rewinds. ReadRow takes the next row from the input through ReadSamples and maps it
 * by the table, so Open must have succeeded first.
 */
#include "PnmReader.h"

#include <algorithm>

#include "imagefiles/HeaderTokens.h"
#include "imagefiles/SourceLimits.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr int kMaxMaxval = 65535;

Status HeaderFailure() { return Status::Fail(FailureKind::Malformed, kSourceFileCaption, messages::kReadingPnmHeader); }
Status LineFailure() { return SourceReadFailure(messages::kReadingSourceLine); }

// A negative result means that no number could be read. Nothing but the input's position carries
// over from one call to the next.
long ReadNumber(BufferedInput& in) { return HeaderTokens(in, HeaderTokens::Comments::Hash).Number(); }

}  // namespace

bool PnmReader::Recognizes(const uint8_t* start, size_t size)
{
    if (size < 3 || start[0] != 'P') return false;
    const uint8_t kind = start[1];
    // The third byte must be able to end the magic number: P5 and a newline passes, as does P5
    // with a comment straight after it, but P50 does not.
    return (kind == '2' || kind == '3' || kind == '5' || kind == '6') && (IsHeaderSpace(start[2]) || start[2] == '#');
}

Status PnmReader::ReadHeader()
{
    BufferedInput& in = *input_;
    const int p = in.Get();
    const int kind = in.Get();
    if (in.failed()) return SourceReadFailure(messages::kReadingPnmHeader);
    if (p != 'P' || (kind != '2' && kind != '3' && kind != '5' && kind != '6')) return HeaderFailure();
    plain_ = kind == '2' || kind == '3';
    samplesPerPixel_ = (kind == '3' || kind == '6') ? 3 : 1;

    const long width = ReadNumber(in);
    const long height = ReadNumber(in);
    if (width < 0 || height < 0) return HeaderFailure();
    // Each side is limited to one past its maximum before the cast, so that it fits an int. The
    // size is stored even when the picture is then refused, and still shows as too large.
    width_ = static_cast<int>(std::min<long>(width, kMaxSourceWidth + 1));
    height_ = static_cast<int>(std::min<long>(height, kMaxSourceHeight + 1));
    if (width > kMaxSourceWidth || height > kMaxSourceHeight) return ImageTooLarge(messages::kTargaTooLarge);

    const long maxval = ReadNumber(in);
    if (maxval < 0) return HeaderFailure();
    if (maxval < 1 || maxval > kMaxMaxval) {
        return Status::Fail(FailureKind::Unsupported, kSourceFileCaption, messages::kPnmMaxval);
    }
    maxval_ = static_cast<int>(maxval);
    // Exactly one white-space byte ends the header of a binary file.
    if (!IsHeaderSpace(in.Get())) return HeaderFailure();
    dataOffset_ = in.offset();
    return Status::Ok();
}

bool PnmReader::ReadPlainSamples(uint16_t* samples)
{
    for (int x = 0; x < width_; ++x) {
        for (int s = 0; s < samplesPerPixel_; ++s) {
            const long value = ReadNumber(*input_);
            if (value < 0) return false;
            // Every sample has to be read to reach the next pixel, though one is kept: with
            // channel_ 1, the numbers 10 20 30 give 20.
            if (s == channel_) samples[x] = static_cast<uint16_t>(std::min<long>(value, maxval_));
        }
    }
    return true;
}

bool PnmReader::ReadSamples(uint16_t* samples)
{
    if (width_ == 0) return true;  // rows of no pixels take no bytes
    if (plain_) return ReadPlainSamples(samples);
    const size_t sampleBytes = maxval_ < 256 ? 1 : 2;
    if (!input_->Take(raw_.data(), raw_.size())) return false;
    const size_t step = sampleBytes * static_cast<size_t>(samplesPerPixel_);
    // Starts at the first pixel's chosen sample and moves on a whole pixel at a time: with
    // two-byte colour samples and channel_ 2, it reads bytes 4 and 5, then 10 and 11.
    const uint8_t* sample = raw_.data() + sampleBytes * static_cast<size_t>(channel_);
    const uint16_t limit = static_cast<uint16_t>(maxval_);
    for (int x = 0; x < width_; ++x, sample += step) {
        const uint16_t value = sampleBytes == 1 ? sample[0] : static_cast<uint16_t>(sample[0] << 8 | sample[1]);
        samples[x] = std::min(value, limit);
    }
    return true;
}

// The first pass of the automatic range: every row's chosen sample.
Status PnmReader::FindRange(uint16_t& low, uint16_t& high)
{
    // Both start at the far ends, so that the samples can only draw them in. A picture without
    // pixels leaves them there, low above high.
    low = static_cast<uint16_t>(maxval_);
    high = 0;
    for (int y = 0; y < height_; ++y) {
        if (!ReadSamples(samples_.data())) return LineFailure();
        for (int x = 0; x < width_; ++x) {
            low = std::min(low, samples_[static_cast<size_t>(x)]);
            high = std::max(high, samples_[static_cast<size_t>(x)]);
        }
    }
    if (!input_->Restart(dataOffset_)) return LineFailure();
    return Status::Ok();
}

Status PnmReader::Open(ByteFile& file, const DepthReadOptions& options)
{
    if (!file.SeekToStart()) return SourceReadFailure(messages::kReadingPnmHeader);
    input_ = std::make_unique<BufferedInput>(file);
    const Status header = ReadHeader();
    if (!header) return header;

    channel_ = samplesPerPixel_ == 3 ? static_cast<int>(options.channel) : 0;
    const size_t sampleBytes = maxval_ < 256 ? 1 : 2;
    raw_.assign(static_cast<size_t>(width_) * static_cast<size_t>(samplesPerPixel_) * sampleBytes, 0);
    samples_.assign(static_cast<size_t>(width_), 0);

    uint16_t low = 0;
    uint16_t high = 0;
    const bool automatic = options.rangeGiven && options.range.kind == DepthRange::Kind::Auto;
    if (automatic) {
        const Status pass = FindRange(low, high);
        if (!pass) return pass;
    }
    // After an automatic pass, low and high hold the picture's own range; otherwise both are 0.
    scale_ = ScaleFor(options, DepthRange::Kind::Full, maxval_, low, high);
    levelOf_ = LevelTableOf(scale_, maxval_);
    levelsAreBytes_ = AllBytes(levelOf_);
    return Status::Ok();
}

Status PnmReader::ReadRow(uint16_t* levels)
{
    if (!ReadSamples(samples_.data())) return LineFailure();
    // ReadSamples has limited the samples to maxval_, the value the table was built up to.
    for (int x = 0; x < width_; ++x) levels[x] = levelOf_[samples_[static_cast<size_t>(x)]];
    return Status::Ok();
}

}  // namespace miragedots
