/*
 * Puts Targa files together in memory from single field values, and takes written ones apart
 * again. The makers fill a fixture with a header and pixels that agree, and a test may then change
 * fields before Build lays out header, image ID, colour map and pixels in that order.
 * SplitWrittenTarga walks the same order, finding each part's length from the header it has just
 * read. Build compares no field with the data, so a header may announce more or less than follows
 * it.
 */
#include "testkit/TargaFixtures.h"

#include <algorithm>

#include "imagefiles/LittleEndian.h"
#include "imagefiles/TargaFormat.h"

namespace miragedots::testing {
namespace {

namespace header = targa::header;

// Clamps the start first, so that the subtraction for the count can't wrap below zero. Of 10
// bytes, from 8 count 5 gives the last 2, and from 12 gives none.
Bytes Slice(const Bytes& bytes, size_t from, size_t count)
{
    from = std::min(from, bytes.size());
    count = std::min(count, bytes.size() - from);
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count));
}

}  // namespace

Bytes TargaFixture::Build() const
{
    Bytes file(kTargaHeaderSize, 0);
    // Room for the whole file first: GCC 12 at -O3 otherwise sees the inserts
    // below copying past the header's 18 bytes (an -Warray-bounds false positive).
    file.reserve(kTargaHeaderSize + imageId.size() + colorMap.size() + pixels.size());
    // One byte holds the length, so an image ID has room for 255 bytes at most.
    file[header::idLength] = static_cast<uint8_t>(imageId.size());
    file[header::colorMapType] = colorMapType;
    file[header::imageType] = imageType;
    // Unlike the map's length in bytes, this and the next field are counted in entries, and
    // neither is derived from colorMap.
    WriteU16(&file[header::colorMapFirstEntry], colorMapFirstEntry);
    WriteU16(&file[header::colorMapLength], colorMapLength);
    file[header::colorMapEntrySize] = colorMapEntrySize;
    WriteU16(&file[header::xOrigin], xOrigin);
    WriteU16(&file[header::yOrigin], yOrigin);
    WriteU16(&file[header::width], width);
    WriteU16(&file[header::height], height);
    file[header::pixelDepth] = pixelDepth;
    file[header::imageDescriptor] = imageDescriptor;
    file.insert(file.end(), imageId.begin(), imageId.end());
    file.insert(file.end(), colorMap.begin(), colorMap.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

TargaFixture GreyTarga(int width, int height, const std::function<uint8_t(int, int)>& level, uint8_t descriptor)
{
    TargaFixture fixture;
    fixture.imageType = 3;
    fixture.pixelDepth = 8;
    fixture.width = static_cast<uint16_t>(width);
    fixture.height = static_cast<uint16_t>(height);
    fixture.imageDescriptor = descriptor;
    for (int line = 0; line < height; ++line)
        for (int x = 0; x < width; ++x) fixture.pixels.push_back(level(x, line));
    return fixture;
}

TargaFixture TrueColorTarga(int width, int height, int pixelDepth, const std::function<Rgb(int, int)>& color)
{
    TargaFixture fixture;
    fixture.imageType = 2;
    fixture.pixelDepth = static_cast<uint8_t>(pixelDepth);
    fixture.width = static_cast<uint16_t>(width);
    fixture.height = static_cast<uint16_t>(height);
    if (pixelDepth == 32) fixture.imageDescriptor = 8;  // eight attribute bits
    for (int line = 0; line < height; ++line) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = color(x, line);
            // Targa stores a pixel's blue byte first, then green and red.
            fixture.pixels.insert(fixture.pixels.end(), {c.blue, c.green, c.red});
            // 127, half-way, so the alpha is neither fully clear nor fully opaque.
            if (pixelDepth == 32) fixture.pixels.push_back(0x7F);
        }
    }
    return fixture;
}

TargaFixture ColorMappedTarga(int width, int height, const std::vector<Rgb>& map,
                              const std::function<uint8_t(int, int)>& index)
{
    // An index takes one byte like a grey level, so the grey file serves as the base and just the
    // type and map fields change. The first entry stays 0: index 0 means map[0].
    TargaFixture fixture = GreyTarga(width, height, index);
    fixture.imageType = 1;
    fixture.colorMapType = 1;
    fixture.colorMapLength = static_cast<uint16_t>(map.size());
    fixture.colorMapEntrySize = 24;
    for (const Rgb& c : map) fixture.colorMap.insert(fixture.colorMap.end(), {c.blue, c.green, c.red});
    return fixture;
}

Bytes Rgb16(int red, int green, int blue, bool attribute)
{
    // Five bits a component, 0 to 31, unmasked: 32 in blue would spill into green. Red 31 alone
    // gives 0x7C00, stored as 00 7C.
    const int value = (attribute ? 0x8000 : 0) | (red << 10) | (green << 5) | blue;
    return Bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

WrittenTarga SplitWrittenTarga(const Bytes& file)
{
    WrittenTarga written;
    constexpr size_t kHeaderBytes = kTargaHeaderSize;
    written.header = Slice(file, 0, kHeaderBytes);
    // The fields below are read straight from `file`, so a file shorter than the header stops here
    // with its other parts empty.
    if (written.header.size() < kHeaderBytes) return written;
    size_t at = kHeaderBytes;
    const uint8_t idLength = file[header::idLength];
    written.imageId = Slice(file, at, idLength);
    at += idLength;
    // Without a map type the map takes no bytes, whatever its length field says. 256 entries of 24
    // bits take 768.
    const size_t mapBytes =
        file[header::colorMapType] != 0
            ? size_t{ReadU16(&file[header::colorMapLength])} *
                  static_cast<size_t>(targa::BytesForBits(file[header::colorMapEntrySize]))
            : 0;
    written.colorMap = Slice(file, at, mapBytes);
    at += mapBytes;
    const size_t width = ReadU16(&file[header::width]);
    const size_t lineBytes = width * static_cast<size_t>(targa::BytesForBits(file[header::pixelDepth]));
    const int height = ReadU16(&file[header::height]);
    // Takes whole lines and stops at the first incomplete one. With 4-byte lines, a height of 3
    // and 10 bytes left, two lines are split off and 2 bytes go to `trailing`.
    for (int line = 0; line < height && at + lineBytes <= file.size(); ++line, at += lineBytes)
        written.lines.push_back(Slice(file, at, lineBytes));
    // `at` may lie past the end when the announced ID or map is longer than the file; the minimum
    // keeps the difference from wrapping.
    written.trailing = Slice(file, at, file.size() - std::min(at, file.size()));
    return written;
}

}  // namespace miragedots::testing
