#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "GenerationSettings.h"
#include "RandomGenerator.h"
#include "SeparationTable.h"

namespace miragedots {

// How a line's dots turn into output values.
struct DotRule {
    OutputStyle style = OutputStyle::BlackWhiteRds;
    int densityThreshold = 0;  // pixelDensity * 16383 / 100
    int colorRow = 0;          // custom-colour style: the row a dot takes

    static DotRule For(const GenerationSettings& settings, int lineIndex, int height);
};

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
// The pattern is kept as a deque whose front is the entry the next pixel
// receives. Fresh indices enter as runs carrying the generator state of their
// first draw, so a resize costs O(1) amortised whatever its size, and a dot
// value is computed only for an index that a pixel actually receives.
class LineSynthesizer : public LineSynthesis {
public:
    LineSynthesizer();
    ~LineSynthesizer() override;
    LineSynthesizer(const LineSynthesizer&) = delete;
    LineSynthesizer& operator=(const LineSynthesizer&) = delete;

    // Walks depth[0 .. width-1] and writes width values to `values`; when
    // `indices` is given, also the pattern index of every pixel. Advances
    // `random` by one step per index the line creates. Every separation the
    // depth levels select must lie in 1..patternWidth (at most 3000).
    // Returns the number of indices created (nextIndex).
    uint32_t Synthesize(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                        RandomGenerator& random, uint8_t* values, uint32_t* indices = nullptr);

    uint32_t SynthesizeValues(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                              RandomGenerator& random, uint8_t* values) override
    {
        return Synthesize(depth, width, table, rule, random, values);
    }

    static constexpr int kMaxSeparation = 3000;

private:
    struct PatternRun;
    template <class ValueOf, bool kRecordIndices>
    uint32_t Walk(const uint8_t* depth, int width, const SeparationTable& table, const ValueOf& valueOf,
                  RandomGenerator& random, uint8_t* values, uint32_t* indices);

    std::unique_ptr<PatternRun[]> ring_;
    std::array<RandomJump, kMaxSeparation + 1> jumps_;
};

}  // namespace miragedots
