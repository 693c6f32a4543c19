#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "GenerationSettings.h"
#include "LabelWalk.h"
#include "RandomGenerator.h"
#include "SeparationTable.h"
#include "WideSeparationTable.h"

namespace miragedots {

// The background row a dual-image line takes its dots from: `bytesPerPixel`
// bytes (a palette index or grey level, or blue, green, red) per pixel.
struct BackgroundRow {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int bytesPerPixel = 1;
};

// How a line's dots turn into output values.
struct DotRule {
    OutputStyle style = OutputStyle::BlackWhiteRds;
    int densityThreshold = 0;  // pixelDensity * 16383 / 100
    int colorRow = 0;          // custom-colour style: the row a dot takes
    // Dual-image style: the line starts from its two middle pixels, and an
    // index first received at pixel x shows the background pixel at column
    // x (modulo the background's width).
    int halfWidth = 0;
    int patternWidth = 0;
    BackgroundRow background;

    static DotRule For(const GenerationSettings& settings, int lineIndex, int height);
};

// Calls use(valueOf) with the value a drawn dot takes in the rule's
// random-dot style: valueOf(draw) for a draw of the generator.
template <class Use>
uint32_t WithDrawnValues(const DotRule& rule, const Use& use)
{
    const int threshold = rule.densityThreshold;
    switch (rule.style) {
    case OutputStyle::RandomColorRds:
        return use([](int draw) { return uint32_t(draw & 15); });
    case OutputStyle::CustomColorRds: {
        const uint32_t row = static_cast<uint32_t>(rule.colorRow);
        return use([threshold, row](int draw) { return (draw & 16383) < threshold ? row : 0u; });
    }
    default:
        return use([threshold](int draw) { return uint32_t((draw & 16383) < threshold ? 1 : 0); });
    }
}

// pixelDensity * 16383 / 100, truncated.
int DensityThresholdOf(int pixelDensity);
// Custom-colour row of a line: 256 * lineIndex / height + 1, within 0..255.
int ColorRowOf(int lineIndex, int height);

// Makes the output values of one stereogram line from its depth levels and
// returns the number of pattern indices the line created. The engine's
// walk below; tests and benchmarks put the literal reference model here.
class LineSynthesis {
public:
    virtual ~LineSynthesis() = default;
    virtual uint32_t SynthesizeValues(const uint8_t* depth, int width, const SeparationTable& table,
                                      const DotRule& rule, RandomGenerator& random, uint8_t* values) = 0;
};

// Makes one stereogram line from its depth levels.
//
// Pixel x repeats the pattern index of the pixel one separation to its left;
// where the separation shrinks the pattern drops the indices the next pixels
// would have received, where it grows the next pixels get fresh indices.
// Every index created gets exactly one draw of the generator, in index order,
// and its dot value comes from that draw.
//
// The pattern the next pixels receive is a stack of fresh index runs (from
// the line start and every growth, newest on top) followed by the line's
// own latest pixels: with no fresh entry pending, pixel x simply repeats
// pixel x - L, L being the pattern's length. A fresh run carries the
// generator state of its first draw, so a resize costs O(1) amortised
// whatever its size, and a dot value is computed only for an index that a
// pixel actually receives.
//
// Noisy random-dot lines, whose pattern changes length at nearly every
// pixel, go by LabelWalk instead when their indices are not wanted.
class LineSynthesizer : public LineSynthesis {
public:
    LineSynthesizer();
    ~LineSynthesizer() override;
    LineSynthesizer(const LineSynthesizer&) = delete;
    LineSynthesizer& operator=(const LineSynthesizer&) = delete;

    // Walks depth[0 .. width-1] and writes width values to `values` (three
    // bytes a pixel for a true-colour background); when `indices` is given,
    // also the pattern index of every pixel. Advances `random` by one step
    // per index the line creates. Every separation the depth levels select
    // must lie in 1..patternWidth (at most 3000); a dual-image line needs
    // width >= 2. Returns the number of indices the line created.
    uint32_t Synthesize(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                        RandomGenerator& random, uint8_t* values, uint32_t* indices = nullptr);

    uint32_t SynthesizeValues(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                              RandomGenerator& random, uint8_t* values) override
    {
        return Synthesize(depth, width, table, rule, random, values);
    }

    // A line in two steps, for lines made side by side: Count tells the
    // number of indices the line creates, from its depth alone (doing the
    // first half of a noisy line's label walk on the way), and MakeCounted
    // then makes the values from the generator state the line starts at.
    // One counted line at a time; the values are those of Synthesize.
    uint32_t Count(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule);
    void MakeCounted(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                     uint32_t startState, uint8_t* values);

    // A line of 16-bit depth levels (0 to 65535) through the table of
    // 65536 separations: the values and indices Synthesize gives for the
    // same separations. It always walks the stack of fresh runs.
    uint32_t SynthesizeWide(const uint16_t* depth, int width, const WideSeparationTable& table, const DotRule& rule,
                            RandomGenerator& random, uint8_t* values, uint32_t* indices = nullptr);

    // Count and MakeCounted for a line of 16-bit depth levels: the values
    // of SynthesizeWide.
    uint32_t CountWide(const uint16_t* depth, int width, const WideSeparationTable& table, const DotRule& rule);
    void MakeCountedWide(const uint16_t* depth, int width, const WideSeparationTable& table, const DotRule& rule,
                         uint32_t startState, uint8_t* values);

    // The number of indices Synthesize creates for this line, from its
    // depth levels alone: the first pattern's length and every growth.
    static uint32_t CreatedIndexCount(const uint8_t* depth, int width, const SeparationTable& table,
                                      const DotRule& rule);

    static constexpr int kMaxSeparation = 3000;

private:
    struct FreshRun;
    template <class Level, class Table>
    static int StartLength(const Level* depth, const Table& table, const DotRule& rule);
    static void Pop(FreshRun& run, const FreshRun* stack, size_t& below);
    template <bool kRecordIndices, class Policy, class Level, class Table>
    uint32_t Walk(const Level* depth, int width, const Table& table, const DotRule& rule, const Policy& policy,
                  RandomGenerator& random, uint8_t* values, uint32_t* indices);
    uint32_t DrawnLine(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                       bool labelled, RandomGenerator& random, uint8_t* values, uint32_t* indices);
    template <class Policy, class Level, class Table>
    uint32_t Dispatch(const Level* depth, int width, const Table& table, const DotRule& rule, const Policy& policy,
                      RandomGenerator& random, uint8_t* values, uint32_t* indices);
    template <class Level, class Table>
    uint32_t DualImageLine(const Level* depth, int width, const Table& table, const DotRule& rule,
                           RandomGenerator& random, uint8_t* values, uint32_t* indices);

    std::unique_ptr<FreshRun[]> fresh_;  // the stack of fresh runs
    LabelWalk labelWalk_;  // for noisy lines of random dots
    bool labelled_ = false;  // the counted line went to labelWalk_
};

}  // namespace miragedots
