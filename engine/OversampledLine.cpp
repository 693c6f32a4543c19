#include "OversampledLine.h"

#include <algorithm>

namespace miragedots {

OversampleColors OversampleColors::BlackWhite()
{
    OversampleColors colors;
    colors.grey = true;
    colors.Set(1, 255, 255, 255);
    return colors;
}

OversampleColors OversampleColors::FromTables(const ColorTables& tables)
{
    OversampleColors colors;
    for (size_t i = 0; i < colors.packed.size(); ++i) {
        colors.Set(static_cast<int>(i), static_cast<uint8_t>(tables.red[i]), static_cast<uint8_t>(tables.green[i]),
                   static_cast<uint8_t>(tables.blue[i]));
    }
    return colors;
}

OversampleColors OversampleColors::ForStyle(OutputStyle style, const ColorTables& tables)
{
    switch (style) {
    case OutputStyle::BlackWhiteRds: return BlackWhite();
    case OutputStyle::RandomColorRds:
    case OutputStyle::CustomColorRds: return FromTables(tables);
    case OutputStyle::DualImageStereogram: break;
    }
    return OversampleColors{};
}

// Fresh entries of one growth (or the line start): while pending positions
// start .. end-1 lie in this run, position p holds the run's entry
// end - 1 - p, whose place among all the fresh entries of the line, in
// order of creation, is first + end - 1 - p. Fresh entry i belongs to dot
// i / N: a dot left unfinished by one growth takes the first entries of the
// next, so that a separation growing a virtual pixel at a time still gets a
// new dot every N pixels.
struct OversampledSynthesizer::FreshRun {
    int32_t start;
    int32_t end;
    int32_t first;
};

namespace {

// Random dots: each dot's value comes from its own draw.
template <class ValueOf>
struct DrawnDots {
    ValueOf valueOf;
    static constexpr bool kFromBackground = false;
    uint32_t Drawn(uint32_t drawnState) const { return valueOf(RandomGenerator::ResultOf(drawnState)); }
    uint32_t Received(int) const { return 0; }
};
template <class ValueOf>
DrawnDots(ValueOf) -> DrawnDots<ValueOf>;

// Dual-image dots: the background pixel under the output column where the
// dot is first received, as a palette index or grey level, or as a colour.
struct BackgroundDots {
    const uint8_t* row;
    int width;
    int bytesPerPixel;
    int factor;
    static constexpr bool kFromBackground = true;
    uint32_t Drawn(uint32_t) const { return 0; }
    uint32_t Received(int virtualColumn) const
    {
        const int column = (virtualColumn / factor) % width;
        if (bytesPerPixel == 1) return row[column];
        const uint8_t* p = row + 3 * column;
        return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    }
};

// Virtual pixel v's level between the output pixels' levels: the N virtual
// pixels of output pixel x lie at x + (2j + 1 - N) / 2N, j = 0 .. N-1;
// the first half between x - 1 and x, the rest between x and x + 1. Their
// weights, in 2N-ths, of the levels before, at and after x:
template <int N>
constexpr auto kInterpolationWeights = [] {
    std::array<std::array<int, 3>, N> weights{};
    for (int j = 0; j < N; ++j) {
        const int t = 2 * j + 1 - N;
        weights[static_cast<size_t>(j)] = t < 0 ? std::array<int, 3>{-t, 2 * N + t, 0}
                                                : std::array<int, 3>{0, 2 * N - t, t};
    }
    return weights;
}();

// Fills the virtual line's separations and returns the fresh entries its
// growths insert after a first pattern of `startLength`.
template <int N>
uint32_t InterpolateSeparations(const uint16_t* depth, int width, const OversampleTable& table, int startLength,
                                int16_t* separations)
{
    const int16_t* entries = table.entries.data();
    uint32_t created = 0;
    int previous = startLength;
    for (int x = 0; x < width; ++x) {
        const int before = depth[x > 0 ? x - 1 : 0];
        const int here = depth[x];
        const int after = depth[x + 1 < width ? x + 1 : x];
        int16_t* out = separations + static_cast<size_t>(x) * N;
#pragma GCC unroll 8
        for (size_t j = 0; j < N; ++j) {
            const auto& w = kInterpolationWeights<N>[j];
            const int level = (before * w[0] + here * w[1] + after * w[2] + N) / (2 * N);
            const int separation = entries[level];
            out[j] = static_cast<int16_t>(separation);
            created += static_cast<uint32_t>(std::max(separation - previous, 0));
            previous = separation;
        }
    }
    return created;
}

// The separation at virtual pixel v alone.
template <int N>
int VirtualSeparation(const uint16_t* depth, int width, const OversampleTable& table, int v)
{
    const int x = v / N;
    const auto& w = kInterpolationWeights<N>[static_cast<size_t>(v % N)];
    const int level = (depth[x > 0 ? x - 1 : 0] * w[0] + depth[x] * w[1] + depth[x + 1 < width ? x + 1 : x] * w[2] + N) /
                      (2 * N);
    return table[level];
}

// The first pattern's length and the dots the line creates: one for every
// N fresh entries, the last one perhaps unfinished.
template <int N>
uint32_t PrepareLine(const uint16_t* depth, int width, const OversampleTable& table, const DotRule& rule,
                     int& startLength, int16_t* separations)
{
    if (width <= 0) {
        startLength = table[depth[0]];
    } else {
        const int at = rule.style == OutputStyle::DualImageStereogram ? rule.halfWidth * N - 1 : 0;
        startLength = VirtualSeparation<N>(depth, width, table, at);
    }
    const uint32_t fresh = static_cast<uint32_t>(startLength) +
                           InterpolateSeparations<N>(depth, width, table, startLength, separations);
    return (fresh + N - 1) / N;
}

template <int N, bool kGrey, bool kPacked>
void BlendLine(const uint32_t* values, int width, const OversampleColors& colors, uint8_t* out)
{
    constexpr uint32_t kHalf = N / 2;
    for (int x = 0; x < width; ++x) {
        const uint32_t* v = values + static_cast<size_t>(x) * N;
        uint32_t blue = 0, green = 0, red = 0;
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) {
            const uint32_t color = kPacked ? v[j] : colors.packed[v[j] & 255u];
            blue += color & 255u;
            if constexpr (!kGrey) {
                green += (color >> 8) & 255u;
                red += (color >> 16) & 255u;
            }
        }
        if constexpr (kGrey) {
            out[x] = static_cast<uint8_t>((blue + kHalf) / N);
        } else {
            out[3 * x + 0] = static_cast<uint8_t>((blue + kHalf) / N);
            out[3 * x + 1] = static_cast<uint8_t>((green + kHalf) / N);
            out[3 * x + 2] = static_cast<uint8_t>((red + kHalf) / N);
        }
    }
}

template <int N>
void BlendLine(const uint32_t* values, int width, bool grey, bool packed, const OversampleColors& colors, uint8_t* out)
{
    if (grey) BlendLine<N, true, false>(values, width, colors, out);
    else if (packed) BlendLine<N, false, true>(values, width, colors, out);
    else BlendLine<N, false, false>(values, width, colors, out);
}

}  // namespace

OversampledSynthesizer::OversampledSynthesizer() = default;
OversampledSynthesizer::~OversampledSynthesizer() = default;

// The virtual line's separations, and the number of dots it creates.
void OversampledSynthesizer::Prepare(const uint16_t* depth, int width, const OversampleTable& table,
                                     const DotRule& rule)
{
    const int factor = table.factor;
    width_ = width;
    factor_ = factor;
    virtualWidth_ = width * factor;
    if (separations_.size() < static_cast<size_t>(virtualWidth_)) {
        separations_.resize(static_cast<size_t>(virtualWidth_));
        values_.resize(static_cast<size_t>(virtualWidth_));
    }
    // At most one run per live entry, a sentinel, and the top.
    const size_t runs = static_cast<size_t>(factor) * (LineSynthesizer::kMaxSeparation + 1) + 3;
    if (fresh_.size() < runs) fresh_.resize(runs);

    int16_t* separations = separations_.data();
    switch (factor) {
    case 2: created_ = PrepareLine<2>(depth, width, table, rule, startLength_, separations); break;
    case 3: created_ = PrepareLine<3>(depth, width, table, rule, startLength_, separations); break;
    case 4: created_ = PrepareLine<4>(depth, width, table, rule, startLength_, separations); break;
    case 6: created_ = PrepareLine<6>(depth, width, table, rule, startLength_, separations); break;
    default: created_ = PrepareLine<8>(depth, width, table, rule, startLength_, separations); break;
    }
}

template <class Dots>
void OversampledSynthesizer::Walk(const Dots& dots, uint32_t startState)
{
    const int factor = factor_;
    const int16_t* separations = separations_.data();
    uint32_t* values = values_.data();
    FreshRun* stack = fresh_.data();
    stack[0] = FreshRun{-1, -1, 0};  // never popped: no position lies below 0
    size_t below = 0;

    // Every dot's value: drawn in order of creation, or taken from the
    // background where the dot is first received.
    if (dotValues_.size() < created_) {
        dotValues_.resize(created_);
        dotSeen_.resize(created_);
    }
    uint32_t* dotValues = dotValues_.data();
    uint8_t* dotSeen = dotSeen_.data();
    if constexpr (Dots::kFromBackground) {
        std::fill_n(dotSeen, created_, uint8_t{0});
    } else {
        uint32_t state = startState;
        for (uint32_t d = 0; d < created_; ++d) {
            state = RandomGenerator::Step(state);
            dotValues[d] = dots.Drawn(state);
        }
    }

    int length = startLength_;
    int32_t pending = length;
    FreshRun run{0, length, 0};
    int32_t frontier = length;  // fresh entries created so far
    const auto pop = [&] {
        run = stack[below];
        below -= below != 0;
    };

    for (int v = 0; v < virtualWidth_; ++v) {
        const int separation = separations[v];
        if (separation < length) {
            pending -= std::min(length - separation, pending);
            while (run.start >= pending) pop();
            length = separation;
        } else if (separation > length) {
            const int32_t grow = separation - length;
            stack[++below] = run;
            run = FreshRun{pending, pending + grow, frontier};
            pending += grow;
            frontier += grow;
            length = separation;
        }

        if (pending == 0) {
            // Repeats until the separation changes.
            values[v] = values[v - length];
            while (v + 1 < virtualWidth_ && separations[v + 1] == length) {
                ++v;
                values[v] = values[v - length];
            }
            continue;
        }
        const auto dot = static_cast<size_t>((run.first + run.end - pending) / factor);
        if constexpr (Dots::kFromBackground) {
            if (!dotSeen[dot]) {
                dotSeen[dot] = 1;
                dotValues[dot] = dots.Received(v);
            }
        }
        values[v] = dotValues[dot];
        if (--pending == run.start) pop();
    }
}

void OversampledSynthesizer::Blend(const DotRule& rule, const OversampleColors& colors, uint8_t* out) const
{
    const bool packed = rule.style == OutputStyle::DualImageStereogram && rule.background.bytesPerPixel == 3;
    const uint32_t* values = values_.data();
    switch (factor_) {
    case 2: return BlendLine<2>(values, width_, colors.grey, packed, colors, out);
    case 3: return BlendLine<3>(values, width_, colors.grey, packed, colors, out);
    case 4: return BlendLine<4>(values, width_, colors.grey, packed, colors, out);
    case 6: return BlendLine<6>(values, width_, colors.grey, packed, colors, out);
    default: return BlendLine<8>(values, width_, colors.grey, packed, colors, out);
    }
}

uint32_t OversampledSynthesizer::Count(const uint16_t* depth, int width, const OversampleTable& table,
                                       const DotRule& rule)
{
    Prepare(depth, width, table, rule);
    return created_;
}

void OversampledSynthesizer::MakeCounted(const DotRule& rule, const OversampleColors& colors, uint32_t startState,
                                         uint8_t* out)
{
    if (rule.style == OutputStyle::DualImageStereogram) {
        Walk(BackgroundDots{rule.background.pixels, rule.background.width, rule.background.bytesPerPixel, factor_},
             startState);
    } else {
        WithDrawnValues(rule, [&](const auto& valueOf) {
            Walk(DrawnDots{valueOf}, startState);
            return 0u;
        });
    }
    Blend(rule, colors, out);
}

uint32_t OversampledSynthesizer::Synthesize(const uint16_t* depth, int width, const OversampleTable& table,
                                            const DotRule& rule, const OversampleColors& colors,
                                            RandomGenerator& random, uint8_t* out)
{
    const uint32_t created = Count(depth, width, table, rule);
    MakeCounted(rule, colors, random.state(), out);
    random.set_state(RandomJump::Of(created).Apply(random.state()));
    return created;
}

void AddOversampledGuideDots(uint8_t* out, int width, int halfWidth, int patternWidth, int guideDotSize,
                             const OversampleColors& colors)
{
    const int right = halfWidth + patternWidth / 2;
    const int left = right - patternWidth;
    const uint32_t color = colors.packed[0];
    for (int j = 0; j < guideDotSize; ++j) {
        for (const int x : {left + j, right + j}) {
            if (x < 0 || x >= width) continue;
            if (colors.grey) {
                out[x] = static_cast<uint8_t>(color);
            } else {
                out[3 * x + 0] = static_cast<uint8_t>(color);
                out[3 * x + 1] = static_cast<uint8_t>(color >> 8);
                out[3 * x + 2] = static_cast<uint8_t>(color >> 16);
            }
        }
    }
}

}  // namespace miragedots
