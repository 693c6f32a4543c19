#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace miragedots::testing {

using Bytes = std::vector<uint8_t>;

// A JPEG made by libjpeg from pixels given by the test: grey (one sample a
// pixel), colour (red, green, blue) or, with `cmyk`, four inks a pixel
// stored as given with Adobe's APP14 segment (whose readers take them for
// inverted inks), row by row from the top. Colour is
// subsampled 2 x 2 as most cameras and programs store it, unless
// `fullChroma` keeps every pixel's colour. A non-zero `orientation` (1 to
// 8) adds an Exif APP1 segment holding that Orientation tag, written by
// hand, in Intel ("II") or Motorola ("MM") byte order. `arithmetic` codes
// the data with arithmetic coding instead of Huffman codes.
struct JpegFixture {
    int width = 0;
    int height = 0;
    bool grey = false;
    std::vector<uint8_t> samples;
    int quality = 90;
    bool progressive = false;
    bool fullChroma = false;
    int orientation = 0;
    bool exifBigEndian = false;
    bool cmyk = false;
    bool arithmetic = false;

    Bytes Build() const;
};

// A picture whose sample s of pixel (x, y from the top) is value(x, y, s).
JpegFixture MakeJpeg(int width, int height, bool grey, const std::function<int(int x, int y, int sample)>& value);

// A colour JPEG of the given pixels (red, green, blue, row by row from the
// top) at a quality, as a program saving a picture as JPEG makes it.
Bytes EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality, bool progressive = false);

// The payload of an Exif APP1 segment holding one Orientation tag:
// "Exif\0\0", the TIFF header and an IFD of that one entry.
Bytes ExifOrientationPayload(int orientation, bool bigEndian);

}  // namespace miragedots::testing
