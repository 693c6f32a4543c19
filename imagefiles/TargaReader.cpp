#include "TargaReader.h"

#include <algorithm>
#include <array>

#include "imagefiles/SourceLimits.h"
#include "imagefiles/TargaFormat.h"
#include "imagefiles/TargaHeader.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

Status ReadFailure(const char* text) { return SourceReadFailure(text); }
Status Unsupported(const char* text) { return Status::Fail(FailureKind::Unsupported, kSourceFileCaption, text); }

// Each byte its own offset, to learn where DecodeTargaColor takes a channel
// from.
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

}  // namespace

Status ReadTargaHeader(ByteFile& file, SourceImageInfo& info)
{
    std::array<uint8_t, kTargaHeaderSize> bytes{};
    if (!file.SeekToStart() || !ReadRecord(file, bytes.data(), bytes.size()))
        return ReadFailure(messages::kReadingTargaHeader);
    info.targaHeader = bytes;
    const TargaHeader header = ParseTargaHeader(bytes.data());

    info.width = header.width;
    info.height = header.height;
    const uint8_t imageType = header.imageType;
    const bool knownType = targa::IsUncompressedType(imageType);
    // Whatever is not one of the other kinds is read as a Targa header: a
    // file of none of the picture types (a text) fails on its made-up size
    // or type, and the line under the message says what it is.
    const bool targaType = targa::IsTargaType(imageType);
    if (header.width > kMaxSourceWidth || header.height > kMaxSourceHeight) {
        const Status tooLarge = ImageTooLarge(messages::kTargaTooLarge);
        return targaType ? tooLarge : tooLarge.Because(messages::kNotAPictureWeRead);
    }

    // Run-length encoded files (types 9 to 11) end here.
    if (!knownType) return Unsupported(messages::kTargaType).Because(messages::kNotAPictureWeRead);
    if (!targa::IsSupportedPixelDepth(imageType, header.pixelDepth))
        return Unsupported(messages::kTargaPixelDepth);

    info.firstLineOffset = uint64_t{kTargaHeaderSize} + header.idLength;
    if (header.idLength != 0) {
        std::array<uint8_t, targa::kMaxImageIdLength> imageId{};
        if (file.Read(imageId.data(), header.idLength) < 0) return ReadFailure(messages::kReadingImageId);
    }

    if (imageType != targa::kColorMappedImage) {
        if (header.colorMapType != 0) return Unsupported(messages::kTargaMapType);
        return Status::Ok();
    }
    // A colour-mapped file: colorMapType is not examined.
    if (header.colorMapLength > targa::kMaxColorMapEntries) return Unsupported(messages::kTargaMapTooLong);
    if (!targa::IsSupportedEntrySize(header.colorMapEntrySize))
        return Unsupported(messages::kTargaMapEntrySize);
    // Entries are numbered from the first stored one, whatever
    // colorMapFirstEntry says.
    if (!ReadTargaColorMap(file, header, info.colorMap.data())) return ReadFailure(messages::kReadingTargaPalette);
    info.firstLineOffset += uint64_t{header.colorMapLength} * static_cast<uint64_t>(header.ColorMapEntryBytes());
    return Status::Ok();
}

Status ReadTargaLine(ByteFile& file, const SourceImageInfo& info, const SourceReadOptions& options, uint8_t* rawLine,
                     uint8_t* depthLine, bool* whole)
{
    const TargaHeader header = ParseTargaHeader(info.targaHeader.data());
    const uint8_t imageType = header.imageType;
    const int pixelBytes = targa::BytesForBits(header.pixelDepth);
    // Only the bytes delivered are replaced: a line missing at the end of
    // the file repeats the one before.
    const size_t lineBytes = static_cast<size_t>(pixelBytes) * static_cast<size_t>(info.width);
    const long long delivered = file.Read(rawLine, lineBytes);
    if (delivered < 0) return ReadFailure(messages::kReadingSourceLine);
    if (whole != nullptr) *whole = static_cast<size_t>(delivered) == lineBytes;

    uint8_t* levels = depthLine + options.depthMargin;
    const size_t width = static_cast<size_t>(info.width);
    if (imageType == targa::kGreyImage) {
        std::copy_n(rawLine, width, levels);
    } else if (imageType == targa::kColorMappedImage) {
        for (size_t x = 0; x < width; ++x) levels[x] = ChannelOf(info.colorMap[rawLine[x]], options.depthChannel);
    } else if (pixelBytes == 2) {
        // Two-byte pixels pack their channels across the byte border, so each one is decoded in
        // full.
        for (size_t x = 0; x < width; ++x)
            levels[x] = ChannelOf(DecodeTargaColor(rawLine + 2 * x, 2), options.depthChannel);
    } else {
        // Blue, green, red (and alpha): the channel's byte of each pixel,
        // found where DecodeTargaColor finds it.
        const size_t channel = ChannelOf(DecodeTargaColor(kByteOffsets, 3), options.depthChannel);
        const size_t step = static_cast<size_t>(pixelBytes);
        // For red the channel is byte 2, so in a 32-bit file pixel 5 takes its level from byte 5 *
        // 4 + 2 = 22.
        for (size_t x = 0; x < width; ++x) levels[x] = rawLine[x * step + channel];
    }
    // With a width of 0 no level was set, so there is nothing to copy into the margin.
    if (info.width > 0) std::fill(depthLine, levels, levels[0]);
    return Status::Ok();
}

Status TargaSourceReader::ReadLine(uint8_t* depthLine)
{
    bool whole = true;
    const Status read = ReadTargaLine(file_, info_, options_, lineBytes_, depthLine, &whole);
    // Seeks let lines be read out of order, so the lowest cut line is kept: 50 and then 40 leaves
    // 40. WholeLines reports this number.
    if (read && !whole && (firstCutLine_ < 0 || nextLine_ < firstCutLine_)) firstCutLine_ = nextLine_;
    ++nextLine_;
    return read;
}

bool TargaSourceReader::SeekToLine(int line)
{
    nextLine_ = line;
    const TargaHeader header = ParseTargaHeader(info_.targaHeader.data());
    const uint64_t lineBytes = static_cast<uint64_t>(targa::BytesForBits(header.pixelDepth)) * static_cast<uint64_t>(info_.width);
    return file_.SeekTo(info_.firstLineOffset + static_cast<uint64_t>(line) * lineBytes);
}

}  // namespace miragedots
