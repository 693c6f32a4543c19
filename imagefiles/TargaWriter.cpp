#include "TargaWriter.h"

#include <array>
#include <cstring>
#include <optional>

#include "engine/ColorTables.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/TargaFormat.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kDestinationFileError;
constexpr const char* kHeaderFailure = messages::kWritingTargaHeader;

// How a destination's pixels are stored.
enum class TargaPixelFormat {
    TargaColorMapped = 1,  // one byte a pixel, 24-bit colour map
    TargaTrueColor = 2,    // three bytes a pixel, blue, green, red
    TargaGrey = 3,         // one grey byte a pixel, no colour map
};

struct TargaLayout {
    TargaPixelFormat pixelFormat;
    uint8_t colorMapType;
    uint8_t imageType;
    uint16_t colorMapLength;
    uint8_t colorMapEntrySize;
    uint8_t pixelDepth;

    int BytesPerPixel() const { return pixelFormat == TargaPixelFormat::TargaTrueColor ? 3 : 1; }
};

constexpr int kMapEntryBytes = 3;  // blue, green, red

// The layout of each style. None for the dual-image style until its
// background is read: its layout and colour map are the background's.
std::optional<TargaLayout> LayoutOf(const DestinationFormat& format)
{
    const auto colorMapped = [](uint16_t entries) {
        return TargaLayout{TargaPixelFormat::TargaColorMapped, 1, targa::kColorMappedImage, entries, 24, 8};
    };
    // Blended lines: one grey byte a pixel, or blue, green, red.
    if (BlendedGrey(format)) return TargaLayout{TargaPixelFormat::TargaGrey, 0, targa::kGreyImage, 0, 0, 8};
    if (BlendedColor(format))
        return TargaLayout{TargaPixelFormat::TargaTrueColor, 0, targa::kTrueColorImage, 0, 0, 24};
    switch (format.style) {
    case OutputStyle::BlackWhiteRds:
        return colorMapped(2);
    case OutputStyle::RandomColorRds:
        return colorMapped(16);
    case OutputStyle::CustomColorRds:
        return colorMapped(256);
    case OutputStyle::DualImageStereogram:
        if (format.background == nullptr) break;
        // The background's kind of pixels: a colour map of 24-bit entries
        // for an indexed background, three bytes a pixel for true colour,
        // one grey byte for grey.
        switch (format.background->pixels) {
        case BackgroundPixels::Indexed:
            return colorMapped(static_cast<uint16_t>(format.background->paletteEntries));
        case BackgroundPixels::TrueColor:
            return TargaLayout{TargaPixelFormat::TargaTrueColor, 0, targa::kTrueColorImage, 0, 0, 24};
        case BackgroundPixels::Grey:
            return TargaLayout{TargaPixelFormat::TargaGrey, 0, targa::kGreyImage, 0, 0, 8};
        }
        break;
    }
    return std::nullopt;
}

// The fixed map of the random-colour style, blue, green, red per entry.
void FillRandomColorMap(uint8_t* map)
{
    for (int i = 0; i < kRandomColorMapEntries; ++i) {
        const FixedMapColor color = RandomColorMapEntry(i);
        map[i * kMapEntryBytes + 0] = color.blue;
        map[i * kMapEntryBytes + 1] = color.green;
        map[i * kMapEntryBytes + 2] = color.red;
    }
}

// The colour map of a colour-mapped layout, blue, green, red per entry.
void FillColorMap(const DestinationFormat& format, uint8_t* map)
{
    switch (format.style) {
    case OutputStyle::BlackWhiteRds:
        // Entry 0 black, entry 1 white.
        map[3] = map[4] = map[5] = 255;
        return;
    case OutputStyle::RandomColorRds:
        FillRandomColorMap(map);
        return;
    case OutputStyle::CustomColorRds:
        if (format.colorTables == nullptr) return;
        for (size_t i = 0; i < 256; ++i) {
            map[i * kMapEntryBytes + 0] = static_cast<uint8_t>(format.colorTables->blue[i]);
            map[i * kMapEntryBytes + 1] = static_cast<uint8_t>(format.colorTables->green[i]);
            map[i * kMapEntryBytes + 2] = static_cast<uint8_t>(format.colorTables->red[i]);
        }
        return;
    case OutputStyle::DualImageStereogram:
        if (format.background == nullptr) return;
        for (int i = 0; i < format.background->paletteEntries; ++i) {
            const Rgb& color = format.background->palette[static_cast<size_t>(i)];
            map[i * kMapEntryBytes + 0] = color.blue;
            map[i * kMapEntryBytes + 1] = color.green;
            map[i * kMapEntryBytes + 2] = color.red;
        }
        return;
    }
}

std::array<uint8_t, kTargaHeaderSize> HeaderOf(const DestinationFormat& format, const TargaLayout& layout)
{
    std::array<uint8_t, kTargaHeaderSize> header{};
    uint8_t* h = header.data();
    h[targa::header::idLength] = targa::kImageIdLength;
    h[targa::header::colorMapType] = layout.colorMapType;
    h[targa::header::imageType] = layout.imageType;
    WriteU16(h + targa::header::colorMapFirstEntry, 0);
    WriteU16(h + targa::header::colorMapLength, layout.colorMapLength);
    h[targa::header::colorMapEntrySize] = layout.colorMapEntrySize;
    // The source's origin and descriptor travel unchanged, so the stereogram
    // keeps its depth map's orientation; a BMP source has neither. PNG,
    // PGM/PPM and PFM sources carry a header made for them, whose
    // descriptor says which way their rows come.
    if (format.source != nullptr && format.source->kind != SourceKind::Bmp) {
        const uint8_t* source = format.source->targaHeader.data();
        std::memcpy(h + targa::header::xOrigin, source + targa::header::xOrigin, 4);
        h[targa::header::imageDescriptor] = source[targa::header::imageDescriptor];
    }
    WriteU16(h + targa::header::width, static_cast<uint32_t>(format.width));
    WriteU16(h + targa::header::height, static_cast<uint32_t>(format.height));
    h[targa::header::pixelDepth] = layout.pixelDepth;
    return header;
}

}  // namespace

Status WriteTargaHeader(ByteFile& file, const DestinationFormat& format)
{
    const std::optional<TargaLayout> layout = LayoutOf(format);
    if (!layout) return Status::Fail(FailureKind::Unsupported, kCaption, kHeaderFailure);

    const std::array<uint8_t, kTargaHeaderSize> header = HeaderOf(format, *layout);
    if (!file.SeekToStart() || !file.Write(header.data(), header.size()))
        return Status::Fail(FailureKind::IoFailed, kCaption, kHeaderFailure);
    if (!file.Write(reinterpret_cast<const uint8_t*>(targa::kImageId), targa::kImageIdLength))
        return Status::Fail(FailureKind::IoFailed, kCaption, kHeaderFailure);
    if (layout->pixelFormat != TargaPixelFormat::TargaColorMapped) return Status::Ok();

    std::array<uint8_t, 256 * kMapEntryBytes> map{};
    FillColorMap(format, map.data());
    if (!file.Write(map.data(), static_cast<size_t>(layout->colorMapLength) * kMapEntryBytes))
        return Status::Fail(FailureKind::IoFailed, kCaption, kHeaderFailure);
    return Status::Ok();
}

Status WriteTargaLine(ByteFile& file, const DestinationFormat& format, const uint8_t* values)
{
    const std::optional<TargaLayout> layout = LayoutOf(format);
    constexpr const char* kLineFailure = messages::kWritingDestinationImageLine;
    if (!layout) return Status::Fail(FailureKind::Unsupported, kCaption, kLineFailure);

    // Lines have no filler, and the values are the line's bytes already: one
    // a pixel, or for true colour three, in the file's blue, green, red order.
    const size_t size = static_cast<size_t>(layout->BytesPerPixel()) * static_cast<size_t>(format.width);
    if (!file.Write(values, size)) return Status::Fail(FailureKind::IoFailed, kCaption, kLineFailure);
    return Status::Ok();
}

}  // namespace miragedots
