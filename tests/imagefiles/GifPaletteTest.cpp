/*
 * Checks which palette GifPaletteOf gives for a destination format, or that it refuses with the
 * message about too many colours. One table of cases crosses the styles, plain and oversampled,
 * with the background's pixel kind and its counted colours. The helpers fill the colour tables and
 * the background with telling colours and separately build the palettes expected from them, so a
 * wrong source or length shows in the comparison. The formats point to the tables, backgrounds and
 * counted colours, which must therefore outlive the loop.
 */
#include <gtest/gtest.h>

#include "engine/MessageTexts.h"
#include "imagefiles/GifPalette.h"

namespace miragedots {
namespace {

// Tables whose every entry differs, so a palette read from the wrong
// entries shows.
ColorTables NumberedTables()
{
    // Entry 37, for example, is red 37, green 218 and blue 259 % 256 = 3.
    ColorTables tables;
    for (size_t i = 0; i < 256; ++i) {
        tables.red[i] = static_cast<uint16_t>(i);
        tables.green[i] = static_cast<uint16_t>(255 - i);
        tables.blue[i] = static_cast<uint16_t>((i * 7) % 256);
    }
    return tables;
}

// Repeats the formulas of NumberedTables instead of reading its tables, so the two must change
// together. At most 256 entries make sense, the length of the tables.
std::vector<Rgb> FromTables(int entries)
{
    std::vector<Rgb> palette;
    for (int i = 0; i < entries; ++i) palette.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t((i * 7) % 256)});
    return palette;
}

std::vector<Rgb> Greys()
{
    std::vector<Rgb> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(Rgb{uint8_t(i), uint8_t(i), uint8_t(i)});
    return palette;
}

// The palette is filled to its end whatever `entries` says, so colours past the count are there to
// be picked up by mistake. With 20 entries, entry 20 still holds {21, 22, 3}, where the result
// must be black.
BackgroundImageInfo Background(BackgroundPixels pixels, int bits, int entries)
{
    BackgroundImageInfo info;
    info.pixels = pixels;
    info.bitsPerPixel = bits;
    info.paletteEntries = entries;
    for (size_t i = 0; i < info.palette.size(); ++i) info.palette[i] = Rgb{uint8_t(i + 1), uint8_t(i + 2), uint8_t(3)};
    return info;
}

// A background palette of `entries` colours as Background() fills it,
// black from there up to `size`.
std::vector<Rgb> BackgroundColours(int entries, int size)
{
    // `entries` must not exceed `size`, and the black filling relies on a new Rgb being black.
    std::vector<Rgb> palette(static_cast<size_t>(size));
    for (int i = 0; i < entries; ++i) palette[static_cast<size_t>(i)] = Rgb{uint8_t(i + 1), uint8_t(i + 2), uint8_t(3)};
    return palette;
}

// Every style, blended (oversampled) and not: the palette its frames'
// values index, or the refusal that names numbered PNG frames.
TEST(GifPaletteTest, EachStyleHasItsPaletteOrIsRefused)
{
    const ColorTables tables = NumberedTables();
    const BackgroundImageInfo twoColours = Background(BackgroundPixels::Indexed, 1, 2);
    const BackgroundImageInfo sixteen = Background(BackgroundPixels::Indexed, 4, 16);
    const BackgroundImageInfo shortMap = Background(BackgroundPixels::Indexed, 8, 20);
    const BackgroundImageInfo grey = Background(BackgroundPixels::Grey, 8, 0);
    const BackgroundImageInfo trueColour = Background(BackgroundPixels::TrueColor, 24, 0);
    // The colours a true-colour background shows, as counted.
    std::vector<Rgb> sixteenGreys;
    // Steps of 17 spread 16 greys over the whole range, as 15 * 17 = 255.
    for (int i = 0; i < 16; ++i) sixteenGreys.push_back(Rgb{uint8_t(17 * i), uint8_t(17 * i), uint8_t(17 * i)});
    const std::vector<Rgb> oneColour{Rgb{9, 8, 7}};
    const std::vector<Rgb> allGreys = Greys();
    // One colour more than the 256 a GIF colour table can hold.
    std::vector<Rgb> tooMany = Greys();
    tooMany.push_back(Rgb{1, 2, 3});
    struct Case {
        const char* name;
        OutputStyle style;
        const BackgroundImageInfo* background;
        bool blended;
        std::vector<Rgb> expected;  // empty: refused
        const std::vector<Rgb>* counted = nullptr;
    };
    // The expected lengths are powers of two, as GIF colour tables need: a single counted colour
    // gets a black second entry, and 20 colours of an 8-bit background are filled up to 256. A
    // true-colour background depends on its counted colours, and is refused when none are given or
    // when there are 257. Oversampled output keeps a palette just for black and white. Even 16
    // counted greys don't help a blended dual image, since blending can make colours between them.
    const Case kCases[] = {
        {"black and white", OutputStyle::BlackWhiteRds, nullptr, false, {Rgb{0, 0, 0}, Rgb{255, 255, 255}}},
        {"black and white, oversampled", OutputStyle::BlackWhiteRds, nullptr, true, Greys()},
        {"random colours", OutputStyle::RandomColorRds, nullptr, false, FromTables(16)},
        {"custom colours", OutputStyle::CustomColorRds, nullptr, false, FromTables(256)},
        {"random colours, oversampled", OutputStyle::RandomColorRds, nullptr, true, {}},
        {"custom colours, oversampled", OutputStyle::CustomColorRds, nullptr, true, {}},
        {"dual image, 1-bit background", OutputStyle::DualImageStereogram, &twoColours, false, BackgroundColours(2, 2)},
        {"dual image, 4-bit background", OutputStyle::DualImageStereogram, &sixteen, false, BackgroundColours(16, 16)},
        {"dual image, 20 of 256 colours", OutputStyle::DualImageStereogram, &shortMap, false, BackgroundColours(20, 256)},
        {"dual image, grey background", OutputStyle::DualImageStereogram, &grey, false, Greys()},
        {"dual image, true-colour background", OutputStyle::DualImageStereogram, &trueColour, false, {}},
        {"dual image, true colour of 16 greys", OutputStyle::DualImageStereogram, &trueColour, false, sixteenGreys,
         &sixteenGreys},
        {"dual image, true colour of one colour", OutputStyle::DualImageStereogram, &trueColour, false,
         {Rgb{9, 8, 7}, Rgb{0, 0, 0}}, &oneColour},
        {"dual image, true colour of 256 colours", OutputStyle::DualImageStereogram, &trueColour, false, Greys(),
         &allGreys},
        {"dual image, true colour of 257 colours", OutputStyle::DualImageStereogram, &trueColour, false, {}, &tooMany},
        {"dual image, true colour of 16 greys, oversampled", OutputStyle::DualImageStereogram, &trueColour, true, {},
         &sixteenGreys},
        {"dual image, oversampled", OutputStyle::DualImageStereogram, &sixteen, true, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        DestinationFormat format;
        format.style = c.style;
        format.width = 5;
        format.height = 5;
        format.colorTables = &tables;
        format.background = c.background;
        format.blended = c.blended;
        format.backgroundColors = c.counted;
        std::vector<Rgb> palette;
        const Status status = GifPaletteOf(format, palette);
        // A refusal must carry both its kind and the exact message. The palette is not looked at
        // then, so its content after a refusal is left open.
        if (c.expected.empty()) {
            EXPECT_EQ(status.kind(), FailureKind::Refused);
            EXPECT_EQ(status.message(), (Message{messages::kDestinationFileError, messages::kTooManyColorsForGif}));
            continue;
        }
        // A wrong refusal ends the whole test here, and the trace above names the case.
        ASSERT_TRUE(status) << status.message().text;
        EXPECT_EQ(palette, c.expected);
    }
}

}  // namespace
}  // namespace miragedots
