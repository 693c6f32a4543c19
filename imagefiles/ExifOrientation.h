#pragma once

#include <cstddef>
#include <cstdint>

namespace miragedots {

// The Exif Orientation tag (0x0112) of a JPEG's APP1 segment: how the
// stored pixels turn to show the picture as it was taken. 1 is as stored;
// 2 mirrored left to right; 3 turned half round; 4 mirrored top to bottom;
// 5 mirrored along the diagonal (rows become columns); 6 turned a quarter
// clockwise to show; 7 mirrored along the other diagonal; 8 turned a
// quarter anticlockwise to show.
//
// `payload` is the segment's data after its length: "Exif" 0 0, then a TIFF
// header (byte order "II" or "MM", 42, the offset of IFD0) and IFD0's
// entries. 1 for anything else: another APP1 (XMP), a damaged or missing
// tag, a value outside 1 to 8.
int ExifOrientationOf(const uint8_t* payload, size_t size);

// Whether the orientation shows stored rows as columns (5 to 8): the shown
// picture's width is the stored height.
inline bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Where shown pixel (x, y) lies in the stored picture of `storedWidth` x
// `storedHeight` pixels, for an orientation 1 to 8.
struct StoredPixel {
    int x;
    int y;
};
StoredPixel StoredPixelOf(int orientation, int x, int y, int storedWidth, int storedHeight);

}  // namespace miragedots
