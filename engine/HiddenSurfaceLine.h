#pragma once

#include <cstdint>
#include <vector>

#include "LineSynthesizer.h"
#include "RandomGenerator.h"

namespace miragedots {

// The geometry of hidden-surface lines (Thimbleby, Inglis and Witten,
// IEEE Computer, October 1994), tabled per depth level once a run:
//   Z = level / largest level, 0 far, 1 near;
//   E = 2 x pattern width (times the oversampling factor), so the far
//       plane repeats at the pattern width;
//   mu = depth factor / 150 (the default 50 gives the paper's 1/3);
//   s(Z) = round((1 - mu Z) E / (2 - mu Z)), round(v) = floor(v + 0.5);
//   zt(t) = Z + 2 (2 - mu Z) t / (mu E), the height at t columns either
//       side of the sight lines from the point to the eyes.
// The arithmetic is the paper's: Z and zt single precision, the rest double.
class HiddenSurfaceGeometry {
public:
    HiddenSurfaceGeometry() = default;
    HiddenSurfaceGeometry(int largestLevel, int patternWidth, int depthFactor, int factor = 1);

    int largestLevel() const { return largest_; }
    int eyeSeparation() const { return eyeSeparation_; }
    double mu() const { return mu_; }
    float Z(int level) const { return z_[static_cast<size_t>(level)]; }
    int Separation(int level) const { return separation_[static_cast<size_t>(level)]; }
    // zt(t) for a point at depth z, as the paper computes it.
    float SightHeight(float z, int t) const;
    // The steps the visibility test takes at most for a point at this
    // level: the first t whose zt reaches 1.
    int Reach(int level) const { return reach_[static_cast<size_t>(level)]; }
    int longestReach() const { return longestReach_; }
    // The lowest level whose Z is at least zt(1) of this level's point: a
    // neighbour below it hides nothing from a point at this level.
    int LowestHidingLevel(int level) const { return lowestHiding_[static_cast<size_t>(level)]; }
    // The steepest step between neighbouring levels (in levels a column)
    // that cannot rise to the sight lines of a point at this level: -1
    // where none is that gentle.
    int SteadySlope(int level) const { return steadySlope_[static_cast<size_t>(level)]; }

    // The three a point's link needs, together.
    struct LevelFacts {
        int32_t separation;
        int32_t lowestHiding;
        int32_t steadySlope;
    };
    const LevelFacts& Facts(int level) const { return facts_[static_cast<size_t>(level)]; }
    // Byte levels (largest level at most 255) with a reach of at most
    // kLongestTabledReach: HidingLevels(level)[t], t = 1 .. Reach(level),
    // is the lowest level whose Z is at least zt(t), 256 when none is.
    bool HasHidingTable() const { return !hiding_.empty(); }
    const uint16_t* HidingLevels(int level) const { return hiding_.data() + static_cast<size_t>(level) * hidingStride_; }
    static constexpr int kLongestTabledReach = 4096;

private:
    int largest_ = 255;
    int eyeSeparation_ = 120;
    double mu_ = 1.0 / 3.0;
    std::vector<float> z_;
    std::vector<int32_t> separation_;
    std::vector<int32_t> reach_;
    std::vector<int32_t> lowestHiding_;
    std::vector<int32_t> steadySlope_;
    std::vector<LevelFacts> facts_;
    std::vector<uint16_t> hiding_;
    size_t hidingStride_ = 0;
    int longestReach_ = 0;
};

// Makes one line the paper's way: each point visible to both eyes links
// the pixels left = x - s/2 and right = left + s through the same[] chain,
// then the pixels are coloured from right to left, a free pixel taking a
// fresh dot (one draw of the generator each), a linked one its partner's.
// Depth of output pixel x is depth[x]: no margin, no shift.
//
// Most points are decided at once. Two maxima over the blocks of the
// longest reach around each point bound every neighbour the visibility
// test could look at: their highest level, and their steepest step. A point is visible
// without the loop when the highest lies below zt(1), or when the steepest
// step is gentler than the sight lines rise a column (a smooth surface
// never rises to them). Only points near a step up run the paper's loop.
// The links are those of the plain loop either way.
class HiddenSurfaceSynthesizer {
public:
    // Links the line and returns the number of free pixels: the generator
    // steps its colouring takes. Then Colour makes the values of the line
    // last linked. Width up to 8191 x the oversampling factor.
    template <class Level>
    uint32_t Link(const Level* depth, int width, const HiddenSurfaceGeometry& geometry);
    // Writes width values (three bytes a pixel for a true-colour
    // background) and advances `random` by one step per free pixel.
    void Colour(const DotRule& rule, RandomGenerator& random, uint8_t* values) const;

    template <class Level>
    uint32_t Synthesize(const Level* depth, int width, const HiddenSurfaceGeometry& geometry, const DotRule& rule,
                        RandomGenerator& random, uint8_t* values)
    {
        const uint32_t free = Link(depth, width, geometry);
        Colour(rule, random, values);
        return free;
    }

    // The last line's links: same()[x] == x for a free pixel, else the
    // pixel to its right whose dot pixel x copies.
    const std::vector<int32_t>& same() const { return same_; }
    int width() const { return width_; }
    // How many points of the last line ran the visibility loop.
    int pointsLooped() const { return looped_; }
    // The echo score of a line whose dots tie each pixel x to partner[x]
    // (the nearest pixel to its right with the same dot, or x itself):
    // the ties whose point, the surface midway between the two pixels,
    // the paper's visibility test finds hidden from one eye. `depth`: the
    // line as the picture shows it, without margin. Any linked line's
    // links are lost.
    template <class Level>
    uint32_t CountEchoes(const Level* depth, int width, const HiddenSurfaceGeometry& geometry, const int32_t* partner);
    // Partners from the pattern index of every pixel.
    static void PartnersOfIndices(const uint32_t* indices, int width, std::vector<int32_t>& partner);

    // Links made with the plain loop at every point, for tests and timing.
    template <class Level>
    uint32_t LinkPlainly(const Level* depth, int width, const HiddenSurfaceGeometry& geometry);

private:
    template <class Level, bool kBounded>
    uint32_t LinkLine(const Level* depth, int width, const HiddenSurfaceGeometry& geometry);
    template <class Level>
    void Bound(const Level* depth, int width, int radius);
    template <class Level>
    bool Visible(const Level* depth, int width, int x, const HiddenSurfaceGeometry& geometry);
    template <class Level>
    bool VisibleByLoop(const Level* depth, int width, int x, const HiddenSurfaceGeometry& geometry) const;
    int Join(int left, int right);  // 1 when a free pixel was tied

    std::vector<int32_t> same_;
    std::vector<uint16_t> padded_;         // the line's levels, `padding_` levels 0 either side
    int padding_ = 0;
    int block_ = 1;                        // pixels a block
    std::vector<uint16_t> blockHighest_;   // of each block, with a block of 0 either side
    std::vector<uint16_t> blockSteepest_;  // the largest |level x+1 - level x| of its x
    std::vector<uint16_t> highest_;        // of each block and its two neighbours
    std::vector<uint16_t> steepest_;
    int width_ = 0;
    int looped_ = 0;
};

extern template uint32_t HiddenSurfaceSynthesizer::Link(const uint8_t*, int, const HiddenSurfaceGeometry&);
extern template uint32_t HiddenSurfaceSynthesizer::Link(const uint16_t*, int, const HiddenSurfaceGeometry&);
extern template uint32_t HiddenSurfaceSynthesizer::LinkPlainly(const uint8_t*, int, const HiddenSurfaceGeometry&);
extern template uint32_t HiddenSurfaceSynthesizer::LinkPlainly(const uint16_t*, int, const HiddenSurfaceGeometry&);
extern template uint32_t HiddenSurfaceSynthesizer::CountEchoes(const uint8_t*, int, const HiddenSurfaceGeometry&,
                                                               const int32_t*);
extern template uint32_t HiddenSurfaceSynthesizer::CountEchoes(const uint16_t*, int, const HiddenSurfaceGeometry&,
                                                               const int32_t*);

}  // namespace miragedots
