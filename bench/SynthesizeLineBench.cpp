// Pixels per second of a stereogram line: the engine's walk against the
// literal pattern buffer, on smooth and on noisy depth, at three pattern
// widths, and oversampled lines against the ordinary one. Each iteration
// takes the next of many different lines, as a picture does: a single line
// repeated would let the processor learn its branches and flatter the
// noisy case.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/LineSynthesizer.h"
#include "engine/OversampledLine.h"
#include "testkit/LiteralPatternModel.h"

namespace miragedots {
namespace {

constexpr int kWidth = 4096;
constexpr int kLines = 64;

struct LineFixture {
    std::vector<uint8_t> depth;  // kLines lines of kWidth + 1 levels
    const uint8_t* Line(int i) const { return depth.data() + static_cast<size_t>(i % kLines) * (kWidth + 1); }
    SeparationTable table;
    DotRule rule;
};

LineFixture MakeLine(int patternWidth, bool noisy)
{
    LineFixture line;
    GenerationSettings settings;
    settings.patternWidth = patternWidth;
    settings.depthMapping = DepthMapping::MaximizeDepth;
    line.table = BuildSeparationTable(settings);
    line.rule = DotRule::For(settings, 0, 1);
    line.depth.resize(static_cast<size_t>(kLines) * (kWidth + 1));
    std::mt19937 rng(7);
    for (int y = 0; y < kLines; ++y) {
        uint8_t* levels = line.depth.data() + static_cast<size_t>(y) * (kWidth + 1);
        for (int x = 0; x < kWidth; ++x) {
            levels[x] = noisy ? static_cast<uint8_t>(rng() % 256)
                              : static_cast<uint8_t>(128 + 100 * std::sin((x + 37 * y) / 300.0));
        }
    }
    return line;
}

void BM_Engine(benchmark::State& state)
{
    const LineFixture line = MakeLine(static_cast<int>(state.range(0)), state.range(1) != 0);
    LineSynthesizer synthesizer;
    RandomGenerator random;
    std::vector<uint8_t> values(kWidth);
    int next = 0;
    for (auto _ : state) {
        synthesizer.Synthesize(line.Line(next++), kWidth, line.table, line.rule, random, values.data());
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["px/s"] = benchmark::Counter(double(kWidth), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Literal(benchmark::State& state)
{
    const LineFixture line = MakeLine(static_cast<int>(state.range(0)), state.range(1) != 0);
    RandomGenerator random;
    int next = 0;
    for (auto _ : state) {
        auto result = testing::LiteralSynthesizeLine(line.Line(next++), kWidth, line.table, line.rule, random);
        benchmark::DoNotOptimize(result.values.data());
    }
    state.counters["px/s"] = benchmark::Counter(double(kWidth), benchmark::Counter::kIsIterationInvariantRate);
}

// An oversampled line of the same smooth depth, widened to 16-bit levels,
// in black and white: the interpolation, the walk on the virtual line and
// the blending together. Factor 1 stands for the ordinary line of the same
// depth, the figure the others are held against.
void BM_Oversampled(benchmark::State& state)
{
    const int factor = static_cast<int>(state.range(0));
    GenerationSettings settings;
    settings.patternWidth = 600;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    LineFixture line = MakeLine(settings.patternWidth, false);
    line.table = BuildSeparationTable(settings);
    std::vector<uint16_t> wide(line.depth.begin(), line.depth.end());
    for (auto& level : wide) level = static_cast<uint16_t>(level * 257);
    const OversampleTable table = BuildOversampleTable(settings, factor == 1 ? 2 : factor);
    const OversampleColors colors = OversampleColors::BlackWhite();
    OversampledSynthesizer oversampled;
    LineSynthesizer ordinary;
    RandomGenerator random;
    std::vector<uint8_t> out(kWidth);
    int next = 0;
    for (auto _ : state) {
        const int i = next++ % kLines;
        if (factor == 1) {
            ordinary.Synthesize(line.Line(i), kWidth, line.table, line.rule, random, out.data());
        } else {
            oversampled.Synthesize(wide.data() + static_cast<size_t>(i) * (kWidth + 1), kWidth, table, line.rule,
                                   colors, random, out.data());
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["px/s"] = benchmark::Counter(double(kWidth), benchmark::Counter::kIsIterationInvariantRate);
}

// Arguments: pattern width, noisy (1) or smooth (0).
BENCHMARK(BM_Engine)->ArgsProduct({{60, 600, 3000}, {0, 1}})->ArgNames({"width", "noisy"});
BENCHMARK(BM_Literal)->ArgsProduct({{60, 600, 3000}, {0, 1}})->ArgNames({"width", "noisy"});
// Argument: the oversampling factor.
BENCHMARK(BM_Oversampled)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->ArgName("factor");

}  // namespace
}  // namespace miragedots

BENCHMARK_MAIN();
