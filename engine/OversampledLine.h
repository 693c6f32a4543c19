#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorTables.h"
#include "LineSynthesizer.h"
#include "OversampleTable.h"
#include "RandomGenerator.h"

namespace miragedots {

// The colour of each dot value on an oversampled line, packed as
// blue | green << 8 | red << 16. Black and white: value 0 black, 1 white,
// written as one grey byte a pixel. Random and custom colour: the colour
// tables' entries. Dual image: the background's palette, filled by the
// caller with Set; a true-colour background (three bytes a pixel in the
// DotRule's BackgroundRow) needs no table, its dots being colours already.
struct OversampleColors {
    bool grey = false;  // one grey byte a pixel, from the blue byte of each entry
    std::array<uint32_t, 256> packed{};

    void Set(int value, uint8_t red, uint8_t green, uint8_t blue)
    {
        packed[static_cast<size_t>(value)] = uint32_t{blue} | (uint32_t{green} << 8) | (uint32_t{red} << 16);
    }
    int BytesPerPixel() const { return grey ? 1 : 3; }

    static OversampleColors BlackWhite();
    // The low byte of each table entry, as the writers put it in a palette.
    static OversampleColors FromTables(const ColorTables& tables);
    // For the black-and-white, random colour and custom colour styles; the
    // dual-image style gets a table of black entries, to be Set.
    static OversampleColors ForStyle(OutputStyle style, const ColorTables& tables);
};

// Makes one line N times oversampled and blends it down to the picture's
// width.
//
// The virtual line: virtual pixel v (0 .. N width - 1) has its centre at
// (v + 0.5) / N output pixels. Its depth is the depth line interpolated
// linearly between the centres of the output pixels on either side,
// rounded to the nearest 16-bit level (halves up), and held at the first
// and last pixel's level beyond their centres: the line never reads past
// depth[width - 1], and its left margin is the one the depth line already
// holds (output pixel x takes depth[x] as on an ordinary line). Its
// separation is the table's entry at that level.
//
// The walk is the ordinary line's on the virtual line: a virtual pixel
// repeats the one a separation to its left unless fresh entries are
// pending; a shrinking separation drops the entries the next pixels would
// have received, fresh ones first; a growing one inserts fresh entries the
// next pixels receive before the old pattern resumes. A dot keeps the size
// of an output pixel: a fresh entry continues the dot of the pixel to its
// left while that dot's run ends there shorter than N, when that pixel was
// fresh too or when fewer than N fresh entries are pending; otherwise it
// starts a new dot. The first pattern and every growth of N or more thus
// make dots N entries at a time, and the single entries of a gentle slope
// finish the dot they land in rather than scatter one dot's N entries over
// the line, which would grey every pixel they touch. Each dot is one draw
// of the generator, in order of creation. A dual-image line starts from
// the separation at virtual pixel N halfWidth - 1; a dot shows the
// background pixel at column (virtual column where it starts) / N, modulo
// the background's width, on all its entries.
//
// Output pixel x is the mean of virtual pixels N x .. N x + N - 1, each
// channel rounded to the nearest level (halves up).
class OversampledSynthesizer {
public:
    OversampledSynthesizer();
    ~OversampledSynthesizer();
    OversampledSynthesizer(const OversampledSynthesizer&) = delete;
    OversampledSynthesizer& operator=(const OversampledSynthesizer&) = delete;

    // depth[0 .. width - 1]: 16-bit levels (an 8-bit line widened by 257).
    // Writes `width` grey bytes (colors.grey) or 3 width bytes, blue, green,
    // red a pixel, to `out`. The factor is the table's. Advances `random` by
    // one step per dot created and returns that number. A dual-image line
    // needs width >= 2.
    uint32_t Synthesize(const uint16_t* depth, int width, const OversampleTable& table, const DotRule& rule,
                        const OversampleColors& colors, RandomGenerator& random, uint8_t* out);

    // The same line in two steps, for lines made side by side: Count tells
    // the number of dots the line creates from its depth alone, and
    // MakeCounted then makes it from the generator state it starts at. One
    // counted line at a time: MakeCounted makes the line last counted. The
    // bytes are those of Synthesize.
    uint32_t Count(const uint16_t* depth, int width, const OversampleTable& table, const DotRule& rule);
    void MakeCounted(const DotRule& rule, const OversampleColors& colors, uint32_t startState, uint8_t* out);

    // The last line's virtual line before blending: its width, each virtual
    // pixel's separation, its dot, and its dot value (the style's value, a palette
    // index, or for a true-colour background blue | green << 8 | red << 16).
    int virtualWidth() const { return virtualWidth_; }
    const int16_t* virtualSeparations() const { return separations_.data(); }
    const uint32_t* virtualValues() const;  // made on request
    // The dot each virtual pixel shows, numbered in order of creation.
    const uint32_t* virtualDots() const { return dots_.data(); }

private:
    void Prepare(const uint16_t* depth, int width, const OversampleTable& table, const DotRule& rule);
    void WalkDots();
    template <class Dots>
    void Colour(const Dots& dots, const OversampleColors& colors, bool packed, uint32_t startState);
    void Blend(bool grey, uint8_t* out) const;

    std::vector<int16_t> separations_;  // of the virtual line
    mutable std::vector<uint32_t> values_;  // of the virtual line, on request
    std::vector<uint32_t> dots_;        // of the virtual line, numbered in order of creation
    std::vector<int32_t> dotStarts_;    // the virtual pixel where each dot starts
    std::vector<uint32_t> dotValues_;   // of the line's dots, in order of creation
    std::vector<uint32_t> dotColors_;   // blue | green << 8 | red << 16 of each dot
    int width_ = 0;
    int factor_ = 1;
    int virtualWidth_ = 0;
    int startLength_ = 0;
    uint32_t created_ = 0;
};

// Guide dots on a blended line: the squares AddGuideDots draws, in the
// colour of dot value 0, over whole output pixels. On the virtual line
// they would cover N times the columns from N times the position, which
// blends to exactly this.
void AddOversampledGuideDots(uint8_t* out, int width, int halfWidth, int patternWidth, int guideDotSize,
                             const OversampleColors& colors);

}  // namespace miragedots
