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
    const auto lowestReaching = [&](float height) {
        return static_cast<int32_t>(std::lower_bound(z_.begin(), z_.end(), height) - z_.begin());
    };
    for (size_t level = 0; level < levels; ++level) lowestHiding_[level] = lowestReaching(SightHeight(z_[level], 1));
    facts_.resize(levels);
    for (size_t level = 0; level < levels; ++level)
        facts_[level] = LevelFacts{separation_[level], lowestHiding_[level], steadySlope_[level]};
    // Byte levels: the lowest level reaching zt(t) for every level and t.
    if (levels == 256 && longestReach_ <= kLongestTabledReach) {
        hidingStride_ = static_cast<size_t>(longestReach_) + 1;
        hiding_.assign(levels * hidingStride_, static_cast<uint16_t>(levels));
        for (size_t level = 0; level < levels; ++level)
            for (int t = 1; t <= reach_[level]; ++t)
                hiding_[level * hidingStride_ + static_cast<size_t>(t)] =
                    static_cast<uint16_t>(lowestReaching(SightHeight(z_[level], t)));
    }
}

float HiddenSurfaceGeometry::SightHeight(float z, int t) const
{
    // The paper's zt = Z + 2*(2 - mu*Z)*t/(mu*E), in its order.
    return static_cast<float>(z + 2 * (2 - mu_ * z) * t / (mu_ * eyeSeparation_));
}

// The paper's chain walk: links left and right, keeping every class of
// linked pixels a chain from left to right, so no pixel is tied twice.
inline int HiddenSurfaceSynthesizer::Join(int left, int right)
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
    const int tied = same[left] == left;  // a free pixel is tied, not a tie moved
    same[left] = right;
    return tied;
}

// Two bounds on the neighbours within the longest reach W of each pixel:
// their highest level, and the steepest step between two of them. They
// are kept for blocks of W pixels, each block taking the maxima of itself
// and its two neighbours: pixel x of block k looks at most W columns
// either side, all within blocks k - 1 to k + 1. The row is also kept
// with W levels 0 either side, for the loop to look past its ends.
template <class Level>
void HiddenSurfaceSynthesizer::Bound(const Level* depth, int width, int radius)
{
    const size_t n = static_cast<size_t>(width);
    const size_t block = static_cast<size_t>(std::max(radius, 1));
    const size_t blocks = (n + block - 1) / block;
    padding_ = radius;
    padded_.assign(n + 2 * static_cast<size_t>(radius) + 1, 0);
    uint16_t* row = padded_.data() + radius;
    for (size_t x = 0; x < n; ++x) row[x] = depth[x];
    blockHighest_.assign(blocks + 2, 0);
    blockSteepest_.assign(blocks + 2, 0);
    for (size_t k = 0; k < blocks; ++k) {
        const size_t start = k * block;
        const size_t end = std::min(start + block, n);
        uint16_t highest = 0;
        for (size_t x = start; x < end; ++x) highest = std::max(highest, row[x]);
        // The step from the last pixel on (to the padding) is never looked at.
        uint16_t steepest = 0;
        const size_t stepsEnd = std::min(end, n - 1);
        for (size_t x = start; x < stepsEnd; ++x) {
            const int step = int{row[x + 1]} - int{row[x]};
            steepest = std::max(steepest, static_cast<uint16_t>(step < 0 ? -step : step));
        }
        blockHighest_[k + 1] = highest;
        blockSteepest_[k + 1] = steepest;
    }
    highest_.resize(blocks);
    steepest_.resize(blocks);
    for (size_t k = 0; k < blocks; ++k) {
        highest_[k] = std::max({blockHighest_[k], blockHighest_[k + 1], blockHighest_[k + 2]});
        steepest_[k] = std::max({blockSteepest_[k], blockSteepest_[k + 1], blockSteepest_[k + 2]});
    }
    block_ = static_cast<int>(block);
}

// The paper's visibility loop, a column outside the row counting as Z = 0.
// For byte levels zt(t) is tabled as the lowest level that reaches it.
template <class Level>
bool HiddenSurfaceSynthesizer::VisibleByLoop(const Level* depth, int width, int x,
                                             const HiddenSurfaceGeometry& geometry) const
{
    const int level = depth[x];
    if constexpr (sizeof(Level) == 1) {
        if (geometry.HasHidingTable() && padding_ >= geometry.Reach(level)) {
            const uint16_t* row = padded_.data() + padding_ + x;
            const uint16_t* hiding = geometry.HidingLevels(level);
            const int reach = geometry.Reach(level);
            for (int t = 1; t <= reach; ++t) {
                if (row[-t] >= hiding[t] || row[t] >= hiding[t]) return false;
            }
            return true;
        }
    }
    const float z = geometry.Z(level);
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
    const HiddenSurfaceGeometry::LevelFacts& facts = geometry.Facts(depth[x]);
    const size_t k = static_cast<size_t>(x / block_);
    if (highest_[k] < facts.lowestHiding || steepest_[k] <= facts.steadySlope) {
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
    Bound(depth, width, geometry.longestReach());
    int free = width;
    for (int start = 0, k = 0; start < width; start += block_, ++k) {
        const int end = std::min(start + block_, width);
        const uint16_t highest = highest_[static_cast<size_t>(k)];
        const uint16_t steepest = steepest_[static_cast<size_t>(k)];
        for (int x = start; x < end; ++x) {
            const HiddenSurfaceGeometry::LevelFacts& facts = geometry.Facts(depth[x]);
            const int left = x - facts.separation / 2;
            const int right = left + facts.separation;
            if (left < 0 || right >= width) continue;
            bool visible = false;
            if (kBounded && (highest < facts.lowestHiding || steepest <= facts.steadySlope)) {
                visible = true;  // nothing within reach rises to the sight lines
            } else {
                ++looped_;
                visible = VisibleByLoop(depth, width, x, geometry);
            }
            if (visible) free -= Join(left, right);
        }
    }
    return static_cast<uint32_t>(free);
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
