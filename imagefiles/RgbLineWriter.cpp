#include "RgbLineWriter.h"

#include "imagefiles/PngDestination.h"

namespace miragedots {

// The PNG stereogram's layout names the colours of every style as the BMP
// and Targa files show them: the two of black and white, the colour
// tables' 16 or 256, the background's palette, grey levels or true colour.
Status RgbLineWriter::WriteHeader(const DestinationFormat& format)
{
    format_ = format;
    layout_ = PngDestination::LayoutOf(format);
    return Status::Ok();
}

Status RgbLineWriter::WriteLine(const uint8_t* values)
{
    if (target_ == nullptr) return Status::Ok();
    uint8_t* out = target_;
    const size_t width = static_cast<size_t>(columns_ > 0 && columns_ < format_.width ? columns_ : format_.width);
    if (layout_.grey) {
        for (size_t x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = values[x];
        return Status::Ok();
    }
    const BackgroundImageInfo* background = format_.background;
    if (layout_.trueColor &&
        (format_.blended || (background != nullptr && background->pixels == BackgroundPixels::TrueColor))) {
        // Blue, green, red a pixel.
        for (size_t x = 0; x < width; ++x) {
            out[3 * x] = values[3 * x + 2];
            out[3 * x + 1] = values[3 * x + 1];
            out[3 * x + 2] = values[3 * x];
        }
        return Status::Ok();
    }
    // Palette indices (a grey background's levels index its grey ramp);
    // an index past the palette is black, as in a BMP.
    const Rgb* palette = layout_.trueColor ? (background != nullptr ? background->palette.data() : nullptr)
                                           : layout_.palette.data();
    const size_t entries = layout_.trueColor ? (background != nullptr ? static_cast<size_t>(background->paletteEntries) : 0)
                                             : layout_.palette.size();
    for (size_t x = 0; x < width; ++x) {
        const Rgb color = values[x] < entries ? palette[values[x]] : Rgb{};
        out[3 * x] = color.red;
        out[3 * x + 1] = color.green;
        out[3 * x + 2] = color.blue;
    }
    return Status::Ok();
}

}  // namespace miragedots
