/*
 * Decodes PNG bytes in memory with libspng, either to RGB with the header's fields or to raw
 * 16-bit grey samples. Each function makes its own context, queries the header and output size
 * before decoding, and frees the context on success and failure alike.
 */
#include "PngDecoding.h"

#include <spng.h>

namespace miragedots::testing {

DecodedPng DecodePng(const std::vector<uint8_t>& bytes)
{
    DecodedPng out;
    spng_ctx* context = spng_ctx_new(0);
    if (context == nullptr) return out;
    spng_ihdr ihdr{};
    size_t size = 0;
    // The checks run in order and stop at the first failure, leaving ok false and the fields at
    // zero.
    if (spng_set_png_buffer(context, bytes.data(), bytes.size()) == 0 && spng_get_ihdr(context, &ihdr) == 0 &&
        spng_decoded_image_size(context, SPNG_FMT_RGB8, &size) == 0) {
        out.width = static_cast<int>(ihdr.width);
        out.height = static_cast<int>(ihdr.height);
        out.bitDepth = ihdr.bit_depth;
        out.colorType = ihdr.color_type;
        // A file without a palette makes this call fail, which is no error here: paletteEntries
        // stays 0.
        spng_plte palette{};
        if (spng_get_plte(context, &palette) == 0) out.paletteEntries = static_cast<int>(palette.n_entries);
        out.rgb.resize(size);
        // The header fields are already set, so a picture whose pixels fail to decode still
        // reports its size; callers must check ok.
        out.ok = spng_decode_image(context, out.rgb.data(), size, SPNG_FMT_RGB8, 0) == 0;
    }
    spng_ctx_free(context);
    return out;
}

DecodedGrey16 DecodeGrey16Png(const std::vector<uint8_t>& bytes)
{
    DecodedGrey16 out;
    spng_ctx* context = spng_ctx_new(0);
    if (context == nullptr) return out;
    spng_ihdr ihdr{};
    size_t size = 0;
    if (spng_set_png_buffer(context, bytes.data(), bytes.size()) == 0 && spng_get_ihdr(context, &ihdr) == 0 &&
        ihdr.bit_depth == 16 && ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE &&
        spng_decoded_image_size(context, SPNG_FMT_PNG, &size) == 0) {
        // SPNG_FMT_PNG gives 16-bit samples in the machine's byte order.
        std::vector<uint16_t> samples(size / 2);
        // The result is filled only after a successful decode, so a failure leaves the samples
        // empty and the width 0.
        if (spng_decode_image(context, samples.data(), size, SPNG_FMT_PNG, 0) == 0) {
            out.width = static_cast<int>(ihdr.width);
            out.height = static_cast<int>(ihdr.height);
            out.samples = std::move(samples);
        }
    }
    spng_ctx_free(context);
    return out;
}

}  // namespace miragedots::testing
