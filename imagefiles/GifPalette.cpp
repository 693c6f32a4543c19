/*
 * Picks the colour table for a GIF's frames from the output style, whether the frames are blended
 * and, for the dual-image style, the kind of background. Each case either fills the caller's
 * palette and succeeds, or returns the one shared refusal before touching it, so a refused call
 * leaves the palette as it was.
 */
#include "GifPalette.h"
#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

std::vector<Rgb> GreyRamp()
{
    std::vector<Rgb> palette(256);
    for (size_t i = 0; i < palette.size(); ++i) {
        const auto level = static_cast<uint8_t>(i);
        palette[i] = Rgb{level, level, level};
    }
    return palette;
}

// An indexed background's pixel values reach 2 to the power of its bits
// (all 256 for more than 8); values past its own palette are black, as in
// the BMP and PNG destinations.
std::vector<Rgb> BackgroundPalette(const BackgroundImageInfo& background)
{
    const int bits = background.bitsPerPixel;
    // The range test keeps the shift valid: 4 bits give 16 entries, while 8 or more, and also zero
    // or less, give 256.
    const int entries = bits >= 1 && bits < 8 ? 1 << bits : 256;
    std::vector<Rgb> palette(static_cast<size_t>(entries));
    // Bounded by both counts: colours beyond the pixel values' reach are dropped, and entries the
    // background lacks keep their initial value.
    for (int i = 0; i < entries && i < background.paletteEntries; ++i)
        palette[static_cast<size_t>(i)] = background.palette[static_cast<size_t>(i)];
    return palette;
}

Status TooManyColors()
{
    return Status::Fail(FailureKind::Refused, messages::kDestinationFileError, messages::kTooManyColorsForGif);
}

}  // namespace

Status GifPaletteOf(const DestinationFormat& format, std::vector<Rgb>& palette)
{
    const bool blended = format.blended;
    switch (format.style) {
    case OutputStyle::BlackWhiteRds:
        palette = blended ? GreyRamp() : std::vector<Rgb>{Rgb{0, 0, 0}, Rgb{255, 255, 255}};
        return Status::Ok();
    case OutputStyle::RandomColorRds:
    case OutputStyle::CustomColorRds:
        if (blended) return TooManyColors();
        palette = TablePalette(format.colorTables, format.style == OutputStyle::RandomColorRds ? 16 : 256);
        return Status::Ok();
    case OutputStyle::DualImageStereogram:
        break;
    }
    const BackgroundImageInfo* background = format.background;
    // Blending is refused here even over a grey background. The null test must come before the
    // background is read below.
    if (blended || background == nullptr) return TooManyColors();
    if (background->pixels == BackgroundPixels::TrueColor) {
        const std::vector<Rgb>* colors = format.backgroundColors;
        if (colors == nullptr || colors->size() > 256) return TooManyColors();
        palette = *colors;
        // A GIF table needs two entries, so a list of one colour, or of none, is filled up.
        if (palette.size() < 2) palette.resize(2, Rgb{});
        return Status::Ok();
    }
    palette = background->pixels == BackgroundPixels::Grey ? GreyRamp() : BackgroundPalette(*background);
    return Status::Ok();
}

}  // namespace miragedots
