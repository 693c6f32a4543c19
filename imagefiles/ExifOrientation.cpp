/*
 * Finds the orientation in an Exif payload and maps shown pixels back to stored ones. The header
 * picks the byte order, an offset leads to the first directory, and its entries are scanned until
 * the tag turns up. Damage met on the way gives 1, as stored.
 */
#include "imagefiles/ExifOrientation.h"

#include <cstring>

namespace miragedots {
namespace {

constexpr size_t kExifHeader = 6;  // "Exif" 0 0
constexpr size_t kEntryBytes = 12;  // tag (2), type (2), count (4), value (4)
constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShortType = 3;

struct TiffBytes {
    const uint8_t* tiff;
    size_t size;
    bool bigEndian;

    // Checks no bounds: the caller makes sure that two bytes lie at this offset, counted from the
    // byte order mark.
    unsigned U16(size_t at) const
    {
        return bigEndian ? unsigned(tiff[at]) << 8 | tiff[at + 1] : unsigned(tiff[at + 1]) << 8 | tiff[at];
    }
    uint32_t U32(size_t at) const
    {
        return bigEndian ? uint32_t(U16(at)) << 16 | U16(at + 2) : uint32_t(U16(at + 2)) << 16 | U16(at);
    }
};

}  // namespace

int ExifOrientationOf(const uint8_t* payload, size_t size)
{
    // Fourteen bytes cover the prefix and the TIFF header, so the reads at offsets 0 to 7 below
    // stay inside.
    if (payload == nullptr || size < kExifHeader + 8 || std::memcmp(payload, "Exif\0\0", kExifHeader) != 0) return 1;
    TiffBytes tiff{payload + kExifHeader, size - kExifHeader, false};
    if (tiff.tiff[0] == 'M' && tiff.tiff[1] == 'M') {
        tiff.bigEndian = true;
    } else if (!(tiff.tiff[0] == 'I' && tiff.tiff[1] == 'I')) {
        return 1;
    }
    if (tiff.U16(2) != 42) return 1;
    const uint32_t ifd = tiff.U32(4);
    // Testing the offset first keeps the unsigned subtraction from wrapping.
    if (ifd > tiff.size || tiff.size - ifd < 2) return 1;
    const unsigned entries = tiff.U16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        // With the directory at 8, entry 1 starts at 8 + 2 + 12 = 22 and needs 34 bytes.
        const size_t at = ifd + 2 + size_t(i) * kEntryBytes;
        if (at + kEntryBytes > tiff.size) return 1;
        if (tiff.U16(at) != kOrientationTag) continue;
        if (tiff.U16(at + 2) != kShortType || tiff.U32(at + 4) < 1) return 1;
        const unsigned value = tiff.U16(at + 8);  // a SHORT sits in the value field's first two bytes
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}

StoredPixel StoredPixelOf(int orientation, int x, int y, int storedWidth, int storedHeight)
{
    const int right = storedWidth - 1;
    const int bottom = storedHeight - 1;
    switch (orientation) {
    case 2: return {right - x, y};
    case 3: return {right - x, bottom - y};
    case 4: return {x, bottom - y};
    case 5: return {y, x};
    // For a stored 4 x 3 picture, shown (0, 0) comes from stored (0, 2), the bottom left corner.
    case 6: return {y, bottom - x};
    case 7: return {right - y, bottom - x};
    case 8: return {right - y, x};
    default: return {x, y};
    }
}

}  // namespace miragedots
