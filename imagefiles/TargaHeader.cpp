/*
 * Turns the packed bytes of a Targa header into a struct and decodes the file's colour map into
 * Rgb values. The parsed header supplies the entry count and entry size that ReadTargaColorMap
 * works from; no field is checked against the supported formats here.
 */
#include "TargaHeader.h"

#include <array>

#include "imagefiles/LittleEndian.h"
#include "imagefiles/TargaFormat.h"

namespace miragedots {

bool TargaHeader::TopDown() const { return (imageDescriptor & targa::kTopDown) != 0; }
bool TargaHeader::RightToLeft() const { return (imageDescriptor & targa::kRightToLeft) != 0; }
int TargaHeader::ColorMapEntryBytes() const { return targa::BytesForBits(colorMapEntrySize); }

// `bytes` must hold all 18 header bytes.
TargaHeader ParseTargaHeader(const uint8_t* bytes)
{
    namespace field = targa::header;
    TargaHeader h;
    h.idLength = bytes[field::idLength];
    h.colorMapType = bytes[field::colorMapType];
    h.imageType = bytes[field::imageType];
    h.colorMapFirstEntry = ReadU16(bytes + field::colorMapFirstEntry);
    h.colorMapLength = ReadU16(bytes + field::colorMapLength);
    h.colorMapEntrySize = bytes[field::colorMapEntrySize];
    h.xOrigin = ReadU16(bytes + field::xOrigin);
    h.yOrigin = ReadU16(bytes + field::yOrigin);
    h.width = ReadU16(bytes + field::width);
    h.height = ReadU16(bytes + field::height);
    h.pixelDepth = bytes[field::pixelDepth];
    h.imageDescriptor = bytes[field::imageDescriptor];
    return h;
}

Rgb DecodeTargaColor(const uint8_t* entry, int bytes)
{
    // Bytes 0x1F, 0x7C give red 31, green 0, blue 31; these components end at 31, while the longer
    // entries keep full bytes.
    if (bytes == 2) return targa::DecodeRgb16(entry[0], entry[1]);
    return Rgb{entry[2], entry[1], entry[0]};
}

bool ReadTargaColorMap(ByteFile& file, const TargaHeader& header, Rgb* colors)
{
    // The map goes into a buffer of its own, so reading it never touches the
    // caller's line buffers.
    const int entryBytes = header.ColorMapEntryBytes();
    // Room for 256 entries of 4 bytes, 1024 in all, so the caller must have bounded the length and
    // entry size.
    std::array<uint8_t, targa::kMaxColorMapEntries * targa::kMaxColorMapEntryBytes> map{};
    if (!ReadRecord(file, map.data(), static_cast<size_t>(header.colorMapLength) * static_cast<size_t>(entryBytes)))
        return false;
    // Decoding starts only after the whole read succeeded, so a failure leaves `colors` unchanged.
    // With 24-bit entries, entry 10 starts at byte 30.
    for (int i = 0; i < header.colorMapLength; ++i)
        colors[i] = DecodeTargaColor(&map[static_cast<size_t>(i * entryBytes)], entryBytes);
    return true;
}

}  // namespace miragedots
