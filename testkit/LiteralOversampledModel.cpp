/*
 * Builds one oversampled output line the slow way, as a reference result. LiteralOversampleLine
 * first works out a separation for every virtual pixel, then walks them through a Buffer that is
 * resized to each separation, so that a pixel repeats the dot received one separation earlier or
 * gets one from FreshDot. Only after the walk are the random values drawn, one per dot, and the
 * virtual pixels coloured and averaged down to output pixels. The random generator is the state
 * shared with the caller, so the number and order of draws matter.
 */
#include "testkit/LiteralOversampledModel.h"

#include <algorithm>
#include <cmath>
#include <map>


namespace miragedots::testing {
namespace {

// Rounds towards minus infinity, where plain division would round towards zero: -1 over 4 gives
// -1, not 0. The divisor must be positive.
int FloorDivide(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The level at virtual pixel v: 2N times its distance from output pixel
// 0's centre is 2v + 1 - N.
int VirtualLevel(const uint16_t* depth, int width, int factor, int v)
{
    // With N = 2, virtual pixel 1 has t = 1, so left = 0 and r = 1, and depths 0 and 100 give (0 *
    // 3 + 100 * 1 + 2) / 4 = 25. Virtual pixel 0 has t = -1 and left = -1; the clamp makes both
    // neighbours pixel 0, so the edge level is held.
    const int twice = 2 * factor;
    const int t = 2 * v + 1 - factor;
    const int left = FloorDivide(t, twice);
    const int r = t - left * twice;  // 0 .. 2N-1
    const auto at = [&](int x) { return int{depth[std::clamp(x, 0, width - 1)]}; };
    const int numerator = at(left) * (twice - r) + at(left + 1) * r;
    return (numerator + factor) / twice;  // nearest, halves up
}

constexpr int64_t kFresh = -1;  // a fresh entry whose dot is chosen when a pixel receives it

// A circular list whose length is the current separation. Both resizes rebuild it with the next
// entry to be read at position 0.
struct Buffer {
    std::vector<int64_t> entries;
    int read = 0;

    // Drops the k entries that would have been read next; the rest keep their reading order.
    void Shrink(int k)
    {
        std::vector<int64_t> kept;
        const int length = static_cast<int>(entries.size());
        for (int j = k; j < length; ++j) kept.push_back(entries[size_t((read + j) % length)]);
        entries = kept;
        read = 0;
    }
    // Puts k fresh entries ahead of the old ones, so the very next pixels receive them.
    void Grow(int k)
    {
        std::vector<int64_t> grown(size_t(k), kFresh);
        const int length = static_cast<int>(entries.size());
        for (int j = 0; j < length; ++j) grown.push_back(entries[size_t((read + j) % length)]);
        entries = grown;
        read = 0;
    }
    int FreshCount() const { return static_cast<int>(std::count(entries.begin(), entries.end(), kFresh)); }
};

// The dot a pixel receiving a fresh entry shows: the dot of the pixel to
// its left while that dot's run there is shorter than N, if that pixel
// received a fresh entry too or fewer than N fresh entries wait in the
// buffer; otherwise a new one.
int64_t FreshDot(const LiteralOversampledLine& line, const std::vector<bool>& fresh, int waiting, int factor,
                 int64_t& nextDot)
{
    // The current pixel's dot is not in line.dots yet, so its size is this pixel's position, and v
    // - 1 is the left neighbour.
    const int v = static_cast<int>(line.dots.size());
    if (v > 0 && (fresh[size_t(v - 1)] || waiting < factor)) {
        int run = 0;
        while (run < v && line.dots[size_t(v - 1 - run)] == line.dots[size_t(v - 1)]) ++run;
        if (run < factor) return line.dots[size_t(v - 1)];
    }
    return nextDot++;
}

uint32_t DrawnValue(const DotRule& rule, int draw)
{
    switch (rule.style) {
    case OutputStyle::RandomColorRds: return uint32_t(draw & 15);
    case OutputStyle::CustomColorRds: return (draw & 16383) < rule.densityThreshold ? uint32_t(rule.colorRow) : 0u;
    default: return (draw & 16383) < rule.densityThreshold ? 1u : 0u;
    }
}

uint32_t BackgroundValue(const BackgroundRow& background, int column)
{
    // Columns past the background's width wrap round. Three-byte pixels are packed with the first
    // byte lowest, the order in which the blending step takes them apart.
    const uint8_t* p = background.pixels + background.bytesPerPixel * (column % background.width);
    if (background.bytesPerPixel == 1) return p[0];
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
}

// Rounds to single precision at a chosen point of a double calculation; moving or merging these
// calls can change the last bits and so a rounded separation.
float Single(double x) { return static_cast<float>(x); }

}  // namespace

double LiteralRealSeparation(const GenerationSettings& settings, double d)
{
    const double width = settings.patternWidth;
    const double c1 = Single(1.0 / 110.0);
    const double c2 = Single(0.05);
    const double e = std::trunc(settings.dotsPerInch * 2.5);
    const double rho = Single((100 - settings.depthFactor) * c1 + c2);
    const double shift = Single(width * rho);
    switch (settings.depthMapping) {
    case DepthMapping::MaximizeLevels:
        return d < width ? width - std::trunc(d) : width;
    case DepthMapping::MaximizeDepth:
        return width - Single(d * shift / 255.0);
    case DepthMapping::MaximizeQuality:
        break;
    }
    // At d = 0, k equals K, so den comes to K * e / width and, for a nonzero K, the quotient is
    // the pattern width apart from rounding.
    const double K = Single(Single(255.0 * Single(shift - e)) / Single(e * Single(rho - 1.0)));
    const double R = Single(Single(e / width) - 1.0);
    const double k = Single(K - d);
    const double den = Single(K * R + k);
    const double num = Single(e * k);
    return num / den;
}

LiteralOversampledLine LiteralOversampleLine(const uint16_t* depth, int width, const GenerationSettings& settings,
                                             int factor, const DotRule& rule, const OversampleColors& colors,
                                             RandomGenerator& random)
{
    const bool dual = rule.style == OutputStyle::DualImageStereogram;
    const int virtualWidth = width * factor;
    LiteralOversampledLine line;
    for (int v = 0; v < virtualWidth; ++v) {
        // Dividing by 257 maps 16-bit depth onto 0 to 255, as 65535 / 257 = 255, and keeps the
        // fraction.
        const double d = VirtualLevel(depth, width, factor, v) / 257.0;
        line.separations.push_back(static_cast<int>(std::floor(factor * LiteralRealSeparation(settings, d) + 0.5)));
    }

    Buffer buffer;
    // The dual style starts from the last virtual pixel left of the middle: with halfWidth 4 and N
    // = 3 that is 11. The first pass of the walk then resizes to pixel 0's own separation.
    int length = line.separations[size_t(dual ? rule.halfWidth * factor - 1 : 0)];
    buffer.entries.assign(size_t(length), kFresh);
    std::vector<bool> fresh;  // whether each pixel received a fresh entry
    int64_t nextDot = 0;
    for (int v = 0; v < virtualWidth; ++v) {
        const int s = line.separations[size_t(v)];
        if (s < length) buffer.Shrink(length - s);
        if (s > length) buffer.Grow(s - length);
        length = s;
        // Taken after the resize, which replaces the entries. Writing the dot through this
        // reference is what makes it come round again one separation later.
        int64_t& entry = buffer.entries[size_t(buffer.read)];
        fresh.push_back(entry == kFresh);
        // The entry still counts as fresh here, so the waiting count includes it.
        if (entry == kFresh) entry = FreshDot(line, fresh, buffer.FreshCount(), factor, nextDot);
        line.dots.push_back(entry);
        buffer.read = (buffer.read + 1) % length;
    }
    line.created = static_cast<uint32_t>(nextDot);

    std::vector<uint32_t> dotValue;
    // Drawn in the dual style too, where the values go unused, so the generator advances by one
    // draw per dot in either case.
    for (int64_t d = 0; d < nextDot; ++d) dotValue.push_back(DrawnValue(rule, random.NextRandom()));
    std::map<int64_t, int> firstColumn;
    for (int v = 0; v < virtualWidth; ++v) {
        const int64_t dot = line.dots[size_t(v)];
        if (dual) {
            // emplace leaves an existing entry alone, so a dot keeps the column where it first
            // appeared.
            const int first = firstColumn.emplace(dot, v).first->second;
            line.values.push_back(BackgroundValue(rule.background, first / factor));
        } else {
            line.values.push_back(dotValue[size_t(dot)]);
        }
    }

    const bool packed = dual && rule.background.bytesPerPixel == 3;
    for (int x = 0; x < width; ++x) {
        int sum[3] = {0, 0, 0};
        for (int j = 0; j < factor; ++j) {
            const uint32_t value = line.values[size_t(x * factor + j)];
            // Three-byte background values are already colours; other values are indices into the
            // packed colours.
            const uint32_t color = packed ? value : colors.packed[value];
            for (int c = 0; c < 3; ++c) sum[c] += static_cast<int>((color >> (8 * c)) & 255u);
        }
        // Rounds to nearest with halves up: a sum of 10 over N = 4 gives (20 + 4) / 8 = 3. Grey
        // output takes only the lowest channel.
        for (int c = 0; c < (colors.grey ? 1 : 3); ++c)
            line.blended.push_back(static_cast<uint8_t>((2 * sum[c] + factor) / (2 * factor)));
    }
    return line;
}

}  // namespace miragedots::testing
