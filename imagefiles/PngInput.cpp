/*
 * Feeds a file to libspng through a buffered callback and turns the decoder's error codes into the
 * few outcomes the readers tell apart. Restart must succeed before ReadHeader or any use of
 * context(), and each Restart replaces the decoder, so a pointer got from context() earlier is no
 * longer valid. DecodePngPasses then drives a decoder already started progressively, handing over
 * one scanline at a time.
 */
#include "PngInput.h"

#include <spng.h>

#include <cstring>

#include "imagefiles/SourceImageInfo.h"

namespace miragedots {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Ancillary chunks kept by the decoder (text, profiles) take at most this
// much memory; the picture needs none of them.
constexpr size_t kChunkCacheLimit = 4u << 20;
// The largest chunk length a PNG may declare.
constexpr size_t kChunkSizeLimit = 0x7FFFFFFF;

}  // namespace

PngInput::~PngInput()
{
    if (context_ != nullptr) spng_ctx_free(context_);
}

// A limit of 0 stands for the largest size any source may have.
PngInput::PngInput(ByteFile& file, uint32_t largestWidth, uint32_t largestHeight)
    : input_(file),
      largestWidth_(largestWidth != 0 ? largestWidth : kMaxSourceWidth),
      largestHeight_(largestHeight != 0 ? largestHeight : kMaxSourceHeight)
{
}

// `user` is the PngInput that Restart registered, so that object must stay where it is while the
// decoder lives.
int PngInput::Read(spng_ctx*, void* user, void* destination, size_t length)
{
    BufferedInput& input = static_cast<PngInput*>(user)->input_;
    if (input.Take(static_cast<uint8_t*>(destination), length)) return 0;
    return input.failed() ? SPNG_IO_ERROR : SPNG_IO_EOF;
}

bool PngInput::Restart()
{
    if (context_ != nullptr) spng_ctx_free(context_);
    context_ = spng_ctx_new(0);
    if (context_ == nullptr || !input_.Restart(0)) return false;
    spng_set_png_stream(context_, &PngInput::Read, this);
    // The limits must be in place before ReadHeader, since libspng checks them as it reads the
    // header.
    spng_set_image_limits(context_, largestWidth_, largestHeight_);
    spng_set_chunk_limits(context_, kChunkSizeLimit, kChunkCacheLimit);
    return true;
}

PngHeaderResult PngInput::ReadHeader(PngHeader& header) const
{
    spng_ihdr ihdr{};
    const int error = spng_get_ihdr(context_, &ihdr);
    if (error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT) return PngHeaderResult::TooLarge;
    if (error == SPNG_IO_ERROR) return PngHeaderResult::ReadFailed;
    // A file that ends inside its header lands here too: only SPNG_IO_ERROR counts as a failed
    // read.
    if (error != 0) return PngHeaderResult::Damaged;
    header.width = static_cast<int>(ihdr.width);
    header.height = static_cast<int>(ihdr.height);
    header.bitDepth = ihdr.bit_depth;
    header.colorType = ihdr.color_type;
    header.interlaced = ihdr.interlace_method != SPNG_INTERLACE_NONE;
    return PngHeaderResult::Ok;
}

// The last scanline's call answers SPNG_EOI: the image ended with it.
PngPassesResult DecodePngPasses(spng_ctx* context, std::vector<uint8_t>& scanline,
                                const std::function<bool(int pass, const uint8_t* scanline)>& take)
{
    for (;;) {
        spng_row_info info{};
        // Asked before decoding, which moves the decoder on: afterwards the pass would be that of
        // the next scanline.
        if (spng_get_row_info(context, &info) != 0) return PngPassesResult::Failed;
        const int error = spng_decode_scanline(context, scanline.data(), scanline.size());
        if (error != 0 && error != SPNG_EOI) return PngPassesResult::Failed;
        // The last scanline comes with SPNG_EOI and still holds pixels, so it is handed over
        // before the loop ends. A narrow pass fills only the start of the buffer: in a picture 16
        // pixels wide, pass 0 has 2 pixels a row.
        if (!take(info.pass, scanline.data())) return PngPassesResult::NoMemory;
        if (error == SPNG_EOI) return PngPassesResult::Ok;
    }
}

int SamplesPerPixel(int colorType)
{
    switch (colorType) {
    case SPNG_COLOR_TYPE_TRUECOLOR:
        return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
        return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
        return 4;
    // Grey and palette pixels are one sample each, a palette index counting as one.
    default:
        return 1;
    }
}

bool IsPngSignature(const uint8_t* start, size_t size)
{
    // The size is tested first, so that fewer than eight bytes are never compared.
    return size >= sizeof kSignature && std::memcmp(start, kSignature, sizeof kSignature) == 0;
}

}  // namespace miragedots
