#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "io/ByteFile.h"

namespace miragedots {

// How a JPEG's reading went, for each reader to say in its own words: the
// file could not be read; its header is damaged (or ends before the
// picture's first scan); its coded data is corrupt; its size is beyond the
// limits; it ends before its last row; the picture would need more memory
// than it may have; its data is arithmetic-coded.
enum class JpegResult { Ok, ReadFailed, DamagedHeader, DamagedData, TooLarge, CutShort, NoMemory, Arithmetic };

// What a JPEG may ask for: the largest picture as shown (turned as its
// Exif orientation says), and what it may hold. `largestBuffer` bounds what libjpeg may hold at
// once (a progressive or multi-scan picture keeps all of its coefficients,
// two bytes a sample) and what a turned picture holds of its pixels.
struct JpegLimits {
    int largestWidth = 0;
    int largestHeight = 0;
    size_t largestBuffer = size_t(256) << 20;
};

// The stored rows of a JPEG (baseline, extended, progressive) decoded by
// libjpeg from a ByteFile, one at a time from
// the top: one byte a pixel for a grey picture, red, green, blue for any
// other (CMYK turned to RGB). libjpeg's context, its error handling (a
// jump out of the library on any error) and its messages stay in the
// source file: the caller sees a JpegResult.
//
// Before decoding, the header's size is checked against the limits and
// against the file: every 8 x 8 block of every component costs at least a
// bit of Huffman-coded data, so a file shorter than that is cut short
// whatever its header claims. Arithmetic coding is refused: it can code a
// block in almost nothing, so a file of a few bytes could hold a picture
// of gigabytes, and its decoder reads past the end of the data as zeros,
// so a file cut short could not be told from a whole one (browsers do not
// show such files either). Corrupt data (a bad code, a lost marker) is
// refused rather than decoded into grey, and so is a progression of more
// than a few hundred scans, each of which would cost a pass over the
// picture.
class JpegInput {
public:
    JpegInput(ByteFile& file, const JpegLimits& limits);
    ~JpegInput();
    JpegInput(const JpegInput&) = delete;
    JpegInput& operator=(const JpegInput&) = delete;

    // Reads the header from the start of the file and starts decoding (a
    // progressive picture's scans are all read here). May be called again
    // to decode the picture once more.
    JpegResult Start();

    // The stored picture, as the header says; valid after Start, its size
    // even when the size was refused.
    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }  // 1 grey, 3 colour
    int orientation() const { return orientation_; }  // Exif, 1 to 8

    // The next stored row, width() x channels() bytes.
    JpegResult ReadRow(uint8_t* row);

private:
    struct Decoder;

    ByteFile& file_;
    JpegLimits limits_;
    std::unique_ptr<Decoder> decoder_;
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    int orientation_ = 1;
    int rowsRead_ = 0;
};

// True when the bytes begin with a JPEG's start of image and the start of a
// segment: FF D8 FF.
bool IsJpegSignature(const uint8_t* start, size_t size);

}  // namespace miragedots
