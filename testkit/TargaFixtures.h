#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imagefiles/SourceImageInfo.h"
#include "imagefiles/TargaFormat.h"

namespace miragedots::testing {

using Bytes = std::vector<uint8_t>;

// A Targa file put together field by field, so a test can set any field to
// a value no real writer would use. idLength is the image ID's size.
struct TargaFixture {
    uint8_t colorMapType = 0;
    uint8_t imageType = 3;
    uint16_t colorMapFirstEntry = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntrySize = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 8;
    uint8_t imageDescriptor = 0;
    Bytes imageId;
    Bytes colorMap;  // the stored entries, as raw bytes
    Bytes pixels;    // the lines in file order, as raw bytes

    Bytes Build() const;
};

// Bit 5 of imageDescriptor: the first line in the file is the top one.
using targa::kTopDown;

// A grey (type 3) file; level(x, line) gives the pixel of a line counted in
// file order.
TargaFixture GreyTarga(int width, int height, const std::function<uint8_t(int x, int line)>& level,
                       uint8_t descriptor = 0);

// A true-colour (type 2) file of 24 or 32 bits a pixel (alpha 0x7F).
TargaFixture TrueColorTarga(int width, int height, int pixelDepth, const std::function<Rgb(int x, int line)>& color);

// A colour-mapped (type 1) file with a 24-bit map.
TargaFixture ColorMappedTarga(int width, int height, const std::vector<Rgb>& map,
                              const std::function<uint8_t(int x, int line)>& index);

// The two bytes (low, high) of a 16-bit pixel or map entry A RRRRR GGGGG BBBBB.
Bytes Rgb16(int red, int green, int blue, bool attribute = false);

// A colour-mapped Targa file as our writer lays it out.
struct WrittenTarga {
    Bytes header;             // the 18 header bytes
    Bytes imageId;
    Bytes colorMap;           // raw, three bytes an entry
    std::vector<Bytes> lines; // in file order, one byte a pixel
    Bytes trailing;           // bytes after the announced lines
};

// Splits a written colour-mapped file by its own header's fields.
WrittenTarga SplitWrittenTarga(const Bytes& file);

}  // namespace miragedots::testing
