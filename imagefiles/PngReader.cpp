#include "PngReader.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "imagefiles/InterlacedPixels.h"
#include "imagefiles/PngInput.h"
#include "imagefiles/SourceLimits.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

Status HeaderFailure() { return Status::Fail(FailureKind::Malformed, kSourceFileCaption, messages::kReadingPngHeader); }
Status LineFailure() { return SourceReadFailure(messages::kReadingSourceLine); }

}  // namespace

PngReader::PngReader() = default;
PngReader::~PngReader() = default;

bool PngReader::Recognizes(const uint8_t* start, size_t size) { return IsPngSignature(start, size); }

// A fresh decoder at the start of the file, its limits set before it reads
// anything: the picture may be no larger than any source.
Status PngReader::Start()
{
    rowsRead_ = 0;
    if (!input_->Restart()) return SourceReadFailure(messages::kReadingPngHeader);
    context_ = input_->context();
    return Status::Ok();
}

Status PngReader::ReadHeader()
{
    PngHeader header;
    const PngHeaderResult result = input_->ReadHeader(header);
    if (result == PngHeaderResult::TooLarge) {
        // The limits refuse the header before the size reaches us; the
        // message names what the file asks for only by being refused.
        width_ = kMaxSourceWidth + 1;
        return ImageTooLarge(messages::kTargaTooLarge);
    }
    if (result == PngHeaderResult::ReadFailed) return SourceReadFailure(messages::kReadingPngHeader);
    if (result != PngHeaderResult::Ok) return HeaderFailure();
    width_ = header.width;
    height_ = header.height;
    bitDepth_ = header.bitDepth;
    colorType_ = header.colorType;
    interlaced_ = header.interlaced;
    samplesPerPixel_ = SamplesPerPixel(colorType_);
    return Status::Ok();
}

// The passes' scanlines as they come, each pixel's chosen sample kept. The
// chunks before the image data are read first, and those after it last, so
// that a damaged end of the image data or a missing end is not passed over.
Status PngReader::DecodePasses()
{
    if (spng_decode_image(context_, nullptr, 0, SPNG_FMT_RAW, SPNG_DECODE_PROGRESSIVE) != 0) return LineFailure();
    const int pixelBytes = bitDepth_ == 16 ? 2 : 1;
    passes_.reset(new (std::nothrow) InterlacedPixels(width_, height_, pixelBytes));
    if (!passes_) return Status::Fail(FailureKind::OutOfMemory, kSourceFileCaption, messages::kNoMemoryForInterlaced);
    row_.assign(rowBytes_, 0);
    if (pixelBytes == 1) gathered_.assign(static_cast<size_t>(width_), 0);
    const PngPassesResult result = DecodePngPasses(context_, row_, [&](int pass, const uint8_t* scanline) {
        uint8_t* kept = passes_->AddRow(pass);
        if (kept == nullptr) return false;
        const int width = passes_->PassWidth(pass);
        ExtractSamples(scanline, samples_.data(), width);
        if (pixelBytes == 2) {
            std::memcpy(kept, samples_.data(), 2 * static_cast<size_t>(width));
        } else {
            for (int x = 0; x < width; ++x) kept[x] = static_cast<uint8_t>(samples_[static_cast<size_t>(x)]);
        }
        return true;
    });
    if (result == PngPassesResult::NoMemory)
        return Status::Fail(FailureKind::OutOfMemory, kSourceFileCaption, messages::kNoMemoryForInterlaced);
    if (result != PngPassesResult::Ok || !passes_->Complete() || spng_decode_chunks(context_) != 0) return LineFailure();
    return Status::Ok();
}

// The last row's call answers SPNG_EOI: the image ended with it. The
// chunks after it are read then, so that a damaged end of the image data
// (its checksum) or a missing end is not passed over.
bool PngReader::DecodeRow(uint8_t* raw)
{
    const int error = spng_decode_row(context_, raw, rowBytes_);
    if (error != 0 && error != SPNG_EOI) return false;
    return error != SPNG_EOI || spng_decode_chunks(context_) == 0;
}

bool PngReader::NextRawRow(const uint8_t*& raw)
{
    if (rowsRead_ >= height_) return false;
    if (rowsAhead_) {
        raw = rowsAhead_->Next();
        if (raw == nullptr) return false;
    } else {
        if (!DecodeRow(row_.data())) return false;
        raw = row_.data();
    }
    ++rowsRead_;
    return true;
}

bool PngReader::NextSamples()
{
    if (!interlaced_) {
        const uint8_t* raw = nullptr;
        if (!NextRawRow(raw)) return false;
        ExtractSamples(raw, samples_.data(), width_);
        return true;
    }
    if (rowsRead_ >= height_) return false;
    const int y = rowsRead_++;
    if (bitDepth_ == 16) {
        passes_->GatherRow(y, reinterpret_cast<uint8_t*>(samples_.data()));
        return true;
    }
    passes_->GatherRow(y, gathered_.data());
    std::copy(gathered_.begin(), gathered_.end(), samples_.begin());
    return true;
}

// From the first row on, the decoder belongs to the thread decoding ahead;
// should no thread be had, the rows are decoded here as they are asked for.
void PngReader::StartDecodingAhead()
{
    if (interlaced_ || rowsRead_ != 0 || rowsAhead_ || readAhead_ == ReadAhead::Never) return;
    if (readAhead_ == ReadAhead::WhereItPays && !RowsAhead::WorthIt(static_cast<long long>(width_) * height_)) return;
    std::unique_ptr<RowsAhead> rowsAhead(new (std::nothrow) RowsAhead);
    if (!rowsAhead) return;
    const int ringRows = RowsAhead::RingRows(rowBytes_, height_);
    if (rowsAhead->Start(rowBytes_, height_, ringRows, [this](uint8_t* raw) { return DecodeRow(raw); }))
        rowsAhead_ = std::move(rowsAhead);
}

// Raw rows hold the file's samples: packed most significant bits first
// below 8 bits, big-endian at 16.
void PngReader::ExtractSamples(const uint8_t* raw, uint16_t* samples, int pixels) const
{
    const size_t width = static_cast<size_t>(pixels);
    if (bitDepth_ < 8) {
        const int perByte = 8 / bitDepth_;
        const int mask = (1 << bitDepth_) - 1;
        for (size_t x = 0; x < width; ++x) {
            const int shift = 8 - bitDepth_ * (1 + static_cast<int>(x % static_cast<size_t>(perByte)));
            const int value = (raw[x / static_cast<size_t>(perByte)] >> shift) & mask;
            samples[x] = colorType_ == SPNG_COLOR_TYPE_INDEXED ? paletteChannel_[value] : static_cast<uint16_t>(value);
        }
        return;
    }
    const size_t step = static_cast<size_t>(samplesPerPixel_);
    const size_t channel = static_cast<size_t>(channel_);
    if (bitDepth_ == 8) {
        if (colorType_ == SPNG_COLOR_TYPE_INDEXED) {
            for (size_t x = 0; x < width; ++x) samples[x] = paletteChannel_[raw[x]];
        } else {
            for (size_t x = 0; x < width; ++x) samples[x] = raw[x * step + channel];
        }
        return;
    }
    for (size_t x = 0; x < width; ++x) {
        const uint8_t* sample = raw + 2 * (x * step + channel);
        samples[x] = static_cast<uint16_t>(sample[0] << 8 | sample[1]);
    }
}

Status PngReader::FindRange(uint16_t& low, uint16_t& high)
{
    low = 65535;
    high = 0;
    for (int y = 0; y < height_; ++y) {
        if (!NextSamples()) return LineFailure();
        for (const uint16_t sample : samples_) {
            low = std::min(low, sample);
            high = std::max(high, sample);
        }
    }
    rowsRead_ = 0;
    if (interlaced_) return Status::Ok();
    // A second decoder for the second pass.
    return Start();
}

Status PngReader::Open(ByteFile& file, const DepthReadOptions& options)
{
    input_ = std::make_unique<PngInput>(file);
    readAhead_ = options.readAhead;
    Status status = Start();
    if (!status) return status;
    status = ReadHeader();
    if (!status || options.sizeOnly) return status;

    channel_ = samplesPerPixel_ >= 3 ? static_cast<int>(options.channel) : 0;
    int sampleMaximum = (1 << bitDepth_) - 1;
    if (colorType_ == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte palette{};
        if (spng_get_plte(context_, &palette) != 0) return HeaderFailure();
        // Indices beyond the palette read as black.
        for (uint32_t i = 0; i < palette.n_entries && i < 256; ++i) {
            const spng_plte_entry& entry = palette.entries[i];
            const uint8_t components[3] = {entry.red, entry.green, entry.blue};
            paletteChannel_[i] = components[static_cast<int>(options.channel)];
        }
        sampleMaximum = 255;
    }

    size_t imageBytes = 0;
    if (spng_decoded_image_size(context_, SPNG_FMT_RAW, &imageBytes) != 0) return HeaderFailure();
    rowBytes_ = height_ > 0 ? imageBytes / static_cast<size_t>(height_) : 0;
    samples_.assign(static_cast<size_t>(width_), 0);
    if (interlaced_) {
        status = DecodePasses();
        if (!status) return status;
    } else {
        row_.assign(rowBytes_, 0);
        // The chunks before the image data are read here.
        if (spng_decode_image(context_, nullptr, 0, SPNG_FMT_RAW, SPNG_DECODE_PROGRESSIVE) != 0) return HeaderFailure();
    }

    uint16_t low = 0;
    uint16_t high = 0;
    if (options.rangeGiven && options.range.kind == DepthRange::Kind::Auto) {
        status = FindRange(low, high);
        if (!status) return status;
        if (!interlaced_) {
            if (!ReadHeader() || spng_decode_image(context_, nullptr, 0, SPNG_FMT_RAW, SPNG_DECODE_PROGRESSIVE) != 0)
                return HeaderFailure();
        }
    }
    scale_ = ScaleFor(options, DepthRange::Kind::Full, sampleMaximum, low, high);
    levelOf_ = LevelTableOf(scale_, sampleMaximum);
    samplesAreLevels_ = true;
    for (size_t v = 0; v < levelOf_.size(); ++v) samplesAreLevels_ = samplesAreLevels_ && levelOf_[v] == v;
    levelsAreBytes_ = AllBytes(levelOf_);
    return Status::Ok();
}

Status PngReader::ReadRow(uint16_t* levels)
{
    StartDecodingAhead();
    if (bitDepth_ == 16 && !interlaced_) {
        const uint8_t* raw = nullptr;
        if (!NextRawRow(raw)) return LineFailure();
        // The reading thread's own work on a deep source: each big-endian
        // sample straight to its level, in one pass; a grey source over
        // its full range, bright near, is its own levels.
        const size_t step = 2 * static_cast<size_t>(samplesPerPixel_);
        const uint8_t* sample = raw + 2 * static_cast<size_t>(channel_);
        if (samplesAreLevels_ && step == 2) {
            for (int x = 0; x < width_; ++x) levels[x] = static_cast<uint16_t>(sample[2 * x] << 8 | sample[2 * x + 1]);
            return Status::Ok();
        }
        const uint16_t* levelOf = levelOf_.data();
        for (int x = 0; x < width_; ++x, sample += step) levels[x] = levelOf[sample[0] << 8 | sample[1]];
        return Status::Ok();
    }
    if (!NextSamples()) return LineFailure();
    for (int x = 0; x < width_; ++x) levels[x] = levelOf_[samples_[static_cast<size_t>(x)]];
    return Status::Ok();
}

}  // namespace miragedots
