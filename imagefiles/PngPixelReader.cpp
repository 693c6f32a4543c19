#include "imagefiles/PngPixelReader.h"

#include <spng.h>

#include <new>

#include "engine/MessageTexts.h"
#include "imagefiles/InterlacedPixels.h"
#include "imagefiles/PngInput.h"

namespace miragedots {
namespace {

// The reveal reads pictures of up to this many pixels a side.
constexpr uint32_t kLargestSide = 65535;
// Ancillary chunks kept by the decoder take at most this much memory.
// An interlaced picture is held whole; one larger than this (a picture of
// 8192 x 8192 colour pixels fits) is refused rather than risk the memory.
constexpr size_t kLargestWholeImage = size_t(256) << 20;

Status Fail(FailureKind kind, const char* text) { return Status::Fail(kind, messages::kRunStep, text); }
Status HeaderFailure() { return Fail(FailureKind::Malformed, messages::kStereogramPngHeader); }
Status RowFailure() { return Fail(FailureKind::IoFailed, messages::kReadingStereogramRow); }

}  // namespace

PngPixelReader::PngPixelReader() = default;
PngPixelReader::~PngPixelReader() = default;

// A fresh decoder at the start of the file, its limits set before it reads
// anything, that has read the header.
Status PngPixelReader::StartDecoder()
{
    if (!input_->Restart()) return Fail(FailureKind::IoFailed, messages::kReadingStereogram);
    context_ = input_->context();
    rowsRead_ = 0;
    PngHeader header;
    const PngHeaderResult result = input_->ReadHeader(header);
    if (result == PngHeaderResult::TooLarge) return Fail(FailureKind::TooLarge, messages::kStereogramSize);
    if (result == PngHeaderResult::ReadFailed) return Fail(FailureKind::IoFailed, messages::kReadingStereogram);
    if (result != PngHeaderResult::Ok) return HeaderFailure();
    width_ = header.width;
    height_ = header.height;
    bitDepth_ = header.bitDepth;
    colorType_ = header.colorType;
    interlaced_ = header.interlaced;
    return Status::Ok();
}

// The passes' scanlines as they come, each pixel's colour kept. An
// interlaced picture of more than kLargestWholeImage bytes of pixels is
// refused as ever, though its colours would take less.
Status PngPixelReader::DecodePasses()
{
    size_t size = 0;
    if (spng_decoded_image_size(context_, SPNG_FMT_RAW, &size) != 0) return HeaderFailure();
    if (size > kLargestWholeImage) return Fail(FailureKind::OutOfMemory, messages::kNoMemoryForInterlacedStereogram);
    if (spng_decode_image(context_, nullptr, 0, SPNG_FMT_RAW, SPNG_DECODE_PROGRESSIVE) != 0) return RowFailure();
    passes_.reset(new (std::nothrow) InterlacedPixels(width_, height_, 3));
    if (!passes_) return Fail(FailureKind::OutOfMemory, messages::kNoMemoryForInterlacedStereogram);
    row_.assign(rowBytes_, 0);
    const PngPassesResult result = DecodePngPasses(context_, row_, [&](int pass, const uint8_t* scanline) {
        uint8_t* kept = passes_->AddRow(pass);
        if (kept != nullptr) ToColours(scanline, kept, passes_->PassWidth(pass));
        return kept != nullptr;
    });
    if (result == PngPassesResult::NoMemory) return Fail(FailureKind::OutOfMemory, messages::kNoMemoryForInterlacedStereogram);
    if (result != PngPassesResult::Ok || !passes_->Complete()) return RowFailure();
    return Status::Ok();
}

Status PngPixelReader::Open(ByteFile& file)
{
    input_ = std::make_unique<PngInput>(file, kLargestSide, kLargestSide);
    if (Status started = StartDecoder(); !started) return started;
    if (colorType_ == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte palette{};
        if (spng_get_plte(context_, &palette) != 0) return HeaderFailure();
        // Indices beyond the palette read as black.
        for (uint32_t i = 0; i < palette.n_entries && i < 256; ++i) {
            const spng_plte_entry& entry = palette.entries[i];
            palette_[i] = {entry.red, entry.green, entry.blue};
        }
    }
    size_t imageBytes = 0;
    if (spng_decoded_image_size(context_, SPNG_FMT_RAW, &imageBytes) != 0 || height_ <= 0) return HeaderFailure();
    rowBytes_ = imageBytes / static_cast<size_t>(height_);
    if (interlaced_) return DecodePasses();
    row_.assign(rowBytes_, 0);
    return Restart();
}

Status PngPixelReader::Restart()
{
    rowsRead_ = 0;
    if (interlaced_) return Status::Ok();
    if (Status started = StartDecoder(); !started) return started;
    // The chunks before the image data are read here.
    if (spng_decode_image(context_, nullptr, 0, SPNG_FMT_RAW, SPNG_DECODE_PROGRESSIVE) != 0) return HeaderFailure();
    return Status::Ok();
}

Status PngPixelReader::ReadRow(uint8_t* rgb)
{
    if (rowsRead_ >= height_) return Fail(FailureKind::Refused, messages::kStereogramNoMoreRows);
    if (interlaced_) {
        passes_->GatherRow(rowsRead_++, rgb);
        return Status::Ok();
    }
    // The last row answers SPNG_EOI: the image data ended with it.
    const int error = spng_decode_row(context_, row_.data(), rowBytes_);
    if (error != 0 && error != SPNG_EOI) return RowFailure();
    ++rowsRead_;
    ToColours(row_.data(), rgb, width_);
    return Status::Ok();
}

// Raw rows hold the file's samples: packed most significant bits first
// below 8 bits, big-endian at 16.
void PngPixelReader::ToColours(const uint8_t* raw, uint8_t* rgb, int width) const
{
    const size_t samples = static_cast<size_t>(SamplesPerPixel(colorType_));
    const int maximum = (1 << bitDepth_) - 1;
    auto sample = [&](size_t x, size_t channel) -> int {
        const size_t index = x * samples + channel;
        if (bitDepth_ == 8) return raw[index];
        if (bitDepth_ == 16) return raw[2 * index];
        const size_t bit = index * static_cast<size_t>(bitDepth_);
        return (raw[bit / 8] >> (8 - bitDepth_ - static_cast<int>(bit % 8))) & maximum;
    };
    const bool grey = colorType_ == SPNG_COLOR_TYPE_GRAYSCALE || colorType_ == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
    for (size_t x = 0; x < static_cast<size_t>(width); ++x, rgb += 3) {
        if (colorType_ == SPNG_COLOR_TYPE_INDEXED) {
            const auto& colour = palette_[static_cast<size_t>(sample(x, 0))];
            rgb[0] = colour[0], rgb[1] = colour[1], rgb[2] = colour[2];
        } else if (grey) {
            const int value = sample(x, 0);
            rgb[0] = rgb[1] = rgb[2] = static_cast<uint8_t>(bitDepth_ < 8 ? value * 255 / maximum : value);
        } else {
            rgb[0] = static_cast<uint8_t>(sample(x, 0));
            rgb[1] = static_cast<uint8_t>(sample(x, 1));
            rgb[2] = static_cast<uint8_t>(sample(x, 2));
        }
    }
}

}  // namespace miragedots
