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
// dot starts, as a palette index or grey level, or as a colour.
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

// Fills the virtual line's separations.
template <int N>
void InterpolateSeparations(const uint16_t* depth, int width, const OversampleTable& table, int16_t* separations)
{
    const int16_t* entries = table.entries.data();
    for (int x = 0; x < width; ++x) {
        const int before = depth[x > 0 ? x - 1 : 0];
        const int here = depth[x];
        const int after = depth[x + 1 < width ? x + 1 : x];
        int16_t* out = separations + static_cast<size_t>(x) * N;
#pragma GCC unroll 8
        for (size_t j = 0; j < N; ++j) {
            const auto& w = kInterpolationWeights<N>[j];
            const int level = (before * w[0] + here * w[1] + after * w[2] + N) / (2 * N);
            out[j] = entries[level];
        }
    }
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

// The first pattern's length, and the virtual line's separations.
template <int N>
void PrepareLine(const uint16_t* depth, int width, const OversampleTable& table, const DotRule& rule,
                 int& startLength, int16_t* separations)
{
    if (width <= 0) {
        startLength = table[depth[0]];
    } else {
        const int at = rule.style == OutputStyle::DualImageStereogram ? rule.halfWidth * N - 1 : 0;
        startLength = VirtualSeparation<N>(depth, width, table, at);
    }
    InterpolateSeparations<N>(depth, width, table, separations);
}

// Each output pixel from its N virtual pixels' dots and each dot's colour.
template <int N, bool kGrey>
void BlendLine(const uint32_t* dots, const uint32_t* dotColors, int width, uint8_t* out)
{
    constexpr uint32_t kHalf = N / 2;
    for (int x = 0; x < width; ++x) {
        const uint32_t* d = dots + static_cast<size_t>(x) * N;
        uint32_t blue = 0, green = 0, red = 0;
#pragma GCC unroll 8
        for (int j = 0; j < N; ++j) {
            const uint32_t color = dotColors[d[j]];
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
void BlendLine(const uint32_t* dots, const uint32_t* dotColors, int width, bool grey, uint8_t* out)
{
    if (grey) BlendLine<N, true>(dots, dotColors, width, out);
    else BlendLine<N, false>(dots, dotColors, width, out);
}

}  // namespace

OversampledSynthesizer::OversampledSynthesizer() = default;
OversampledSynthesizer::~OversampledSynthesizer() = default;

// The virtual line's separations.
void OversampledSynthesizer::Prepare(const uint16_t* depth, int width, const OversampleTable& table,
                                     const DotRule& rule)
{
    const int factor = table.factor;
    width_ = width;
    factor_ = factor;
    virtualWidth_ = width * factor;
    if (separations_.size() < static_cast<size_t>(virtualWidth_)) {
        separations_.resize(static_cast<size_t>(virtualWidth_));
        dots_.resize(static_cast<size_t>(virtualWidth_));
        dotStarts_.resize(static_cast<size_t>(virtualWidth_));
    }

    int16_t* separations = separations_.data();
    switch (factor) {
    case 2: PrepareLine<2>(depth, width, table, rule, startLength_, separations); break;
    case 3: PrepareLine<3>(depth, width, table, rule, startLength_, separations); break;
    case 4: PrepareLine<4>(depth, width, table, rule, startLength_, separations); break;
    case 6: PrepareLine<6>(depth, width, table, rule, startLength_, separations); break;
    default: PrepareLine<8>(depth, width, table, rule, startLength_, separations); break;
    }
}

// The walk of the ordinary line on the virtual one, in dots: a linked
// pixel repeats the dot a separation to its left; a fresh one (pending
// after a growth or at the line start) takes the dot of the pixel to its
// left while that dot's run there is shorter than N, if that pixel was
// fresh too or fewer than N fresh entries are pending; otherwise it starts
// a new dot. So adjacent fresh entries make dots N at a time, and the
// single entries of a gentle slope finish the dot they land in, or start
// one that only fresh entries next to it continue.
void OversampledSynthesizer::WalkDots()
{
    const int factor = factor_;
    const int virtualWidth = virtualWidth_;
    const int16_t* separations = separations_.data();
    uint32_t* dots = dots_.data();
    int32_t* dotStarts = dotStarts_.data();
    uint32_t created = 0;
    int length = startLength_;
    int pending = length;
    bool leftFresh = false;
    for (int v = 0; v < virtualWidth; ++v) {
        const int separation = separations[v];
        if (separation < length) {
            pending -= std::min(length - separation, pending);
        } else {
            pending += separation - length;
        }
        length = separation;

        if (pending == 0) {
            // Repeats until the separation changes.
            dots[v] = dots[v - length];
            while (v + 1 < virtualWidth && separations[v + 1] == length) {
                ++v;
                dots[v] = dots[v - length];
            }
            leftFresh = false;
            continue;
        }
        bool continues = false;
        if (v > 0 && (leftFresh || pending < factor)) {
            const uint32_t left = dots[v - 1];
            int run = 1;
            while (run < factor && run < v && dots[v - 1 - run] == left) ++run;
            continues = run < factor;
        }
        if (continues) {
            dots[v] = dots[v - 1];
        } else {
            dotStarts[created] = v;
            dots[v] = created++;
        }
        --pending;
        leftFresh = true;
    }
    created_ = created;
}

// Every dot's value, drawn in order of creation or taken from the
// background where the dot starts, and its colour.
template <class Dots>
void OversampledSynthesizer::Colour(const Dots& dots, const OversampleColors& colors, bool packed,
                                    uint32_t startState)
{
    if (dotValues_.size() < created_) {
        dotValues_.resize(created_);
        dotColors_.resize(created_);
    }
    uint32_t* dotValues = dotValues_.data();
    if constexpr (Dots::kFromBackground) {
        for (uint32_t d = 0; d < created_; ++d) dotValues[d] = dots.Received(dotStarts_[d]);
    } else {
        uint32_t state = startState;
        for (uint32_t d = 0; d < created_; ++d) {
            state = RandomGenerator::Step(state);
            dotValues[d] = dots.Drawn(state);
        }
    }
    uint32_t* dotColors = dotColors_.data();
    for (uint32_t d = 0; d < created_; ++d) dotColors[d] = packed ? dotValues[d] : colors.packed[dotValues[d] & 255u];
}

void OversampledSynthesizer::Blend(bool grey, uint8_t* out) const
{
    const uint32_t* dots = dots_.data();
    const uint32_t* dotColors = dotColors_.data();
    switch (factor_) {
    case 2: return BlendLine<2>(dots, dotColors, width_, grey, out);
    case 3: return BlendLine<3>(dots, dotColors, width_, grey, out);
    case 4: return BlendLine<4>(dots, dotColors, width_, grey, out);
    case 6: return BlendLine<6>(dots, dotColors, width_, grey, out);
    default: return BlendLine<8>(dots, dotColors, width_, grey, out);
    }
}

const uint32_t* OversampledSynthesizer::virtualValues() const
{
    values_.resize(static_cast<size_t>(virtualWidth_));
    for (int v = 0; v < virtualWidth_; ++v) values_[static_cast<size_t>(v)] = dotValues_[dots_[static_cast<size_t>(v)]];
    return values_.data();
}

uint32_t OversampledSynthesizer::Count(const uint16_t* depth, int width, const OversampleTable& table,
                                       const DotRule& rule)
{
    Prepare(depth, width, table, rule);
    WalkDots();
    return created_;
}

void OversampledSynthesizer::MakeCounted(const DotRule& rule, const OversampleColors& colors, uint32_t startState,
                                         uint8_t* out)
{
    if (rule.style == OutputStyle::DualImageStereogram) {
        const bool packed = rule.background.bytesPerPixel == 3;
        Colour(BackgroundDots{rule.background.pixels, rule.background.width, rule.background.bytesPerPixel, factor_},
               colors, packed, startState);
    } else {
        WithDrawnValues(rule, [&](const auto& valueOf) {
            Colour(DrawnDots{valueOf}, colors, false, startState);
            return 0u;
        });
    }
    Blend(colors.grey, out);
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
