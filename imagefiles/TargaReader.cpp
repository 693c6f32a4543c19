#include "TargaReader.h"

#include <algorithm>
#include <array>

#include "imagefiles/LittleEndian.h"
#include "imagefiles/SourceLimits.h"
#include "imagefiles/TargaFormat.h"

namespace miragedots {
namespace {

Status ReadFailure(const char* text) { return SourceReadFailure(text); }
Status Unsupported(const char* text) { return Status::Fail(FailureKind::Unsupported, kSourceFileCaption, text); }

// One colour-map entry of `entryBytes` bytes: 2 hold A RRRRR GGGGG BBBBB,
// 3 or 4 hold blue, green, red (and alpha, dropped).
Rgb DecodeColor(const uint8_t* entry, int entryBytes)
{
    if (entryBytes == 2) return targa::DecodeRgb16(entry[0], entry[1]);
    return Rgb{entry[2], entry[1], entry[0]};
}

// Each byte its own offset, to learn where DecodeColor takes a channel from.
constexpr uint8_t kByteOffsets[] = {0, 1, 2};

uint8_t ChannelOf(const Rgb& color, DepthChannel channel)
{
    switch (channel) {
    case DepthChannel::Red:
        return color.red;
    case DepthChannel::Green:
        return color.green;
    case DepthChannel::Blue:
        break;
    }
    return color.blue;
}

// The colour map goes into a buffer of its own, so reading it never touches
// the job's line buffers. Entries are numbered from the first stored one,
// whatever colorMapFirstEntry says.
Status ReadColorMap(ByteFile& file, const uint8_t* header, SourceImageInfo& info)
{
    const int length = ReadU16(header + targa::header::colorMapLength);
    const int entryBytes = targa::BytesForBits(header[targa::header::colorMapEntrySize]);
    std::array<uint8_t, targa::kMaxColorMapEntries * targa::kMaxColorMapEntryBytes> map{};
    if (!ReadRecord(file, map.data(), static_cast<size_t>(length * entryBytes)))
        return ReadFailure("Unable to read source Palette data");
    for (int i = 0; i < length; ++i)
        info.colorMap[static_cast<size_t>(i)] = DecodeColor(&map[i * entryBytes], entryBytes);
    return Status::Ok();
}

}  // namespace

Status ReadTargaHeader(ByteFile& file, SourceImageInfo& info)
{
    std::array<uint8_t, kTargaHeaderSize> header{};
    if (!file.SeekToStart() || !ReadRecord(file, header.data(), header.size()))
        return ReadFailure("Unable to read source TARGAFILEHEADER");
    info.targaHeader = header;

    const uint16_t width = ReadU16(header.data() + targa::header::width);
    const uint16_t height = ReadU16(header.data() + targa::header::height);
    info.width = width;
    info.height = height;
    if (width > kMaxSourceWidth || height > kMaxSourceHeight) return ImageTooLarge("Image too large...");

    // Run-length encoded files (types 9 to 11) end here.
    const uint8_t imageType = header[targa::header::imageType];
    if (imageType != targa::kColorMappedImage && imageType != targa::kTrueColorImage && imageType != targa::kGreyImage)
        return Unsupported("Targa Source file must be Type 1, 2 or 3");
    if (!targa::IsSupportedPixelDepth(imageType, header[targa::header::pixelDepth]))
        return Unsupported("Targa Source pixel depth not supported");

    const uint8_t idLength = header[targa::header::idLength];
    if (idLength != 0) {
        std::array<uint8_t, targa::kMaxImageIdLength> imageId{};
        if (file.Read(imageId.data(), idLength) < 0) return ReadFailure("Unable to read Image ID Field");
    }

    if (imageType != targa::kColorMappedImage) {
        if (header[targa::header::colorMapType] != 0) return Unsupported("Can only handle Type 1 color mapping.");
        return Status::Ok();
    }
    // A colour-mapped file: colorMapType is not examined.
    if (ReadU16(header.data() + targa::header::colorMapLength) > targa::kMaxColorMapEntries)
        return Unsupported("Can't handle more than 256 colors.");
    if (!targa::IsSupportedEntrySize(header[targa::header::colorMapEntrySize]))
        return Unsupported("Targa Source color map entry size not supported");
    return ReadColorMap(file, header.data(), info);
}

Status ReadTargaLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawLine,
                     uint8_t* depthLine)
{
    const uint8_t* header = info.targaHeader.data();
    const uint8_t imageType = header[targa::header::imageType];
    const int pixelBytes = targa::BytesForBits(header[targa::header::pixelDepth]);
    // Only the bytes delivered are replaced: a line missing at the end of
    // the file repeats the one before.
    if (file.Read(rawLine, static_cast<size_t>(pixelBytes) * static_cast<size_t>(info.width)) < 0)
        return ReadFailure("Unable to read source image line");

    uint8_t* levels = depthLine + options.depthMargin;
    const size_t width = static_cast<size_t>(info.width);
    if (imageType == targa::kGreyImage) {
        std::copy_n(rawLine, width, levels);
    } else if (imageType == targa::kColorMappedImage) {
        for (size_t x = 0; x < width; ++x) levels[x] = ChannelOf(info.colorMap[rawLine[x]], options.depthChannel);
    } else if (pixelBytes == 2) {
        for (size_t x = 0; x < width; ++x)
            levels[x] = ChannelOf(DecodeColor(rawLine + 2 * x, 2), options.depthChannel);
    } else {
        // Blue, green, red (and alpha): the channel's byte of each pixel,
        // found where DecodeColor finds it.
        const size_t channel = ChannelOf(DecodeColor(kByteOffsets, 3), options.depthChannel);
        const size_t step = static_cast<size_t>(pixelBytes);
        for (size_t x = 0; x < width; ++x) levels[x] = rawLine[x * step + channel];
    }
    if (info.width > 0) std::fill(depthLine, levels, levels[0]);
    return Status::Ok();
}

}  // namespace miragedots
