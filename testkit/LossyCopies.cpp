/*
 * Sends a picture through a lossy encoder and straight back through the matching decoder, so the
 * result carries the coding losses of that quality. Both ways end in tightly packed red, green,
 * blue rows from the top, and no file is touched.
 */
#include "testkit/LossyCopies.h"

#include <cstdio>
#include <jpeglib.h>
#include <webp/decode.h>

#include "testkit/JpegFixtures.h"
#include "testkit/WebpFixtures.h"

namespace miragedots::examples {

RgbImage JpegCopy(const RgbImage& picture, int quality)
{
    const testing::Bytes bytes = testing::EncodeJpeg(picture.width, picture.height, picture.rgb, quality);
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    // libjpeg's standard error manager prints its message and ends the process on a fatal error,
    // so the calls below need no checks of their own.
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    // Must stand between reading the header, which sets a default here, and starting the decoder,
    // which fixes the output format.
    decoder.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder);
    RgbImage copy{static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height), {}};
    copy.rgb.resize(3 * static_cast<size_t>(copy.width) * static_cast<size_t>(copy.height));
    while (decoder.output_scanline < decoder.output_height) {
        // Each row is decoded in place; output_scanline moves on with every row read.
        JSAMPROW row = &copy.rgb[3 * static_cast<size_t>(copy.width) * decoder.output_scanline];
        jpeg_read_scanlines(&decoder, &row, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return copy;
}

RgbImage WebpCopy(const RgbImage& picture, int quality)
{
    const testing::Bytes bytes = testing::EncodeWebp(picture.width, picture.height, picture.rgb, quality);
    RgbImage copy{picture.width, picture.height, std::vector<uint8_t>(picture.rgb.size())};
    WebPDecodeRGBInto(bytes.data(), bytes.size(), copy.rgb.data(), copy.rgb.size(), 3 * picture.width);
    return copy;
}

}  // namespace miragedots::examples
