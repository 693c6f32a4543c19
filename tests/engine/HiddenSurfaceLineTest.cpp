/*
 * Checks the synthesizer's links, echo counts and coloured rows against a slow, literal rendering
 * of the paper's algorithm, entry for entry. Most tests start from a row of integer levels that
 * takes two paths: converted to float depths for the literal model, and narrowed to 8 or 16 bits
 * for HiddenSurfaceSynthesizer. The two partner arrays are then compared, where an entry holds the
 * pixel tied on the right, or its own column if there is none. The geometry supplies eye
 * separation and mu to both sides, so its figures are checked separately against the formulas. The
 * last tests aim at the shortcuts that decide a point without running the visibility loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/HiddenSurfaceLine.h"
#include "engine/LineSynthesizer.h"
#include "testkit/LiteralHiddenSurfaceModel.h"

namespace miragedots {
namespace {

using testing::DepthsOfLevels;
using testing::LiteralHiddenSurfaceLinks;
using testing::LiteralHiddenSurfaceRow;

// Rows of depth levels, 0 far to `largest` near.
struct Row {
    // Goes into the failure traces, and the hidden-point test selects its rows by it, so a row
    // renamed in RowsOf would silently drop out of that test.
    std::string name;
    std::vector<int> levels;
};

// Gives the same rows on each call with the same arguments. Works down to a width of 1, where the
// shapes collapse to a single column.
std::vector<Row> RowsOf(int width, int largest)
{
    std::vector<Row> rows;
    // Calls level(x) once per column from left to right, an order the random rows depend on, and
    // clamps the result so that it fits the level type chosen by the caller.
    const auto make = [&](const std::string& name, auto level) {
        Row row{name, std::vector<int>(static_cast<size_t>(width))};
        for (int x = 0; x < width; ++x) row.levels[static_cast<size_t>(x)] = std::clamp(level(x), 0, largest);
        rows.push_back(row);
    };
    make("flat far", [](int) { return 0; });
    make("flat middle", [&](int) { return largest / 2; });
    make("flat near", [&](int) { return largest; });
    make("near box", [&](int x) { return x >= width / 3 && x < 2 * width / 3 ? largest : 0; });
    make("two steps up", [&](int x) { return x < width / 4 ? 0 : x < width / 2 ? largest / 3 : largest; });
    make("box on a plate", [&](int x) {
        return x >= width / 2 && x < width / 2 + width / 5 ? largest : x >= width / 5 ? largest / 4 : 0;
    });
    for (const int bar : {1, 2, 3, 7}) {
        make("thin bar " + std::to_string(bar), [&, bar](int x) { return x >= width / 2 && x < width / 2 + bar ? largest : 0; });
        make("thin far slit " + std::to_string(bar),
             [&, bar](int x) { return x >= width / 2 && x < width / 2 + bar ? 0 : largest * 2 / 3; });
    }
    // A half circle in cross-section with a radius of a third of the width. With width 300 and
    // largest 255, column 210 has u = 60 / 100 = 0.6 and level 255 * 0.8 = 204. Outside the radius
    // the root would be of a negative number, hence the test on u * u.
    make("dome", [&](int x) {
        const double u = (x - width / 2.0) / (width / 3.0);
        return u * u < 1 ? static_cast<int>(std::lround(largest * std::sqrt(1 - u * u))) : 0;
    });
    // The max keeps a width of 1 from dividing by zero; its only column gets level 0.
    make("ramp up", [&](int x) { return static_cast<int>(static_cast<long long>(largest) * x / std::max(width - 1, 1)); });
    make("ramp down", [&](int x) { return static_cast<int>(static_cast<long long>(largest) * (width - 1 - x) / std::max(width - 1, 1)); });
    // Climbs about a twentieth of the range per column and wraps: for 255 that is 12 a column, so
    // column 21 has 252 and column 22 has 264 % 256 = 8. For 15 the quotient is 0, and the max
    // raises the step to 1.
    make("steep ramp", [&](int x) { return (x * std::max(largest / 20, 1)) % (largest + 1); });
    make("sawtooth", [&](int x) { return (x % 17) * largest / 16; });
    // A fixed seed, and plain modulo instead of a standard distribution, whose results differ
    // between library implementations. Both random rows draw from this one generator, so inserting
    // a row that draws before them changes their contents.
    std::mt19937 rng(7);
    make("noise", [&](int) { return static_cast<int>(rng() % static_cast<unsigned>(largest + 1)); });
    make("sparse spikes", [&](int) { return rng() % 23 == 0 ? largest : 0; });
    return rows;
}

// Level has to be named by the caller, as it can't be deduced from the argument. Entries are
// narrowed without a check, so they must already fit: a level of 256 would become 0 in uint8_t.
template <class Level>
std::vector<Level> LevelsAs(const std::vector<int>& levels)
{
    return std::vector<Level>(levels.begin(), levels.end());
}

struct Setting {
    int patternWidth;
    int depthFactor;
};
// Covers odd and even pattern widths and mu from 1/150 up to 2/3, with eye separations from 20 to
// 400 pixels.
constexpr Setting kSettings[] = {{60, 50}, {10, 1}, {61, 100}, {25, 73}, {200, 50}, {90, 10}};

// Runs each setting over each row shape. It must return void, because the ASSERT macros leave by a
// plain return; they end only this call, so the calls after it in the test still run.
template <class Level>
void ExpectModelsLinks(int largest, int width)
{
    for (const Setting& setting : kSettings) {
        const HiddenSurfaceGeometry geometry(largest, setting.patternWidth, setting.depthFactor);
        // The model below is fed the geometry's own eye separation and mu. Without these two
        // checks an error in them would reach both sides and the links would still agree.
        ASSERT_EQ(geometry.eyeSeparation(), 2 * setting.patternWidth);
        ASSERT_DOUBLE_EQ(geometry.mu(), setting.depthFactor / 150.0);
        for (const Row& row : RowsOf(width, largest)) {
            SCOPED_TRACE(row.name + ", pattern width " + std::to_string(setting.patternWidth) + ", depth factor " +
                         std::to_string(setting.depthFactor) + ", largest level " + std::to_string(largest));
            const std::vector<int> model =
                LiteralHiddenSurfaceLinks(DepthsOfLevels(row.levels, largest), geometry.eyeSeparation(), geometry.mu());
            const std::vector<Level> depth = LevelsAs<Level>(row.levels);
            HiddenSurfaceSynthesizer synthesizer;
            const uint32_t free = synthesizer.Link(depth.data(), width, geometry);
            ASSERT_EQ(std::vector<int>(synthesizer.same().begin(), synthesizer.same().end()), model);
            // A free pixel is one that is its own partner and so needs a colour of its own.
            // Partners {2, 1, 2} have two, columns 1 and 2.
            uint32_t modelFree = 0;
            for (int x = 0; x < width; ++x) modelFree += model[static_cast<size_t>(x)] == x;
            EXPECT_EQ(free, modelFree);
            synthesizer.LinkPlainly(depth.data(), width, geometry);
            ASSERT_EQ(std::vector<int>(synthesizer.same().begin(), synthesizer.same().end()), model);
        }
    }
}

TEST(HiddenSurfaceLineTest, LinksAreThePapersOnStepsBarsDomesAndRamps)
{
    ExpectModelsLinks<uint8_t>(255, 400);
    ExpectModelsLinks<uint8_t>(15, 333);  // a 16-colour BMP's levels
    ExpectModelsLinks<uint16_t>(65535, 401);
    ExpectModelsLinks<uint8_t>(255, 7);   // narrower than any separation
    // Both neighbours lie outside the line at each step of the test, and no pair fits, so the one
    // pixel is expected to be free.
    ExpectModelsLinks<uint8_t>(255, 1);
}

// The geometry's own figures, from the formulas: the default settings give
// the paper's mu = 1/3 and s(0) = E / 2 = the pattern width.
TEST(HiddenSurfaceLineTest, GeometryFollowsTheFormulas)
{
    const HiddenSurfaceGeometry geometry(255, 60, 50);
    EXPECT_EQ(geometry.eyeSeparation(), 120);
    EXPECT_DOUBLE_EQ(geometry.mu(), 1.0 / 3.0);
    EXPECT_EQ(geometry.Separation(0), 60);
    // s(1) = round((2/3) 120 / (5/3)) = 48; s(1/2) = round((5/6) 120 / (11/6)) = round(54.55) = 55.
    EXPECT_EQ(geometry.Separation(255), 48);
    EXPECT_FLOAT_EQ(geometry.Z(51), 0.2f);
    // zt(t) at Z = 0: 4 t / 40 = t / 10, so the test reaches 1 at t = 10.
    EXPECT_EQ(geometry.Reach(0), 10);
    // Reach shrinks as a point comes nearer, since its sight lines start higher, so the far
    // plane's value is the maximum.
    EXPECT_EQ(geometry.longestReach(), 10);
    // At Z = 1 the first step already gives 1 + 2 (2 - 1/3) / 40 = 1.083, past the near plane, so
    // one column is enough.
    EXPECT_EQ(geometry.Reach(255), 1);
    // The fourth argument scales the geometry horizontally: 4 * 120 = 480, and half of that for
    // the far plane.
    const HiddenSurfaceGeometry oversampled(255, 60, 50, 4);
    EXPECT_EQ(oversampled.eyeSeparation(), 480);
    EXPECT_EQ(oversampled.Separation(0), 240);
}

// A point beside a near box, hidden from one eye, is linked only by a run
// without the test; the program's run never ties its two pixels.
TEST(HiddenSurfaceLineTest, LinksOnlyARunWithoutTheTestMakesAreAbsent)
{
    const int width = 300;
    for (const Row& row : RowsOf(width, 255)) {
        if (row.name != "near box" && row.name != "box on a plate" && row.name != "thin bar 3") continue;
        SCOPED_TRACE(row.name);
        const HiddenSurfaceGeometry geometry(255, 60, 50);
        const std::vector<float> Z = DepthsOfLevels(row.levels, 255);
        // 120 and 1/3 are this geometry's eye separation and mu, so the literal run differs only
        // by its last argument, which turns the visibility test off.
        const std::vector<int> without = LiteralHiddenSurfaceLinks(Z, 120, 1.0 / 3.0, false);
        const std::vector<uint8_t> depth = LevelsAs<uint8_t>(row.levels);
        HiddenSurfaceSynthesizer synthesizer;
        synthesizer.Link(depth.data(), width, geometry);
        // Each pixel's class, by the rightmost pixel of its chain.
        const auto rootOf = [](const std::vector<int>& same, int x) {
            while (same[static_cast<size_t>(x)] != x) x = same[static_cast<size_t>(x)];
            // The walk ends at the pixel that is its own partner. With partners {3, 4, 2, 5, 4,
            // 5}, pixel 0 goes to 3 and then to 5.
            return x;
        };
        const std::vector<int> made(synthesizer.same().begin(), synthesizer.same().end());
        int onlyWithout = 0;
        for (int x = 0; x < width; ++x) {
            // The pair straddles x, with the odd pixel on the right: separation 55 gives x - 27
            // and x + 28. Pairs with an end outside the line are skipped, as they can't be linked.
            const int s = geometry.Separation(row.levels[static_cast<size_t>(x)]);
            const int left = x - s / 2;
            const int right = left + s;
            if (left < 0 || right >= width) continue;
            if (rootOf(without, left) != rootOf(without, right)) continue;
            // Points that fail the paper's test at x.
            bool visible = true;
            int t = 1;
            float zt = 0;
            do {
                // The general rise 2 (2 - mu Z) t / (mu E) with the numbers put in. For a far
                // point 4 columns from a box of depth 1, zt is 0.4 at t = 4, below the box, so the
                // point is hidden.
                zt = Z[static_cast<size_t>(x)] + 2 * (2 - Z[static_cast<size_t>(x)] / 3.0) * t / (120 / 3.0);
                // Columns outside the line count as the far plane. They can't hide a point,
                // because zt is above zero from the first step on.
                const float l = x - t < 0 ? 0.0f : Z[static_cast<size_t>(x - t)];
                const float r = x + t >= width ? 0.0f : Z[static_cast<size_t>(x + t)];
                visible = l < zt && r < zt;
                ++t;
            } while (visible && zt < 1);
            if (visible) continue;
            // Classes are compared rather than direct partners, since two pixels can also be tied
            // through others in their chain.
            if (rootOf(made, left) == rootOf(made, right)) {
                ADD_FAILURE() << "the hidden point at " << x << " ties " << left << " and " << right;
            }
            ++onlyWithout;
        }
        // Keeps the test from passing on a row where no hidden point was examined.
        EXPECT_GT(onlyWithout, 0) << "the map hides nothing";
    }
}

// The paper's visibility test at column x, written out again.
bool PaperSeesBoth(const std::vector<float>& Z, int x, int E, double mu)
{
    const int width = static_cast<int>(Z.size());
    bool visible = true;
    int t = 1;
    float zt = 0;
    do {
        zt = Z[static_cast<size_t>(x)] + 2 * (2 - mu * Z[static_cast<size_t>(x)]) * t / (mu * E);
        const float l = x - t < 0 ? 0.0f : Z[static_cast<size_t>(x - t)];
        const float r = x + t >= width ? 0.0f : Z[static_cast<size_t>(x + t)];
        visible = l < zt && r < zt;
        ++t;
    } while (visible && zt < 1);
    return visible;
}

// The echo score counts the ties whose midpoint the paper's test finds
// hidden: many in the rows of a run without the test, by the same count
// as a plain count over the ties.
TEST(HiddenSurfaceLineTest, EchoesAreTiesWhosePointOneEyeCannotSee)
{
    const int width = 360;
    const HiddenSurfaceGeometry geometry(255, 50, 60);
    uint32_t withoutTotal = 0;
    for (const Row& row : RowsOf(width, 255)) {
        SCOPED_TRACE(row.name);
        const std::vector<float> Z = DepthsOfLevels(row.levels, 255);
        const std::vector<uint8_t> depth = LevelsAs<uint8_t>(row.levels);
        for (const bool test : {false, true}) {
            const std::vector<int> same = LiteralHiddenSurfaceLinks(Z, geometry.eyeSeparation(), geometry.mu(), test);
            uint32_t expected = 0;
            for (int x = 0; x < width; ++x) {
                const int p = same[static_cast<size_t>(x)];
                // The midpoint recovers the column that made the tie: a separation of 45 puts the
                // left pixel 22 before it, and 45 / 2 is 22 again. A pixel that is its own partner
                // has no tie to judge.
                if (p != x) expected += !PaperSeesBoth(Z, x + (p - x) / 2, geometry.eyeSeparation(), geometry.mu());
            }
            const std::vector<int32_t> partners(same.begin(), same.end());
            HiddenSurfaceSynthesizer synthesizer;
            EXPECT_EQ(synthesizer.CountEchoes(depth.data(), width, geometry, partners.data()), expected);
            if (!test) withoutTotal += expected;
        }
    }
    // Equal counts would say little if they were all zero, so the runs without the test must
    // supply a fair number of hidden ties.
    EXPECT_GT(withoutTotal, 100u);
}

// Partners from pattern indices: the next pixel to the right with the same index.
TEST(HiddenSurfaceLineTest, PartnersOfIndicesAreTheNextPixelsWithTheirIndex)
{
    // Index 0 sits at columns 0, 3 and 7, giving partners 3, 7 and, for the last, 7 itself.
    // Indices 3 and 4 occur once, so columns 5 and 8 are their own partners.
    const std::vector<uint32_t> indices = {0, 1, 2, 0, 1, 3, 2, 0, 4};
    std::vector<int32_t> partners;
    HiddenSurfaceSynthesizer::PartnersOfIndices(indices.data(), static_cast<int>(indices.size()), partners);
    EXPECT_EQ(partners, (std::vector<int32_t>{3, 4, 6, 7, 4, 5, 6, 7, 8}));
}

// On a flat map the far plane repeats at the pattern width in both modes:
// the hidden-surface links tie exactly the pixels the pattern walk ties.
TEST(HiddenSurfaceLineTest, AFlatMapTiesThePixelsThePatternWalkTies)
{
    for (const int patternWidth : {10, 60, 61, 97}) {
        SCOPED_TRACE(patternWidth);
        // Not a multiple of the pattern width, so the last repeat is cut short. At pattern width
        // 10 the line has 63 columns: 0 to 52 are tied, 53 to 62 have nothing far enough to the
        // right.
        const int width = 5 * patternWidth + 13;
        GenerationSettings settings;
        settings.patternWidth = patternWidth;
        const SeparationTable table = BuildSeparationTable(settings);  // Maximize Levels: level 0 at the width
        std::vector<uint8_t> depth(static_cast<size_t>(width) + 1, 0);
        std::vector<uint32_t> indices(static_cast<size_t>(width));
        std::vector<uint8_t> values(static_cast<size_t>(width));
        RandomGenerator random;
        LineSynthesizer walk;
        walk.Synthesize(depth.data(), width, table, DotRule::For(settings, 0, 1), random, values.data(), indices.data());

        const HiddenSurfaceGeometry geometry(255, patternWidth, settings.depthFactor);
        HiddenSurfaceSynthesizer synthesizer;
        synthesizer.Link(depth.data(), width, geometry);
        for (int x = 0; x < width; ++x) {
            const int partner = synthesizer.same()[static_cast<size_t>(x)];
            if (x + patternWidth < width) {
                EXPECT_EQ(partner, x + patternWidth) << x;
                EXPECT_EQ(indices[static_cast<size_t>(x)], indices[static_cast<size_t>(x + patternWidth)]) << x;
            } else {
                EXPECT_EQ(partner, x) << x;
            }
        }
    }
}

// The coloured row is the paper's for every style: free pixels from right
// to left, one draw each, from a fixed generator.
TEST(HiddenSurfaceLineTest, RowsAreColouredAsThePaperColoursThem)
{
    const int width = 257;
    std::vector<uint8_t> greys(50);
    for (size_t i = 0; i < greys.size(); ++i) greys[i] = static_cast<uint8_t>(3 * i + 1);
    // The values wrap at 256, so entry 37 is 261 - 256 = 5. They stay distinct over the 150
    // entries, so a wrong column or channel shows up as a wrong byte.
    std::vector<uint8_t> colours(3 * 50);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(7 * i + 2);

    std::vector<DotRule> rules(6);
    rules[0].style = OutputStyle::BlackWhiteRds;
    rules[0].densityThreshold = DensityThresholdOf(50);
    rules[1].style = OutputStyle::BlackWhiteRds;
    rules[1].densityThreshold = DensityThresholdOf(9);
    rules[2].style = OutputStyle::RandomColorRds;
    rules[3].style = OutputStyle::CustomColorRds;
    rules[3].densityThreshold = DensityThresholdOf(40);
    rules[3].colorRow = 77;
    rules[4].style = OutputStyle::DualImageStereogram;
    rules[4].background = BackgroundRow{greys.data(), 50, 1};
    rules[5].style = OutputStyle::DualImageStereogram;
    rules[5].background = BackgroundRow{colours.data(), 50, 3};

    const HiddenSurfaceGeometry geometry(255, 40, 50);
    for (const Row& row : RowsOf(width, 255)) {
        SCOPED_TRACE(row.name);
        const std::vector<uint8_t> depth = LevelsAs<uint8_t>(row.levels);
        // Links depend on depth and geometry alone, so one model serves all the rules for this
        // row.
        const std::vector<int> same =
            LiteralHiddenSurfaceLinks(DepthsOfLevels(row.levels, 255), geometry.eyeSeparation(), geometry.mu());
        for (size_t r = 0; r < rules.size(); ++r) {
            SCOPED_TRACE(r);
            // Both generators start from the same seed, so equal rows require the same draws in
            // the same order.
            RandomGenerator modelRandom;
            modelRandom.SeedRandom(875);
            const std::vector<uint8_t> expected = LiteralHiddenSurfaceRow(same, rules[r], modelRandom);
            RandomGenerator random;
            random.SeedRandom(875);
            HiddenSurfaceSynthesizer synthesizer;
            // Three marker bytes follow the line. Its length comes from the model's row, as the
            // number of bytes per pixel depends on the rule.
            std::vector<uint8_t> values(expected.size() + 3, 0xEE);
            synthesizer.Synthesize(depth.data(), width, geometry, rules[r], random, values.data());
            EXPECT_EQ(std::vector<uint8_t>(values.begin(), values.begin() + static_cast<long>(expected.size())), expected);
            EXPECT_EQ(values[expected.size()], 0xEE) << "wrote past the line";
            // A surplus draw after the last pixel would leave this row correct but change whatever
            // is drawn next; comparing the states catches it.
            EXPECT_EQ(random.state(), modelRandom.state());
        }
    }
}

// Random walks whose steps lie about the sight lines' rise a column, where
// the bounds that skip the loop are nearest to being wrong.
TEST(HiddenSurfaceLineTest, RandomWalksKeepThePapersLinks)
{
    std::mt19937 rng(33);
    for (int trial = 0; trial < 300; ++trial) {
        const bool wide = trial % 3 == 0;
        // The trials cycle through 16-bit, 8-bit and 16-level ranges. The fixed seed makes a trial
        // number in a failure trace enough to reproduce it.
        const int largest = wide ? 65535 : trial % 3 == 1 ? 255 : 15;
        const int patternWidth = 10 + static_cast<int>(rng() % 300);
        const int depthFactor = 1 + static_cast<int>(rng() % 100);
        const int width = 1 + static_cast<int>(rng() % 700);
        const HiddenSurfaceGeometry geometry(largest, patternWidth, depthFactor);
        const int rise = std::max(1, geometry.SteadySlope(largest / 2) + 1);
        // Bounds the walk's step between 1 and 2 * rise + 1, so that walks fall on both sides of
        // the rise. With rise 3 the spread is 1 to 7.
        const int spread = 1 + static_cast<int>(rng() % static_cast<unsigned>(2 * rise + 1));
        std::vector<int> levels(static_cast<size_t>(width));
        int level = static_cast<int>(rng() % static_cast<unsigned>(largest + 1));
        for (int& entry : levels) {
            // A spread of 4 draws 0 to 8 and subtracts 4, giving steps of -4 to 4. The cast to int
            // comes before the subtraction, which would wrap around in unsigned arithmetic.
            level = std::clamp(level + static_cast<int>(rng() % static_cast<unsigned>(2 * spread + 1)) - spread, 0, largest);
            // About one column in 97 jumps to an arbitrary level, which adds cliffs to the
            // otherwise gradual walk.
            if (rng() % 97 == 0) level = static_cast<int>(rng() % static_cast<unsigned>(largest + 1));
            entry = level;
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::vector<int> model = LiteralHiddenSurfaceLinks(DepthsOfLevels(levels, largest),
                                                                 geometry.eyeSeparation(), geometry.mu());
        HiddenSurfaceSynthesizer synthesizer;
        if (wide) {
            const std::vector<uint16_t> depth = LevelsAs<uint16_t>(levels);
            synthesizer.Link(depth.data(), width, geometry);
        } else {
            const std::vector<uint8_t> depth = LevelsAs<uint8_t>(levels);
            synthesizer.Link(depth.data(), width, geometry);
        }
        ASSERT_EQ(std::vector<int>(synthesizer.same().begin(), synthesizer.same().end()), model);
    }
}

// A dot pattern the eyes can fuse: the near box's edges, in the plain
// loop's links, are decided without the loop almost everywhere else.
TEST(HiddenSurfaceLineTest, MostPointsOfASmoothRowSkipTheLoop)
{
    const int width = 4096;
    std::vector<uint8_t> depth(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        depth[static_cast<size_t>(x)] = static_cast<uint8_t>(127.5 + 127.5 * std::sin(x / 400.0));
    // The sight lines rise by at least 2 (2 - 1/3) / 400 a column, about 2.1 of the 255 levels,
    // while the sine climbs at most 127.5 / 400 = 0.32. No point is hidden, and a plain loop would
    // still step through each one.
    const HiddenSurfaceGeometry geometry(255, 600, 50);
    HiddenSurfaceSynthesizer synthesizer;
    synthesizer.Link(depth.data(), width, geometry);
    // The limit is 4096 / 50 = 81 points. It guards the speed only; wrong links are caught by the
    // comparisons with the model.
    EXPECT_LT(synthesizer.pointsLooped(), width / 50);
}

}  // namespace
}  // namespace miragedots
