#include "testkit/JpegFixtures.h"

#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace miragedots::testing {

namespace {

// A fixture with sensible fields never fails to encode; one that does is a
// mistake in the test, which should stop there and say what libjpeg said.
[[noreturn]] void StopOnError(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "JpegFixture: libjpeg failed: %s\n", text);
    std::abort();
}

void PutUint16(Bytes& out, unsigned value, bool bigEndian)
{
    if (bigEndian) {
        out.push_back(static_cast<uint8_t>(value >> 8));
        out.push_back(static_cast<uint8_t>(value));
    } else {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }
}

void PutUint32(Bytes& out, unsigned value, bool bigEndian)
{
    if (bigEndian) {
        PutUint16(out, value >> 16, true);
        PutUint16(out, value & 0xFFFF, true);
    } else {
        PutUint16(out, value & 0xFFFF, false);
        PutUint16(out, value >> 16, false);
    }
}

}  // namespace

// Exif APP1 payload:
//   "Exif" 0 0
//   TIFF header: byte order "II" or "MM", 42, offset of IFD0 (8)
//   IFD0: entry count (1), then the entry: tag 0x0112 (Orientation),
//         type 3 (SHORT), count 1, value in the first two of four bytes;
//         then the offset of the next IFD (0: none).
// Offsets count from the TIFF header's first byte.
Bytes ExifOrientationPayload(int orientation, bool bigEndian)
{
    Bytes out = {'E', 'x', 'i', 'f', 0, 0};
    out.push_back(bigEndian ? 'M' : 'I');
    out.push_back(bigEndian ? 'M' : 'I');
    PutUint16(out, 42, bigEndian);
    PutUint32(out, 8, bigEndian);
    PutUint16(out, 1, bigEndian);
    PutUint16(out, 0x0112, bigEndian);
    PutUint16(out, 3, bigEndian);
    PutUint32(out, 1, bigEndian);
    PutUint16(out, static_cast<unsigned>(orientation), bigEndian);
    PutUint16(out, 0, bigEndian);
    PutUint32(out, 0, bigEndian);
    return out;
}

Bytes JpegFixture::Build() const
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = StopOnError;
    jpeg_create_compress(&cinfo);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = grey ? 1 : cmyk ? 4 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (fullChroma && !grey) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);

    if (orientation != 0) {
        const Bytes exif = ExifOrientationPayload(orientation, exifBigEndian);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }

    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(cinfo.input_components);
    std::vector<uint8_t> row(stride);
    while (cinfo.next_scanline < cinfo.image_height) {
        const size_t offset = cinfo.next_scanline * stride;
        for (size_t i = 0; i < stride; ++i) row[i] = offset + i < samples.size() ? samples[offset + i] : 0;
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

JpegFixture MakeJpeg(int width, int height, bool grey, const std::function<int(int x, int y, int sample)>& value)
{
    JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.grey = grey;
    const int channels = grey ? 1 : 3;
    fixture.samples.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int s = 0; s < channels; ++s) fixture.samples.push_back(static_cast<uint8_t>(value(x, y, s)));
    return fixture;
}

Bytes EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality, bool progressive)
{
    JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.samples = rgb;
    fixture.quality = quality;
    fixture.progressive = progressive;
    return fixture.Build();
}

}  // namespace miragedots::testing
