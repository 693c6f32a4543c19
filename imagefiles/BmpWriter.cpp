/*
 * Writes a BMP stereogram: the two headers and the palette, then the pixel rows, one a call. A
 * layout worked out from the destination format alone fixes the bits a pixel, the palette length
 * and the row size. The header and each line work it out anew, so both must be given the same
 * format. Rows are appended at the file's current position, so the header has to be written first.
 */
#include "BmpWriter.h"

#include <array>
#include <cstring>
#include <vector>

#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kDestinationFileError;

struct BmpLayout {
    int bitCount;
    int paletteEntries;
    int rowBytes;
    // Where the pixel rows start: 54 bytes of headers plus 4 a palette entry, so 62 for black and
    // white and 1078 with 256 entries.
    uint32_t offBits() const { return bmp::kHeadersSize + paletteEntries * bmp::kRgbQuadSize; }
};

// Blending is tested before the style because blended lines already hold grey or colour bytes; a
// blended dual-image stereogram is 24-bit even over an indexed background.
BmpLayout LayoutOf(const DestinationFormat& format)
{
    // Blended lines: grey levels through a 256-grey palette, or true colour.
    if (BlendedGrey(format)) return {8, 256, bmp::EightBitRowBytes(format.width)};
    if (BlendedColor(format)) return {24, 0, bmp::TrueColorRowBytes(format.width)};
    if (format.style == OutputStyle::BlackWhiteRds) return {1, 2, bmp::OneBitRowBytes(format.width)};
    // A true-colour background gives a true-colour stereogram; any other
    // is stored with one byte a pixel, as its palette index or grey level.
    if (format.style == OutputStyle::DualImageStereogram && format.background != nullptr &&
        format.background->pixels == BackgroundPixels::TrueColor) {
        return {24, 0, bmp::TrueColorRowBytes(format.width)};
    }
    return {8, 256, bmp::EightBitRowBytes(format.width)};
}

Status WriteFailure(const char* text) { return Status::Fail(FailureKind::IoFailed, kCaption, text); }

// Entries are stored blue, green, red, reserved. The vector starts zeroed, so the reserved bytes
// stay 0 and entries not filled in below are black.
std::vector<uint8_t> PaletteOf(const DestinationFormat& format, const BmpLayout& layout)
{
    std::vector<uint8_t> palette(static_cast<size_t>(layout.paletteEntries * bmp::kRgbQuadSize), 0);
    if (layout.paletteEntries == 0) return palette;  // true colour
    if (BlendedGrey(format)) {
        // Entry i is the grey of level i.
        for (size_t i = 0; i < 256; ++i) palette[i * 4 + 0] = palette[i * 4 + 1] = palette[i * 4 + 2] = uint8_t(i);
        return palette;
    }
    if (format.style == OutputStyle::BlackWhiteRds) {
        // Entry 0 black, entry 1 white.
        palette[4] = palette[5] = palette[6] = 255;
        return palette;
    }
    if (format.style == OutputStyle::DualImageStereogram) {
        // The background's palette (a grey ramp for a grey background),
        // padded with black.
        if (format.background == nullptr) return palette;
        // The layout's 256 is a limit too, so that a longer background palette cannot write past
        // the vector; with 16 colours, entries 16 to 255 stay black.
        for (int i = 0; i < format.background->paletteEntries && i < layout.paletteEntries; ++i) {
            const Rgb& color = format.background->palette[static_cast<size_t>(i)];
            palette[static_cast<size_t>(i) * 4 + 0] = color.blue;
            palette[static_cast<size_t>(i) * 4 + 1] = color.green;
            palette[static_cast<size_t>(i) * 4 + 2] = color.red;
        }
        return palette;
    }
    // Without tables the palette is black but keeps its full length, which offBits() has counted.
    if (format.colorTables == nullptr) return palette;
    const ColorTables& tables = *format.colorTables;
    for (size_t i = 0; i < 256; ++i) {
        palette[i * 4 + 0] = static_cast<uint8_t>(tables.blue[i]);
        palette[i * 4 + 1] = static_cast<uint8_t>(tables.green[i]);
        palette[i * 4 + 2] = static_cast<uint8_t>(tables.red[i]);
    }
    return palette;
}

}  // namespace

Status WriteBmpHeader(ByteFile& file, const DestinationFormat& format)
{
    const BmpLayout layout = LayoutOf(format);
    std::array<uint8_t, bmp::kFileHeaderSize> fileHeader{};
    WriteU16(fileHeader.data() + bmp::file_header::bfType, bmp::kBmSignature);
    // The size is known before any row is written: 640 x 480 in black and white gives 62 + 80 x
    // 480 = 38462 bytes.
    WriteU32(fileHeader.data() + bmp::file_header::bfSize,
             layout.offBits() + static_cast<uint32_t>(layout.rowBytes) * static_cast<uint32_t>(format.height));
    WriteU32(fileHeader.data() + bmp::file_header::bfOffBits, layout.offBits());

    // Fields not set below stay zero: compression 0 means plain rows, and 0 colours used means the
    // full palette for the bit count.
    std::array<uint8_t, bmp::kInfoHeaderSize> infoHeader{};
    WriteU32(infoHeader.data() + bmp::info_header::biSize, bmp::kInfoHeaderSize);
    WriteU32(infoHeader.data() + bmp::info_header::biWidth, static_cast<uint32_t>(format.width));
    // The cast below keeps the two's complement bits, so a top-down height of 480 is stored as
    // FFFFFE20 hex.
    const int32_t storedHeight = format.topDown ? -format.height : format.height;
    WriteU32(infoHeader.data() + bmp::info_header::biHeight, static_cast<uint32_t>(storedHeight));
    WriteU16(infoHeader.data() + bmp::info_header::biPlanes, 1);
    WriteU16(infoHeader.data() + bmp::info_header::biBitCount, static_cast<uint32_t>(layout.bitCount));

    if (!file.SeekToStart() || !file.Write(fileHeader.data(), fileHeader.size()))
        return WriteFailure(messages::kWritingBmpFileHeader);
    if (!file.Write(infoHeader.data(), infoHeader.size()))
        return WriteFailure(messages::kWritingBmpInfoHeader);
    const std::vector<uint8_t> palette = PaletteOf(format, layout);
    if (!file.Write(palette.data(), palette.size())) return WriteFailure(messages::kWritingBmpPalette);
    return Status::Ok();
}

Status WriteBmpLine(ByteFile& file, const DestinationFormat& format, const uint8_t* values, uint8_t* rowBytes)
{
    const BmpLayout layout = LayoutOf(format);
    if (layout.bitCount == 1) {
        // Eight pixels a byte, the leftmost in bit 7; a pixel is its value's
        // lowest bit.
        for (int i = 0; i < layout.rowBytes; ++i) {
            // Values 1, 0, 1, 1, 0, 0, 0, 1 pack to B1 hex. A row of width 10 takes 4 bytes, so
            // `values` is read up to entry 31.
            const uint8_t* p = values + 8 * i;
            rowBytes[i] = static_cast<uint8_t>(((p[0] & 1) << 7) | ((p[1] & 1) << 6) | ((p[2] & 1) << 5) |
                                               ((p[3] & 1) << 4) | ((p[4] & 1) << 3) | ((p[5] & 1) << 2) |
                                               ((p[6] & 1) << 1) | (p[7] & 1));
        }
    } else {
        // One byte a pixel, or three: the values are the row's bytes, and the
        // entries after the last pixel (zero) its filler.
        std::memcpy(rowBytes, values, static_cast<size_t>(layout.rowBytes));
    }
    if (!file.Write(rowBytes, static_cast<size_t>(layout.rowBytes)))
        return WriteFailure(messages::kWritingDestinationImageLine);
    return Status::Ok();
}

}  // namespace miragedots
