#include "BmpReader.h"

#include <algorithm>
#include <array>

#include "imagefiles/BmpFormat.h"
#include "imagefiles/BmpHeader.h"
#include "imagefiles/SourceLimits.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

Status ReadFailure(const char* text) { return SourceReadFailure(text); }

}  // namespace

void BuildDepthTable(const uint8_t* palette, DepthMapping mapping, uint8_t* depthTable)
{
    const int s = mapping == DepthMapping::MaximizeLevels ? 1 : 16;
    int firstGrey = -1;
    int firstGreyValue = 0;
    for (int i = 0; i < bmp::kSourcePaletteEntries; ++i) {
        const int b = palette[i * bmp::kRgbQuadSize + 0];
        const int g = palette[i * bmp::kRgbQuadSize + 1];
        const int r = palette[i * bmp::kRgbQuadSize + 2];
        int level = 0;
        if (b == 0 && g == 0 && r == 0) {
            level = 0;
        } else if (b == 0 && g == 0) {
            level = r == 255 ? 9 : 1;
        } else if (b == 0 && r == 0) {
            level = g == 255 ? 10 : 2;
        } else if (b == 0) {
            level = r == 255 ? 11 : 3;
        } else if (g == 0 && r == 0) {
            level = b == 255 ? 12 : 4;
        } else if (g == 0) {
            level = b == 255 ? 13 : 5;
        } else if (r == 0) {
            level = b == 255 ? 14 : 6;
        } else if (b == 255 && g == 255 && r == 255) {
            level = 15;
        } else if (b == g && g == r) {
            // Of two greys the darker is level 7 and the lighter 8; every later
            // grey decides the first one's level anew against it.
            if (firstGrey < 0) {
                firstGrey = i;
                firstGreyValue = b;
                level = 0;
            } else {
                const bool lighter = b > firstGreyValue;
                level = lighter ? 8 : 7;
                depthTable[firstGrey] = static_cast<uint8_t>((lighter ? 7 : 8) * s);
            }
        }
        depthTable[i] = static_cast<uint8_t>(level * s);
    }
}

Status ReadBmpHeader(ByteFile& file, const SourceReadOptions& options, SourceImageInfo& info)
{
    std::array<uint8_t, bmp::kFileHeaderSize> fileHeader{};
    std::array<uint8_t, bmp::kInfoHeaderSize> infoHeader{};
    if (!file.SeekToStart() || !ReadRecord(file, fileHeader.data(), fileHeader.size()))
        return ReadFailure(messages::kReadingBmpFileHeader);
    if (!ReadRecord(file, infoHeader.data(), infoHeader.size()))
        return ReadFailure(messages::kReadingBmpInfoHeader);

    const BmpHeader header = ParseBmpHeader(fileHeader.data(), infoHeader.data());

    // Newer headers (V4: 108 bytes, V5: 124) extend the 40-byte one; the old
    // 12-byte core header has other fields at these offsets.
    const uint32_t infoSize = header.biSize;
    if (infoSize < bmp::kInfoHeaderSize)
        return Status::Fail(FailureKind::Unsupported, kSourceFileCaption, messages::kUnsupportedBmpHeader);

    // Only the low 16 bits count; a top-down file's negative height reads as
    // a number above the limit.
    const uint16_t width = static_cast<uint16_t>(header.biWidth);
    const uint16_t height = static_cast<uint16_t>(header.biHeight);
    info.width = width;
    info.height = height;
    if (width > kMaxSourceWidth || height > kMaxSourceHeight) return ImageTooLarge(messages::kBmpTooLarge);

    if (header.biBitCount != 4)
        return Status::Fail(FailureKind::Unsupported, kSourceFileCaption, messages::kSourceMustBe16Color);
    if (header.biCompression != 0)
        return Status::Fail(FailureKind::Unsupported, kSourceFileCaption, messages::kSourceMustBeUncompressed);

    // The palette follows the whole info header; it may be shorter than 16
    // entries (the missing ones are black), and the rows may start further on.
    if (infoSize > bmp::kInfoHeaderSize && !file.SeekTo(uint64_t{bmp::kFileHeaderSize} + infoSize))
        return ReadFailure(messages::kReadingBmpPalette);
    const uint32_t colorsUsed = header.biClrUsed;
    const uint32_t entries = colorsUsed >= 1 && colorsUsed <= bmp::kSourcePaletteEntries
                                 ? colorsUsed
                                 : static_cast<uint32_t>(bmp::kSourcePaletteEntries);
    std::array<uint8_t, bmp::kSourcePaletteEntries * bmp::kRgbQuadSize> palette{};
    if (!ReadRecord(file, palette.data(), entries * bmp::kRgbQuadSize))
        return ReadFailure(messages::kReadingBmpPalette);

    const uint64_t paletteEnd = uint64_t{bmp::kFileHeaderSize} + infoSize + entries * bmp::kRgbQuadSize;
    if (header.bfOffBits > paletteEnd && !file.SeekTo(header.bfOffBits))
        return ReadFailure(messages::kReadingBmpPalette);
    info.firstLineOffset = std::max<uint64_t>(header.bfOffBits, paletteEnd);

    info.depthTable.fill(0);
    BuildDepthTable(palette.data(), options.depthMapping, info.depthTable.data());
    return Status::Ok();
}

Status ReadBmpLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawRow,
                   uint8_t* depthLine)
{
    const int rowBytes = bmp::SourceRowBytes(info.width);
    if (file.Read(rawRow, static_cast<size_t>(rowBytes)) < 0) return ReadFailure(messages::kReadingSourceLine);

    const uint8_t* levels = info.depthTable.data();
    const uint8_t firstLevel = levels[rawRow[0] >> 4];
    for (int i = 0; i < options.depthMargin; ++i) depthLine[i] = firstLevel;

    // Two pixels a byte, the left one in the high nibble; the last byte
    // group's filler nibbles are decoded too.
    uint8_t* pixels = depthLine + options.depthMargin;
    for (int i = 0; i < rowBytes; ++i) {
        pixels[2 * i] = levels[rawRow[i] >> 4];
        pixels[2 * i + 1] = levels[rawRow[i] & 15];
    }
    return Status::Ok();
}

bool BmpSourceReader::SeekToLine(int line)
{
    const uint64_t rowBytes = static_cast<uint64_t>(bmp::SourceRowBytes(info_.width));
    return file_.SeekTo(info_.firstLineOffset + static_cast<uint64_t>(line) * rowBytes);
}

}  // namespace miragedots
