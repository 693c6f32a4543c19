/*
 * Turns a PFM file's 32-bit floats into 16-bit depth levels, a row a call. Open comes first: it
 * parses the text header, sizes the row buffers, runs over the samples for their range when that
 * is automatic, and leaves the file at the first sample. ReadRow then has ReadSamples decode one
 * channel of a row and maps the floats through scale_. Rows wanted in stored order are read
 * straight on, so the file's position between calls is part of the reader's state.
 */
#include "PfmReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "imagefiles/BufferedInput.h"
#include "imagefiles/HeaderTokens.h"
#include "imagefiles/SourceLimits.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

// The header is a few dozen bytes, read a byte at a time so that nothing
// beyond it is: a look at a PFM's size reads no sample (and a synthesised
// picture opened as a PFM file is not painted for it).
constexpr size_t kHeaderBlock = 1;
constexpr size_t kMaxToken = 64;

Status HeaderFailure() { return Status::Fail(FailureKind::Malformed, kSourceFileCaption, messages::kReadingPfmHeader); }
Status LineFailure() { return SourceReadFailure(messages::kReadingSourceLine); }

std::string ReadToken(BufferedInput& in) { return HeaderTokens(in, HeaderTokens::Comments::None).Word(kMaxToken); }

bool ParseCount(const std::string& token, long& value)
{
    // Nine digits at most, so the largest count, 999999999, fits a 32-bit long. The parse takes a
    // minus but no plus: "-5" falls to the sign check, "+5" does not parse and "12x" leaves a
    // rest.
    if (token.empty() || token.size() > 9) return false;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc() && end == token.data() + token.size() && value >= 0;
}

float DecodeFloat(const uint8_t* p, bool littleEndian)
{
    // Shifts make the result independent of the machine's own byte order: the little-endian bytes
    // 00 00 80 3F give 0x3F800000, which is 1.0.
    const uint32_t bits = littleEndian ? (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24)
                                       : (uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool PfmReader::Recognizes(const uint8_t* start, size_t size)
{
    return size >= 3 && start[0] == 'P' && (start[1] == 'F' || start[1] == 'f') && IsHeaderSpace(start[2]);
}

Status PfmReader::ReadHeader()
{
    BufferedInput in(*file_, kHeaderBlock);
    const int p = in.Get();
    const int kind = in.Get();
    if (in.failed()) return SourceReadFailure(messages::kReadingPfmHeader);
    if (p != 'P' || (kind != 'F' && kind != 'f')) return HeaderFailure();
    samplesPerPixel_ = kind == 'F' ? 3 : 1;

    long width = 0;
    long height = 0;
    if (!ParseCount(ReadToken(in), width) || !ParseCount(ReadToken(in), height)) return HeaderFailure();
    width_ = static_cast<int>(std::min<long>(width, kMaxSourceWidth + 1));
    height_ = static_cast<int>(std::min<long>(height, kMaxSourceHeight + 1));
    if (width > kMaxSourceWidth || height > kMaxSourceHeight) return ImageTooLarge(messages::kTargaTooLarge);

    const std::string scaleText = ReadToken(in);
    double scale = 0;
    const auto [end, error] = std::from_chars(scaleText.data(), scaleText.data() + scaleText.size(), scale);
    if (scaleText.empty() || error != std::errc() || end != scaleText.data() + scaleText.size() ||
        !std::isfinite(scale) || scale == 0)
        return HeaderFailure();
    littleEndian_ = scale < 0;
    // Exactly one byte is skipped, as the next is already sample data even if it looks like a
    // space. After "PF 2 2 -1.0 " the samples start at offset 12.
    if (!IsHeaderSpace(in.Get())) return HeaderFailure();
    dataOffset_ = in.offset();
    return Status::Ok();
}

bool PfmReader::ReadSamples(int fileRow, bool seek, float* samples)
{
    if (width_ == 0) return true;  // rows of no pixels take no bytes
    // raw_ is exactly one stored row: 100 colour pixels take 1200 bytes, so row 5 starts 6000
    // bytes past dataOffset_.
    if (seek && !file_->SeekTo(dataOffset_ + static_cast<uint64_t>(fileRow) * raw_.size())) return false;
    if (file_->Read(raw_.data(), raw_.size()) != static_cast<long long>(raw_.size())) return false;
    const size_t step = 4 * static_cast<size_t>(samplesPerPixel_);
    const uint8_t* sample = raw_.data() + 4 * static_cast<size_t>(channel_);
    for (int x = 0; x < width_; ++x, sample += step) samples[x] = DecodeFloat(sample, littleEndian_);
    return true;
}

Status PfmReader::FindRange(float& low, float& high)
{
    bool any = false;
    for (int y = 0; y < height_; ++y) {
        if (!ReadSamples(y, y == 0, samples_.data())) return LineFailure();
        for (const float value : samples_) {
            // A single infinity would stretch the range without end. With no finite sample at all,
            // low and high keep the zeros Open gave them.
            if (!std::isfinite(value)) continue;
            low = any ? std::min(low, value) : value;
            high = any ? std::max(high, value) : value;
            any = true;
        }
    }
    return Status::Ok();
}

Status PfmReader::Open(ByteFile& file, const DepthReadOptions& options)
{
    file_ = &file;
    if (!file.SeekToStart()) return SourceReadFailure(messages::kReadingPfmHeader);
    const Status header = ReadHeader();
    if (!header) return header;

    channel_ = samplesPerPixel_ == 3 ? static_cast<int>(options.channel) : 0;
    raw_.assign(4 * static_cast<size_t>(width_) * static_cast<size_t>(samplesPerPixel_), 0);
    samples_.assign(static_cast<size_t>(width_), 0);
    topRowFirst_ = options.topRowFirst;
    rowsFromBottom_ = !topRowFirst_;
    rowsRead_ = 0;

    float low = 0;
    float high = 0;
    const bool automatic = !options.rangeGiven || options.range.kind == DepthRange::Kind::Auto;
    if (automatic) {
        const Status pass = FindRange(low, high);
        if (!pass) return pass;
    }
    // A float map has no range of its own; "full" means 0 to 1.
    scale_ = ScaleFor(options, DepthRange::Kind::Auto, 1.0, low, high);
    // The range pass ends after the last row, and a ReadRow that does not seek relies on starting
    // at the first.
    if (!file.SeekTo(dataOffset_)) return LineFailure();
    return Status::Ok();
}

Status PfmReader::ReadRow(uint16_t* levels)
{
    // With three rows and the top wanted first, the calls read file rows 2, 1, 0, each after a
    // seek. Valid for height_ calls after Open.
    const int fileRow = topRowFirst_ ? height_ - 1 - rowsRead_ : rowsRead_;
    if (!ReadSamples(fileRow, topRowFirst_, samples_.data())) return LineFailure();
    ++rowsRead_;
    for (int x = 0; x < width_; ++x) levels[x] = scale_.LevelOf(samples_[static_cast<size_t>(x)]);
    return Status::Ok();
}

}  // namespace miragedots
