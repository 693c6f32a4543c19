#include "PngWriter.h"
#include "engine/MessageTexts.h"

#include <spng.h>

#include <algorithm>
#include <cstring>

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kDestinationFileError;

// Stereograms are noise with a period: the same dots come back one
// separation (at most a few thousand bytes) to the left. Filters predict
// from the neighbouring pixels, which noise defeats, so every row is stored
// unfiltered (the usual choice for palette images too); the
// repetition is what deflate's 32 KiB window finds, and level 1 finds most
// of it at a fraction of the default level's time, keeping a PNG run near
// the speed of an uncompressed Targa one.
constexpr int kCompressionLevel = 1;
constexpr int kFilterChoice = SPNG_FILTER_CHOICE_NONE;

Status WriteFailure(const char* text) { return Status::Fail(FailureKind::IoFailed, kCaption, text); }

}  // namespace

// libspng pushes the encoded bytes through this; a failed or short write
// stops the encoder.
struct PngWriter::Sink {
    ByteFile* file = nullptr;

    static int Write(spng_ctx*, void* user, void* source, size_t length)
    {
        auto* sink = static_cast<Sink*>(user);
        return sink->file->Write(static_cast<const uint8_t*>(source), length) ? 0 : SPNG_IO_ERROR;
    }
};

PngWriter::PngWriter() : sink_(std::make_unique<Sink>()) {}

PngWriter::~PngWriter()
{
    if (context_ != nullptr) spng_ctx_free(context_);
}

Status PngWriter::Begin(ByteFile& file, const PngLayout& layout)
{
    const Status failed = WriteFailure(messages::kWritingPngHeader);
    layout_ = layout;
    rowsWritten_ = 0;
    sink_->file = &file;
    if (!file.SeekToStart()) return failed;
    context_ = spng_ctx_new(SPNG_CTX_ENCODER);
    if (context_ == nullptr) return failed;
    spng_set_png_stream(context_, &Sink::Write, sink_.get());
    spng_set_option(context_, SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel);
    spng_set_option(context_, SPNG_FILTER_CHOICE, kFilterChoice);

    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(layout.width);
    ihdr.height = static_cast<uint32_t>(layout.height);
    ihdr.bit_depth = static_cast<uint8_t>(layout.bitDepth);
    ihdr.color_type = layout.trueColor ? SPNG_COLOR_TYPE_TRUECOLOR
                      : layout.grey    ? SPNG_COLOR_TYPE_GRAYSCALE
                                       : SPNG_COLOR_TYPE_INDEXED;
    if (spng_set_ihdr(context_, &ihdr) != 0) return failed;
    if (!layout.trueColor && !layout.grey) {
        spng_plte palette{};
        palette.n_entries = static_cast<uint32_t>(std::min<size_t>(layout.palette.size(), 256));
        for (uint32_t i = 0; i < palette.n_entries; ++i) {
            const Rgb& color = layout.palette[i];
            palette.entries[i] = spng_plte_entry{color.red, color.green, color.blue, 0};
        }
        if (spng_set_plte(context_, &palette) != 0) return failed;
    }
    const size_t pixelBits = layout.trueColor ? 24 : static_cast<size_t>(layout.bitDepth);
    row_.assign((static_cast<size_t>(layout.width) * pixelBits + 7) / 8, 0);
    // The header chunks go out now; the image data row by row, and the
    // file is ended after the last row.
    if (spng_encode_image(context_, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) != 0)
        return failed;
    return Status::Ok();
}

// Below 8 bits, the leftmost pixel goes into the most significant bits.
void PngWriter::Pack(const uint8_t* values)
{
    const size_t width = static_cast<size_t>(layout_.width);
    if (layout_.trueColor || layout_.bitDepth == 8) {
        std::memcpy(row_.data(), values, row_.size());
        return;
    }
    std::fill(row_.begin(), row_.end(), 0);
    const int depth = layout_.bitDepth;
    const int perByte = 8 / depth;
    const int mask = (1 << depth) - 1;
    for (size_t x = 0; x < width; ++x) {
        const int shift = 8 - depth * (1 + static_cast<int>(x % static_cast<size_t>(perByte)));
        row_[x / static_cast<size_t>(perByte)] |= static_cast<uint8_t>((values[x] & mask) << shift);
    }
}

Status PngWriter::WriteRow(const uint8_t* values)
{
    if (context_ == nullptr || rowsWritten_ >= layout_.height)
        return WriteFailure(messages::kWritingDestinationImageLine);
    Pack(values);
    // The last row's call answers SPNG_EOI: the file is complete.
    const int error = spng_encode_row(context_, row_.data(), row_.size());
    if (error != 0 && error != SPNG_EOI) return WriteFailure(messages::kWritingDestinationImageLine);
    ++rowsWritten_;
    return Status::Ok();
}

}  // namespace miragedots
