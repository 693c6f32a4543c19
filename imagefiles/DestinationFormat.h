#pragma once

#include <cstdint>
#include <vector>

#include "engine/ColorTables.h"
#include "engine/GenerationSettings.h"
#include "imagefiles/BackgroundImage.h"
#include "imagefiles/SourceImageInfo.h"
#include "imagefiles/TargaFormat.h"

namespace miragedots {

// Everything a destination writer needs to lay out its file.
struct DestinationFormat {
    OutputStyle style = OutputStyle::BlackWhiteRds;
    int width = 0;
    int height = 0;
    const ColorTables* colorTables = nullptr;     // colour styles: the palette
    const SourceImageInfo* source = nullptr;       // Targa: origin and descriptor
    const BackgroundImageInfo* background = nullptr;  // dual-image style: pixels and palette
    // The colours a true-colour background shows, sorted (BackgroundColors),
    // where the writer asked for them and there are at most 256; null
    // otherwise.
    const std::vector<Rgb>* backgroundColors = nullptr;
    // BMP rows are stored top row first (a negative height): a dual-image
    // stereogram of a top-down Targa depth map keeps its orientation.
    bool topDown = false;
    // The run gives the lines top row first whatever the source's order
    // (a PNG destination of a source stored from the bottom).
    bool linesFromTop = false;
    // An oversampled stereogram's lines are blended: one grey byte a pixel
    // in the black-and-white style, blue, green, red a pixel in the others.
    // The file takes 8-bit grey or 24-bit colour whatever the style.
    bool blended = false;
};

// Whether the lines come bottom row first: they come in the source's order
// unless the run makes them from the top, and a BMP source, or a Targa one
// stored bottom row first, gives its bottom line first; PNG, PGM/PPM and
// sources read from the top do not.
inline bool LinesFromBottom(const DestinationFormat& format)
{
    return !format.linesFromTop && (format.source == nullptr || !targa::IsTopDown(*format.source));
}

// Whether a blended stereogram is grey (black and white) rather than colour.
inline bool BlendedGrey(const DestinationFormat& format)
{
    return format.blended && format.style == OutputStyle::BlackWhiteRds;
}
inline bool BlendedColor(const DestinationFormat& format)
{
    return format.blended && format.style != OutputStyle::BlackWhiteRds;
}

// Room for the bytes of the longest destination line (three bytes a pixel
// of the widest source, rounded up to whole 4-byte groups).
inline constexpr int kDestinationLineBytes = 3 * (kMaxSourceWidth + 1);

// The first `entries` colours of the colour tables, as an indexed
// destination's palette (none when there are no tables: all black).
inline std::vector<Rgb> TablePalette(const ColorTables* tables, int entries)
{
    std::vector<Rgb> palette(static_cast<size_t>(entries));
    if (tables == nullptr) return palette;
    for (size_t i = 0; i < palette.size(); ++i) {
        palette[i] = Rgb{static_cast<uint8_t>(tables->red[i]), static_cast<uint8_t>(tables->green[i]),
                         static_cast<uint8_t>(tables->blue[i])};
    }
    return palette;
}

}  // namespace miragedots
