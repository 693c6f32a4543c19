/*
 * Checks palettes and screen sizes against GIF's limits and builds giflib's colour table from a
 * palette padded to a power of two.
 */
#include "GifColorMap.h"

namespace miragedots {

int GifTableSize(size_t entries)
{
    // Doubling from 2 rounds up: 5 entries give 8, 16 give 16, and none still gives 2.
    int size = 2;
    while (static_cast<size_t>(size) < entries) size *= 2;
    return size;
}

bool GifPaletteFits(const std::vector<Rgb>& palette) { return palette.size() >= 2 && palette.size() <= 256; }

bool GifScreenFits(int width, int height, const std::vector<Rgb>& palette)
{
    constexpr int kMaxSide = 65535;
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && GifPaletteFits(palette);
}

ColorMapObject* MakeGifColorMap(const std::vector<Rgb>& palette)
{
    std::vector<GifColorType> colors(static_cast<size_t>(GifTableSize(palette.size())), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i) colors[i] = GifColorType{palette[i].red, palette[i].green, palette[i].blue};
    // giflib copies the colours, and returns null for a count that is not a power of two.
    return GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
}

}  // namespace miragedots
