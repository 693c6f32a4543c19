/*
 * Converts the run's output lines to PNG row values and passes them to writer_ with the top row
 * first. Begin fixes the layout and buffers for one picture; after it, WriteLine is called once
 * for each line. Every line goes through PngRowValues, which copies single values or expands them
 * to red, green, blue as the layout says. Lines from the top are written at once, while lines from
 * the bottom collect in held_ and WriteHeldLines writes them when the last has come.
 */
#include "PngDestination.h"

#include <cstring>
#include <new>

#include "engine/MessageTexts.h"

namespace miragedots {
namespace {

constexpr const char* kCaption = messages::kDestinationFileError;

}  // namespace

PngLayout PngDestination::LayoutOf(const DestinationFormat& format)
{
    // Blending is tested before the style, since a blended line holds mixed levels and not the
    // palette indices its style would suggest. Where bitDepth is not set below, PngLayout's
    // default stands.
    PngLayout layout;
    layout.width = format.width;
    layout.height = format.height;
    // Blended lines: 8-bit grey levels, or red, green, blue.
    if (BlendedGrey(format)) {
        layout.grey = true;
        return layout;
    }
    if (BlendedColor(format)) {
        layout.trueColor = true;
        return layout;
    }
    switch (format.style) {
    case OutputStyle::BlackWhiteRds:
        layout.bitDepth = 1;
        layout.palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
        break;
    case OutputStyle::RandomColorRds:
        // The 16 colours a random dot can take.
        layout.bitDepth = 4;
        layout.palette = TablePalette(format.colorTables, 16);
        break;
    case OutputStyle::CustomColorRds:
        layout.palette = TablePalette(format.colorTables, 256);
        break;
    case OutputStyle::DualImageStereogram:
        layout.trueColor = true;
        break;
    }
    return layout;
}

void PngDestination::ToPngValues(const uint8_t* values, uint8_t* out) const
{
    PngRowValues(format_, layout_, values, out);
}

// A dual-image line holds palette indices (or grey levels, whose palette
// is the grey ramp) or blue, green, red, as does a blended colour line; the
// PNG takes red, green, blue.
void PngRowValues(const DestinationFormat& format, const PngLayout& layout, const uint8_t* values, uint8_t* out)
{
    const size_t width = static_cast<size_t>(format.width);
    if (!layout.trueColor) {
        std::memcpy(out, values, width);
        return;
    }
    const BackgroundImageInfo* background = format.background;
    // These lines already carry three bytes a pixel, so only red and blue change places. The two
    // buffers must not overlap: out[3 * x] is written before values[3 * x] is read.
    if (format.blended || (background != nullptr && background->pixels == BackgroundPixels::TrueColor)) {
        for (size_t x = 0; x < width; ++x) {
            out[3 * x] = values[3 * x + 2];
            out[3 * x + 1] = values[3 * x + 1];
            out[3 * x + 2] = values[3 * x];
        }
        return;
    }
    for (size_t x = 0; x < width; ++x) {
        // Stays black when there is no background; with 16 palette entries, index 15 takes its
        // colour and 16 is black.
        Rgb color{};
        // Indices beyond the background's palette are black, as in a BMP.
        if (background != nullptr && values[x] < background->paletteEntries) color = background->palette[values[x]];
        out[3 * x] = color.red;
        out[3 * x + 1] = color.green;
        out[3 * x + 2] = color.blue;
    }
}

Status PngDestination::Begin(ByteFile& file, const DestinationFormat& format, bool linesFromBottom)
{
    // The copy still points at the caller's background, which must live until the last line is
    // converted.
    format_ = format;
    layout_ = LayoutOf(format);
    fromBottom_ = linesFromBottom;
    linesGiven_ = 0;
    rowValues_ = static_cast<size_t>(format.width) * (layout_.trueColor ? 3 : 1);
    row_.reset(new (std::nothrow) uint8_t[rowValues_ + 1]);
    if (fromBottom_) held_.reset(new (std::nothrow) uint8_t[rowValues_ * static_cast<size_t>(format.height) + 1]);
    if (!row_ || (fromBottom_ && !held_))
        return Status::Fail(FailureKind::OutOfMemory, kCaption, messages::kNoMemoryForPngLines);
    return writer_.Begin(file, layout_);
}

Status PngDestinationWriter::WriteHeader(const DestinationFormat& format)
{
    return png_.Begin(file_, format, LinesFromBottom(format));
}

Status PngDestination::WriteHeldLines()
{
    for (int line = format_.height - 1; line >= 0; --line) {
        const Status written = writer_.WriteRow(held_.get() + static_cast<size_t>(line) * rowValues_);
        if (!written) return written;
    }
    return Status::Ok();
}

Status PngDestination::WriteLine(const uint8_t* values)
{
    if (!fromBottom_) {
        ToPngValues(values, row_.get());
        ++linesGiven_;
        return writer_.WriteRow(row_.get());
    }
    // Lines are kept in order of arrival, the bottom row at 0. There is room for format_.height of
    // them and no more.
    ToPngValues(values, held_.get() + static_cast<size_t>(linesGiven_) * rowValues_);
    ++linesGiven_;
    // Nothing reaches writer_ before the last line, so that call reports a failure in writing any
    // held row.
    return linesGiven_ == format_.height ? WriteHeldLines() : Status::Ok();
}

}  // namespace miragedots
