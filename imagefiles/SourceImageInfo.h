#pragma once

#include <array>
#include <cstdint>

#include "engine/GenerationSettings.h"
#include "imagefiles/ReadAhead.h"

namespace miragedots {

// BMP and Targa by their first bytes as ever; the others by their
// signatures, recognised first.
enum class SourceKind { Bmp = 0, Targa = 1, Png = 2, Pnm = 3, Pfm = 4, Jpeg = 5, Webp = 6 };

// The largest picture a source may have: a line of 8191 pixels fills the
// line buffers' three bytes a pixel, and 32767 is the largest signed 16-bit
// line count.
inline constexpr int kMaxSourceWidth = 8191;
inline constexpr int kMaxSourceHeight = 32767;

// The bytes of a TARGAFILEHEADER.
inline constexpr int kTargaHeaderSize = 18;

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The open source, as its header describes it.
struct SourceImageInfo {
    SourceKind kind = SourceKind::Bmp;
    int width = 0;
    int height = 0;
    int halfWidth = 0;
    // BMP: the depth level of each palette index.
    std::array<uint8_t, 16> depthTable{};
    // Targa: the header as read, and the colour map of a colour-mapped file.
    std::array<uint8_t, kTargaHeaderSize> targaHeader{};
    std::array<Rgb, 256> colorMap{};
    // BMP and Targa: where the first stored line starts, as the header lays
    // the file out; the stored lines that follow all have one size.
    uint64_t firstLineOffset = 0;
};

// What the readers need to know of the settings.
struct SourceReadOptions {
    SourceReadOptions() = default;
    SourceReadOptions(DepthMapping mapping, DepthChannel channel, int margin)
        : depthMapping(mapping), depthChannel(channel), depthMargin(margin)
    {
    }

    DepthMapping depthMapping = DepthMapping::MaximizeLevels;
    DepthChannel depthChannel = DepthChannel::Red;
    int depthMargin = 0;  // entries before pixel 0 in a depth line
    // PNG, PGM/PPM and PFM sources: the values that span the depth, which
    // end is near, and whether rows must come from the top (for a PNG
    // destination) whatever order the file keeps.
    DepthRange depthRange;
    bool depthRangeGiven = false;
    bool nearIsDark = false;
    bool topRowFirst = false;
    // Whether a PNG source's rows are decoded ahead on a thread of their own.
    ReadAhead readAhead = ReadAhead::WhereItPays;
    // Only the header, for the size: no pixel is decoded (a WebP, a turned
    // JPEG or an interlaced PNG would be, whole, when opened), and no line
    // may be read after.
    bool sizeOnly = false;
};

// Room for the raw bytes of the longest source line (a 32-bit Targa line of
// 8191 pixels).
inline constexpr int kSourceLineBytes = 4 * kMaxSourceWidth;

}  // namespace miragedots
