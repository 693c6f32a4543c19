#pragma once

#include <cstdint>

#include "imagefiles/SourceImageInfo.h"
#include "io/ByteFile.h"

namespace miragedots {

// A TARGAFILEHEADER, its fields named as the format names them. The readers
// read the 18 bytes their own way and apply their own rules to the fields.
struct TargaHeader {
    uint8_t idLength = 0;
    uint8_t colorMapType = 0;
    uint8_t imageType = 0;
    uint16_t colorMapFirstEntry = 0;
    uint16_t colorMapLength = 0;
    uint8_t colorMapEntrySize = 0;
    uint16_t xOrigin = 0;
    uint16_t yOrigin = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelDepth = 0;
    uint8_t imageDescriptor = 0;

    bool TopDown() const;
    bool RightToLeft() const;
    // Bytes a colour-map entry occupies.
    int ColorMapEntryBytes() const;
};

TargaHeader ParseTargaHeader(const uint8_t* bytes);

// One colour-map entry or true-colour pixel of `bytes` bytes: 2 hold
// A RRRRR GGGGG BBBBB (components 0..31, the attribute bit dropped), 3 or 4
// hold blue, green, red (and alpha, dropped).
Rgb DecodeTargaColor(const uint8_t* entry, int bytes);

// Reads the header's colorMapLength entries from where the file stands, with
// one read, and decodes them into `colors`. The entry sizes the readers know
// (15, 16, 24 or 32 bits) and no more than 256 entries. False when the read
// failed.
bool ReadTargaColorMap(ByteFile& file, const TargaHeader& header, Rgb* colors);

}  // namespace miragedots
