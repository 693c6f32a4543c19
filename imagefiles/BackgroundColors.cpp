/*
 * Gathers the distinct colours of a picture into a sorted palette and finds colours in it again.
 * Both steps order colours by the same packed 24-bit key, and the binary search relies on that
 * order.
 */
#include "BackgroundColors.h"

#include <algorithm>
#include <unordered_set>

namespace miragedots {
namespace {

uint32_t Packed(Rgb color)
{
    // Red is the most significant byte: red 1, green 2, blue 3 give 0x010203, so comparing keys
    // compares red first, then green, then blue.
    return uint32_t{color.red} << 16 | uint32_t{color.green} << 8 | uint32_t{color.blue};
}

Rgb Unpacked(uint32_t packed)
{
    return Rgb{static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed)};
}

}  // namespace

Status CountBackgroundColors(BackgroundImage& background, uint8_t* raw, uint8_t* decoded, size_t limit,
                             std::vector<Rgb>& colors, bool& fits)
{
    colors.clear();
    fits = true;
    const BackgroundImageInfo& info = background.info();
    std::unordered_set<uint32_t> seen;
    for (int row = 0; row < info.height; ++row) {
        const Status read = background.ReadRow(row, raw, decoded);
        if (!read) return read;
        // Decoded true colour is blue, green, red a pixel.
        for (int x = 0; x < info.width; ++x) {
            const uint8_t* pixel = decoded + 3 * static_cast<size_t>(x);
            seen.insert(Packed(Rgb{pixel[2], pixel[1], pixel[0]}));
        }
        // Tested once a row, so the set may pass the limit by up to a row's pixels before the
        // count stops; colors is still empty on this exit.
        if (seen.size() > limit) {
            fits = false;
            return Status::Ok();
        }
    }
    std::vector<uint32_t> sorted(seen.begin(), seen.end());
    std::sort(sorted.begin(), sorted.end());
    for (const uint32_t packed : sorted) colors.push_back(Unpacked(packed));
    return Status::Ok();
}

uint8_t IndexOfColor(const std::vector<Rgb>& colors, Rgb color)
{
    const auto found = std::lower_bound(colors.begin(), colors.end(), color,
                                        [](Rgb a, Rgb b) { return Packed(a) < Packed(b); });
    if (found == colors.end() || *found != color) return 0;
    // The index survives the cast only while colors has at most 256 entries.
    return static_cast<uint8_t>(found - colors.begin());
}

}  // namespace miragedots
