#include "HiddenSurfaceLine.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace miragedots {

HiddenSurfaceGeometry::HiddenSurfaceGeometry(int largestLevel, int patternWidth, int depthFactor, int factor)
    : largest_(std::max(largestLevel, 1)), eyeSeparation_(2 * patternWidth * factor), mu_(depthFactor / 150.0)
{
    // An 8-bit line may carry any byte level: levels beyond the largest
    // (none of our readers gives one) stand at the near plane.
    const size_t levels = static_cast<size_t>(std::max(largest_, 255)) + 1;
    z_.resize(levels);
    separation_.resize(levels);
    reach_.resize(levels);
    lowestHiding_.resize(levels);
    steadySlope_.resize(levels);
    const double E = eyeSeparation_;
    for (size_t level = 0; level < levels; ++level) {
        const float z = static_cast<float>(std::min<int>(static_cast<int>(level), largest_)) /
                        static_cast<float>(largest_);
        z_[level] = z;
        separation_[level] = static_cast<int32_t>(std::floor((1 - mu_ * z) * E / (2 - mu_ * z) + 0.5));
        // The first t whose zt reaches 1, found near where exact arithmetic
        // puts it; zt never falls as t grows.
        const double step = 2 * (2 - mu_ * z) / (mu_ * E);
        int t = std::max(1, static_cast<int>(std::ceil((1 - z) / step)));
        while (t > 1 && SightHeight(z, t - 1) >= 1) --t;
        while (SightHeight(z, t) < 1) ++t;
        reach_[level] = t;
        // A surface whose steps nearby stay below the sight lines' rise
        // a column hides nothing: level L + t D lies below zt(t) for every
        // t when D / largest < step. The margin covers the roundings of
        // Z and zt, some 1e-7 each.
        const double rise = (step - 1e-5) * largest_;
        steadySlope_[level] = rise <= 0 ? -1 : static_cast<int32_t>(std::ceil(rise)) - 1;
        longestReach_ = std::max(longestReach_, t);
    }
    // Z never falls as the level grows.
    for (size_t level = 0; level < levels; ++level) {
        const float first = SightHeight(z_[level], 1);
        lowestHiding_[level] = static_cast<int32_t>(std::lower_bound(z_.begin(), z_.end(), first) - z_.begin());
    }
}

float HiddenSurfaceGeometry::SightHeight(float z, int t) const
{
    // The paper's zt = Z + 2*(2 - mu*Z)*t/(mu*E), in its order.
    return static_cast<float>(z + 2 * (2 - mu_ * z) * t / (mu_ * eyeSeparation_));
}

// The paper's chain walk: links left and right, keeping every class of
// linked pixels a chain from left to right, so no pixel is tied twice.
inline void HiddenSurfaceSynthesizer::Join(int left, int right)
{
    int32_t* same = same_.data();
    for (int k = same[left]; k != left && k != right; k = same[left]) {
        if (k < right) {
            left = k;
        } else {
            same[left] = right;
            left = right;
            right = k;
        }
    }
    same[left] = right;
}

// The largest of in[0 .. n-1] within `radius` entries of each, beyond the
// ends 0: the van Herk / Gil-Werman running maximum, three passes whatever
// the radius.
void HiddenSurfaceSynthesizer::RunningMaximum(const uint16_t* in, int n, int radius, uint16_t* out)
{
    const size_t window = 2 * static_cast<size_t>(radius) + 1;
    const size_t padded = static_cast<size_t>(n) + 2 * static_cast<size_t>(radius);
    ahead_.assign(padded, 0);
    behind_.resize(padded);
    uint16_t* row = ahead_.data();  // first the padded row itself
    std::copy(in, in + n, row + radius);
    for (size_t start = 0; start < padded; start += window) {
        const size_t end = std::min(start + window, padded);
        uint16_t highest = 0;
        for (size_t i = end; i-- > start;) behind_[i] = highest = std::max(highest, row[i]);
        highest = 0;
        for (size_t i = start; i < end; ++i) row[i] = highest = std::max(highest, row[i]);
    }
    const uint16_t* behind = behind_.data();
    const uint16_t* ahead = ahead_.data() + 2 * radius;
    for (int x = 0; x < n; ++x) out[x] = std::max(behind[x], ahead[x]);
}

// Two bounds on the neighbours within the longest reach of each pixel:
// their highest level, and the steepest step between two of them.
template <class Level>
void HiddenSurfaceSynthesizer::Bound(const Level* depth, int width, int radius)
{
    const size_t n = static_cast<size_t>(width);
    levels_.resize(n);
    steps_.resize(n);
    highest_.resize(n);
    steepest_.resize(n);
    for (size_t x = 0; x < n; ++x) levels_[x] = depth[x];
    for (size_t x = 0; x + 1 < n; ++x) {
        const int step = int{depth[x + 1]} - int{depth[x]};
        steps_[x] = static_cast<uint16_t>(step < 0 ? -step : step);
    }
    steps_[n - 1] = 0;
    RunningMaximum(levels_.data(), width, radius, highest_.data());
    RunningMaximum(steps_.data(), width, radius, steepest_.data());
}

// The paper's visibility loop, a column outside the row counting as Z = 0.
template <class Level>
bool HiddenSurfaceSynthesizer::VisibleByLoop(const Level* depth, int width, int x,
                                             const HiddenSurfaceGeometry& geometry) const
{
    const float z = geometry.Z(depth[x]);
    const auto zAt = [&](int column) { return column < 0 || column >= width ? 0.0f : geometry.Z(depth[column]); };
    int t = 1;
    float zt = 0;
    bool visible = true;
    do {
        zt = geometry.SightHeight(z, t);
        visible = zAt(x - t) < zt && zAt(x + t) < zt;
        ++t;
    } while (visible && zt < 1);
    return visible;
}

// Whether the point at x is visible to both eyes, the line bounded.
template <class Level>
inline bool HiddenSurfaceSynthesizer::Visible(const Level* depth, int width, int x,
                                              const HiddenSurfaceGeometry& geometry)
{
    const int level = depth[x];
    if (highest_[static_cast<size_t>(x)] < geometry.LowestHidingLevel(level) ||
        steepest_[static_cast<size_t>(x)] <= geometry.SteadySlope(level)) {
        return true;  // nothing within reach rises to the sight lines
    }
    ++looped_;
    return VisibleByLoop(depth, width, x, geometry);
}

template <class Level, bool kBounded>
uint32_t HiddenSurfaceSynthesizer::LinkLine(const Level* depth, int width, const HiddenSurfaceGeometry& geometry)
{
    width_ = std::max(width, 0);
    same_.resize(static_cast<size_t>(width_));
    std::iota(same_.begin(), same_.end(), 0);
    looped_ = 0;
    if (width_ == 0) return 0;
    if constexpr (kBounded) Bound(depth, width, geometry.longestReach());
    for (int x = 0; x < width; ++x) {
        const int level = depth[x];
        const int s = geometry.Separation(level);
        const int left = x - s / 2;
        const int right = left + s;
        if (left < 0 || right >= width) continue;
        bool visible = false;
        if constexpr (kBounded) {
            visible = Visible(depth, width, x, geometry);
        } else {
            ++looped_;
            visible = VisibleByLoop(depth, width, x, geometry);
        }
        if (visible) Join(left, right);
    }
    uint32_t free = 0;
    for (int x = 0; x < width; ++x) free += same_[static_cast<size_t>(x)] == x;
    return free;
}

template <class Level>
uint32_t HiddenSurfaceSynthesizer::Link(const Level* depth, int width, const HiddenSurfaceGeometry& geometry)
{
    return LinkLine<Level, true>(depth, width, geometry);
}

template <class Level>
uint32_t HiddenSurfaceSynthesizer::LinkPlainly(const Level* depth, int width, const HiddenSurfaceGeometry& geometry)
{
    return LinkLine<Level, false>(depth, width, geometry);
}

template <class Level>
uint32_t HiddenSurfaceSynthesizer::CountEchoes(const Level* depth, int width, const HiddenSurfaceGeometry& geometry,
                                               const int32_t* partner)
{
    if (width <= 0) return 0;
    Bound(depth, width, geometry.longestReach());
    looped_ = 0;
    uint32_t echoes = 0;
    for (int x = 0; x < width; ++x) {
        const int p = partner[x];
        if (p == x) continue;
        echoes += !Visible(depth, width, x + (p - x) / 2, geometry);
    }
    return echoes;
}

void HiddenSurfaceSynthesizer::PartnersOfIndices(const uint32_t* indices, int width, std::vector<int32_t>& partner)
{
    partner.resize(static_cast<size_t>(std::max(width, 0)));
    uint32_t highest = 0;
    for (int x = 0; x < width; ++x) highest = std::max(highest, indices[x]);
    std::vector<int32_t> latest(static_cast<size_t>(highest) + 1, -1);  // the leftmost pixel seen so far, by index
    for (int x = width - 1; x >= 0; --x) {
        int32_t& seen = latest[indices[x]];
        partner[static_cast<size_t>(x)] = seen < 0 ? x : seen;
        seen = x;
    }
}

template uint32_t HiddenSurfaceSynthesizer::CountEchoes(const uint8_t*, int, const HiddenSurfaceGeometry&, const int32_t*);
template uint32_t HiddenSurfaceSynthesizer::CountEchoes(const uint16_t*, int, const HiddenSurfaceGeometry&, const int32_t*);
template uint32_t HiddenSurfaceSynthesizer::Link(const uint8_t*, int, const HiddenSurfaceGeometry&);
template uint32_t HiddenSurfaceSynthesizer::Link(const uint16_t*, int, const HiddenSurfaceGeometry&);
template uint32_t HiddenSurfaceSynthesizer::LinkPlainly(const uint8_t*, int, const HiddenSurfaceGeometry&);
template uint32_t HiddenSurfaceSynthesizer::LinkPlainly(const uint16_t*, int, const HiddenSurfaceGeometry&);

void HiddenSurfaceSynthesizer::Colour(const DotRule& rule, RandomGenerator& random, uint8_t* values) const
{
    const int32_t* same = same_.data();
    const int width = width_;
    if (rule.style == OutputStyle::DualImageStereogram) {
        // A free pixel shows the background pixel at its column; it still
        // takes its draw, so the generator runs as in the other styles.
        const int bytes = rule.background.bytesPerPixel;
        const uint8_t* background = rule.background.pixels;
        for (int x = width - 1; x >= 0; --x) {
            uint8_t* pixel = values + static_cast<size_t>(x) * static_cast<size_t>(bytes);
            if (same[x] == x) {
                random.NextRandom();
                const uint8_t* from = background + static_cast<size_t>(x % rule.background.width) * static_cast<size_t>(bytes);
                std::copy(from, from + bytes, pixel);
            } else {
                const uint8_t* from = values + static_cast<size_t>(same[x]) * static_cast<size_t>(bytes);
                std::copy(from, from + bytes, pixel);
            }
        }
        return;
    }
    WithDrawnValues(rule, [&](const auto& valueOf) {
        uint32_t state = random.state();
        for (int x = width - 1; x >= 0; --x) {
            if (same[x] == x) {
                state = RandomGenerator::Step(state);
                values[x] = static_cast<uint8_t>(valueOf(RandomGenerator::ResultOf(state)));
            } else {
                values[x] = values[same[x]];
            }
        }
        random.set_state(state);
        return 0u;
    });
}

}  // namespace miragedots
