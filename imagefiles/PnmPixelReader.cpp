/*
 * Turns the samples of a PGM or PPM picture, plain or binary, into rows of byte colours. Open
 * checks the header, sizes the row buffers and builds a table from sample value to byte; ReadRow
 * then has ReadSamples fill samples_ and looks each one up in that table. Restart goes back to the
 * offset of the first sample, so the header is not parsed again. Open must succeed before Restart
 * or ReadRow is called, as it makes the input they read.
 */
#include "imagefiles/PnmPixelReader.h"

#include <algorithm>

#include "engine/MessageTexts.h"
#include "imagefiles/HeaderTokens.h"

namespace miragedots {
namespace {

// The reveal reads pictures of up to this many pixels a side.
constexpr long kLargestSide = 65535;

Status Fail(FailureKind kind, const char* text) { return Status::Fail(kind, messages::kRunStep, text); }
Status HeaderFailure() { return Fail(FailureKind::Malformed, messages::kStereogramPnmHeader); }

}  // namespace

Status PnmPixelReader::ReadHeader()
{
    BufferedInput& in = *input_;
    const int p = in.Get();
    const int kind = in.Get();
    // Tested before the two bytes are judged, so that a read error is not reported as a malformed
    // header.
    if (in.failed()) return Fail(FailureKind::IoFailed, messages::kReadingStereogram);
    if (p != 'P' || (kind != '2' && kind != '3' && kind != '5' && kind != '6')) return HeaderFailure();
    plain_ = kind == '2' || kind == '3';
    samplesPerPixel_ = (kind == '3' || kind == '6') ? 3 : 1;
    HeaderTokens tokens(in, HeaderTokens::Comments::Hash);
    const long width = tokens.Number();
    const long height = tokens.Number();
    const long maxval = tokens.Number();
    // A negative number means that none could be read. A maxval of 0 has to go too, since Open
    // divides by it, and one above 65535 would not fit a two-byte sample.
    if (width < 0 || height < 0 || maxval < 1 || maxval > 65535) return HeaderFailure();
    if (width == 0 || height == 0) return Fail(FailureKind::Malformed, messages::kStereogramNoPixels);
    if (width > kLargestSide || height > kLargestSide) return Fail(FailureKind::TooLarge, messages::kStereogramSize);
    // Exactly one white-space byte ends the header of a binary file.
    if (!IsHeaderSpace(in.Get())) return HeaderFailure();
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    maxval_ = static_cast<int>(maxval);
    dataOffset_ = in.offset();
    return Status::Ok();
}

Status PnmPixelReader::Open(ByteFile& file)
{
    if (!file.SeekToStart()) return Fail(FailureKind::IoFailed, messages::kReadingStereogram);
    input_ = std::make_unique<BufferedInput>(file);
    if (Status header = ReadHeader(); !header) return header;
    const size_t sampleBytes = maxval_ < 256 ? 1 : 2;
    const size_t samples = static_cast<size_t>(width_) * static_cast<size_t>(samplesPerPixel_);
    raw_.assign(plain_ ? 0 : samples * sampleBytes, 0);
    samples_.assign(samples, 0);
    // Each sample's byte, worked out once rather than divided out per pixel.
    const long maxval = maxval_;
    scaled_.resize(static_cast<size_t>(maxval) + 1);
    for (long sample = 0; sample <= maxval; ++sample) {
        // Adding half of maxval rounds to the nearest byte: with maxval 31, sample 3 gives (765 +
        // 15) / 31 = 25, where plain division would give 24.
        scaled_[static_cast<size_t>(sample)] = static_cast<uint8_t>((sample * 255L + maxval / 2) / maxval);
    }
    rowsRead_ = 0;
    return Status::Ok();
}

Status PnmPixelReader::Restart()
{
    rowsRead_ = 0;
    if (!input_->Restart(dataOffset_)) return Fail(FailureKind::IoFailed, messages::kReadingStereogram);
    return Status::Ok();
}

bool PnmPixelReader::ReadSamples()
{
    if (plain_) {
        HeaderTokens tokens(*input_, HeaderTokens::Comments::Hash);
        for (uint16_t& sample : samples_) {
            const long value = tokens.Number();
            if (value < 0) return false;
            // Limited before the cast: with maxval 255, 70000 becomes 255, where the cast alone
            // would leave 4464, beyond the end of scaled_.
            sample = static_cast<uint16_t>(std::min<long>(value, maxval_));
        }
        return true;
    }
    if (!input_->Take(raw_.data(), raw_.size())) return false;
    const bool wide = maxval_ >= 256;
    for (size_t i = 0; i < samples_.size(); ++i) {
        // Two-byte samples have the high byte first: 1 and 44 make 300.
        const int value = wide ? raw_[2 * i] << 8 | raw_[2 * i + 1] : raw_[i];
        samples_[i] = static_cast<uint16_t>(std::min(value, maxval_));
    }
    return true;
}

Status PnmPixelReader::ReadRow(uint8_t* rgb)
{
    if (rowsRead_ >= height_) return Fail(FailureKind::Refused, messages::kStereogramNoMoreRows);
    // Counted before the read, so a row that fails is used up as well.
    ++rowsRead_;
    if (!ReadSamples()) return Fail(FailureKind::IoFailed, messages::kReadingStereogramRow);
    const uint8_t* scaled = scaled_.data();
    const uint16_t* samples = samples_.data();
    const size_t width = static_cast<size_t>(width_);
    if (samplesPerPixel_ == 1) {
        for (size_t x = 0; x < width; ++x, rgb += 3) rgb[0] = rgb[1] = rgb[2] = scaled[samples[x]];
    } else {
        for (size_t i = 0; i < 3 * width; ++i) rgb[i] = scaled[samples[i]];
    }
    return Status::Ok();
}

}  // namespace miragedots
