#include "PngWriter.h"
#include "engine/MessageTexts.h"

#include <spng.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kDestinationFileError;

// Stereograms are noise with a period: the same dots come back one
// separation (at most a few thousand bytes) to the left. Filters predict
// from the neighbouring pixels, which noise defeats, so every row is stored
// unfiltered (the usual choice for palette images too; filters made the
// files larger, or true-colour ones a few per cent smaller in twice the
// time). How the rows are deflated depends on the layout, each choice the
// fastest of those measured that kept the file as small as level 1 (within
// a few per cent) on 4096 x 3072 stereograms:
// - random colour (4 bits) and dual-image (red, green, blue) bytes take
//   every value alike, and only the repetition shrinks them: matching
//   strings finds it, and level 1 finds most of it at a fraction of the
//   default level's time;
// - black-and-white bytes (eight dots, whose repetition rarely falls on a
//   byte boundary) and custom-colour ones (one of two values) gain nothing
//   from matching that Huffman coding alone does not gain: as much as level
//   1 or more (the rarer values get the shorter codes), in about two thirds
//   of its time.
constexpr int kCompressionLevel = 1;
constexpr int kFilterChoice = SPNG_FILTER_CHOICE_NONE;
constexpr int kHuffmanOnly = 2;      // zlib's Z_HUFFMAN_ONLY
constexpr int kDefaultStrategy = 0;  // zlib's Z_DEFAULT_STRATEGY

int StrategyFor(const PngLayout& layout)
{
    return !layout.trueColor && layout.bitDepth != 4 ? kHuffmanOnly : kDefaultStrategy;
}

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
    spng_set_option(context_, SPNG_IMG_COMPRESSION_STRATEGY, StrategyFor(layout));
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
// Eight 1-bit pixels are packed at once: their low bits, one a byte, are
// gathered by one multiplication (each lands in the top byte, pixel 0 in
// its highest bit, and no two products meet).
void PngWriter::Pack(const uint8_t* values)
{
    const size_t width = static_cast<size_t>(layout_.width);
    if (layout_.trueColor || layout_.bitDepth >= 8) {
        std::memcpy(row_.data(), values, row_.size());
        return;
    }
    std::fill(row_.begin(), row_.end(), 0);
    const int depth = layout_.bitDepth;
    size_t x = 0;
    if (depth == 1 && std::endian::native == std::endian::little) {
        for (; x + 8 <= width; x += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, values + x, 8);
            row_[x / 8] = static_cast<uint8_t>(((eight & 0x0101010101010101u) * 0x8040201008040201u) >> 56);
        }
    } else if (depth == 4) {
        for (; x + 2 <= width; x += 2)
            row_[x / 2] = static_cast<uint8_t>((values[x] & 15) << 4 | (values[x + 1] & 15));
    }
    const int perByte = 8 / depth;
    const int mask = (1 << depth) - 1;
    for (; x < width; ++x) {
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
