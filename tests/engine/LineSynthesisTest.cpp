/*
 * Checks how a line of depth levels becomes pattern indices, dot values and a new generator state.
 * A test builds a separation table, a depth line and a dot rule, and most then run LineSynthesizer
 * through the local Synthesize helper and compare its result with hand-worked indices, known draws
 * or a general rule. The last test calls the synthesizer directly and holds it against
 * LiteralSynthesizeLine on random input. The generator is passed by reference and moves on with
 * each run, so tests that expect exact values or states seed it just before.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "engine/LineSynthesizer.h"
#include "testkit/LiteralPatternModel.h"

namespace miragedots {
namespace {

using testing::LiteralSynthesizeLine;

struct SynthesizedLine {
    std::vector<uint32_t> indices;
    std::vector<uint8_t> values;
    // Counts the indices created, including those that never reach a pixel, so it can exceed both
    // the largest entry in indices and the line's width.
    uint32_t nextIndex = 0;
};

// Uses a new synthesizer for each call, so nothing carries over between lines except the state of
// the caller's generator. There is room for one value byte a pixel, so a rule whose background has
// three bytes a pixel doesn't fit here.
SynthesizedLine Synthesize(const std::vector<uint8_t>& depth, const SeparationTable& table, const DotRule& rule,
                           RandomGenerator& random)
{
    LineSynthesizer synthesizer;
    SynthesizedLine line;
    const size_t width = depth.size();
    line.indices.resize(width);
    line.values.resize(width);
    std::vector<uint8_t> padded = depth;
    padded.push_back(0);  // an empty line still reads its first entry
    line.nextIndex = synthesizer.Synthesize(padded.data(), static_cast<int>(width), table, rule, random,
                                            line.values.data(), line.indices.data());
    return line;
}

// With this mapping a level below the pattern width takes that many pixels off the separation: at
// width 60, level 7 gives 53 and level 52 gives 8. That lets the tests pick a separation directly
// through the depth level.
SeparationTable LevelsTable(int patternWidth)
{
    GenerationSettings settings;
    settings.patternWidth = patternWidth;
    settings.depthMapping = DepthMapping::MaximizeLevels;
    return BuildSeparationTable(settings);
}

// Takes pairs of pixel count and level, in line order: {15, 0}, {15, 3} gives 30 pixels that step
// from level 0 to level 3 at x = 15.
std::vector<uint8_t> DepthRuns(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<uint8_t> depth;
    for (const auto& [count, level] : runs) depth.insert(depth.end(), static_cast<size_t>(count), uint8_t(level));
    return depth;
}

// Pattern width 10 under Maximize Levels: separation 10 at level 0, 7 at 3.
TEST(LineSynthesisTest, ShrinkAndGrowFollowTheWorkedExamples)
{
    // Shrinking creates nothing: at x = 15 the first line starts to look 7 back instead of 10 and
    // reads index 8 from x = 8, so the count stays 10. Growing from 7 to 10 inserts three new
    // indices, 7, 8 and 9, before x = 18 repeats the 1 at x = 8. In the third line the entries 2,
    // 3 and 4 cut by the shrink don't come back; the later growth hands out 10 to 12, which makes
    // 13.
    struct Case {
        std::vector<uint8_t> depth;
        std::vector<uint32_t> indices;
        uint32_t nextIndex;
    };
    const Case cases[] = {
        {DepthRuns({{15, 0}, {15, 3}}),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 8, 9, 0, 1, 2, 3, 4, 8, 9, 0, 1, 2, 3, 4, 8},
         10},
        {DepthRuns({{15, 3}, {15, 0}}),
         {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 1, 2, 3, 4, 5, 6, 0, 7, 8, 9, 1, 2},
         10},
        {DepthRuns({{12, 0}, {6, 3}, {12, 0}}),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 5, 6, 7, 8, 9, 0, 10, 11, 12, 1, 5, 6, 7, 8, 9, 0, 10, 11},
         13},
    };
    const SeparationTable table = LevelsTable(10);
    for (const Case& c : cases) {
        RandomGenerator random;
        const SynthesizedLine line = Synthesize(c.depth, table, DotRule{}, random);
        EXPECT_EQ(line.indices, c.indices);
        EXPECT_EQ(line.nextIndex, c.nextIndex);
    }
}

TEST(LineSynthesisTest, ConstantDepthRepeatsOneSeparation)
{
    // Level 7 at width 60 gives separation 53, so 53 indices are created and the line cycles
    // through them.
    const SeparationTable table = LevelsTable(60);
    RandomGenerator random;
    const SynthesizedLine line = Synthesize(std::vector<uint8_t>(200, 7), table, DotRule{}, random);
    EXPECT_EQ(line.nextIndex, 53u);
    for (size_t x = 0; x < line.indices.size(); ++x) EXPECT_EQ(line.indices[x], x % 53);
}

TEST(LineSynthesisTest, LevelsWithEqualSeparationsChangeNothing)
{
    // Under Maximize Levels every level from the pattern width up is the far plane.
    const SeparationTable table = LevelsTable(20);
    std::vector<uint8_t> mixed(150);
    // Gives levels from 20 to 219, which fit a byte and are all at or above the pattern width of
    // 20. As 37 and 200 share no factor, the 150 levels are all different.
    for (size_t x = 0; x < mixed.size(); ++x) mixed[x] = uint8_t(20 + (x * 37) % 200);
    RandomGenerator a, b;
    EXPECT_EQ(Synthesize(mixed, table, DotRule{}, a).indices,
              Synthesize(std::vector<uint8_t>(150, 0), table, DotRule{}, b).indices);
}

// Every pixel whose index occurred to its left repeats the pixel one
// separation to its left; every other pixel gets an index not used before.
// In the dual-image style too, whose line start and growth hand out
// different indices.
TEST(LineSynthesisTest, EveryPixelRepeatsOneSeparationLeftOrIsNew)
{
    // A fixed seed, with the raw output reduced by % instead of a standard distribution, gives the
    // same trials on every platform.
    std::mt19937 rng(12345);
    const std::vector<uint8_t> background(64, 7);
    for (int trial = 0; trial < 400; ++trial) {
        const int patternWidth = 10 + static_cast<int>(rng() % 300);
        const SeparationTable table = LevelsTable(patternWidth);
        // At least two pixels, so that halfWidth below is never 0.
        std::vector<uint8_t> depth(2 + rng() % 900);
        int level = static_cast<int>(rng() % 16);
        for (auto& d : depth) {
            // A new level is drawn for about one pixel in seven, which leaves short runs with both
            // growing and shrinking steps between them.
            if (rng() % 7 == 0) level = static_cast<int>(rng() % 16);
            d = static_cast<uint8_t>(level);
        }
        DotRule rule;
        if (trial % 2 == 1) {
            rule.style = OutputStyle::DualImageStereogram;
            rule.patternWidth = patternWidth;
            rule.halfWidth = static_cast<int>(depth.size()) / 2;
            rule.background = BackgroundRow{background.data(), 64, 1};
        }
        RandomGenerator random;
        const SynthesizedLine line = Synthesize(depth, table, rule, random);
        std::set<uint32_t> seen;
        for (size_t x = 0; x < depth.size(); ++x) {
            const uint32_t index = line.indices[x];
            const int s = table[depth[x]];
            // The index is looked up before it is inserted; the other way round, each new index
            // would count as its own earlier occurrence.
            if (seen.count(index) != 0) {
                // Must come before the next check, where x minus s is unsigned and would wrap
                // round to a huge position if s were larger than x.
                ASSERT_GE(static_cast<int>(x), s);
                ASSERT_EQ(index, line.indices[x - static_cast<size_t>(s)]) << "trial " << trial << " x " << x;
            }
            seen.insert(index);
        }
    }
}

TEST(LineSynthesisTest, FirstDotsOfAFreshGeneratorMatchTheKnownDraws)
{
    const SeparationTable table = LevelsTable(60);
    const std::vector<uint8_t> depth(8, 52);  // separation 8: indices 0..7
    GenerationSettings settings;

    RandomGenerator random;
    random.SeedRandom(875);
    const SynthesizedLine bw = Synthesize(depth, table, DotRule::For(settings, 0, 1), random);
    EXPECT_EQ(bw.values, (std::vector<uint8_t>{1, 0, 0, 1, 1, 1, 1, 0}));

    settings.outputStyle = OutputStyle::RandomColorRds;
    // The black and white line has already moved the generator on, so it is seeded again to give
    // the colour line the same draws.
    random.SeedRandom(875);
    const SynthesizedLine colours = Synthesize(depth, table, DotRule::For(settings, 0, 1), random);
    EXPECT_EQ(colours.values, (std::vector<uint8_t>{9, 11, 15, 15, 10, 5, 0, 15}));
}

// Separations run 60, 45, 57, 60, so 60 indices are created at the start, none at the shrink, then
// 12 and 3 for the growth: 75 draws. Those that never show are drawn too; skipping them would
// change the dots of any line made afterwards from the same generator.
TEST(LineSynthesisTest, GeneratorAdvancesOneDrawPerCreatedIndex)
{
    const SeparationTable table = LevelsTable(60);
    const std::vector<uint8_t> depth = DepthRuns({{40, 0}, {40, 15}, {40, 3}, {40, 0}});
    RandomGenerator random;
    random.SeedRandom(875);
    const SynthesizedLine line = Synthesize(depth, table, DotRule{}, random);
    EXPECT_EQ(random.state(), RandomJump::Of(line.nextIndex).Apply(875));
}

TEST(LineSynthesisTest, DensityThresholdAndColourRows)
{
    // The expected values equal density * 16383 / 100 rounded down: 50 gives 8191.5 and so 8191.
    EXPECT_EQ(DensityThresholdOf(1), 163);
    EXPECT_EQ(DensityThresholdOf(50), 8191);
    EXPECT_EQ(DensityThresholdOf(99), 16219);

    struct Row {
        int lineIndex, height, colorRow;
    };
    for (const Row& r : {Row{0, 100, 1}, Row{50, 100, 129}, Row{99, 100, 254}, Row{509, 512, 255},
                         Row{510, 512, 255}, Row{511, 512, 255}, Row{0, 240, 1}, Row{239, 240, 255}}) {
        EXPECT_EQ(ColorRowOf(r.lineIndex, r.height), r.colorRow) << r.lineIndex << "/" << r.height;
    }
}

TEST(LineSynthesisTest, CustomColourDotsTakeTheirLinesRow)
{
    GenerationSettings settings;
    settings.outputStyle = OutputStyle::CustomColorRds;
    const SeparationTable table = LevelsTable(60);
    RandomGenerator random;
    random.SeedRandom(875);
    const SynthesizedLine line =
        Synthesize(std::vector<uint8_t>(8, 52), table, DotRule::For(settings, 50, 100), random);
    EXPECT_EQ(line.values, (std::vector<uint8_t>{129, 0, 0, 129, 129, 129, 129, 0}));
}

TEST(LineSynthesisTest, DensityExtremesLeaveAboutOnePercent)
{
    GenerationSettings settings;
    const SeparationTable table = LevelsTable(3000);
    const std::vector<uint8_t> depth(3000, 0);  // 3000 fresh dots
    for (const auto& [density, expectWhite] : {std::pair{99, true}, std::pair{1, false}}) {
        settings.pixelDensity = density;
        RandomGenerator random;
        const SynthesizedLine line = Synthesize(depth, table, DotRule::For(settings, 0, 1), random);
        int minority = 0;
        // Counts the dots of the rarer kind: those other than 1 at density 99, and the 1s at
        // density 1. About 30 of 3000 are expected, and the bounds leave wide room for chance.
        for (uint8_t v : line.values) minority += (v == 1) != expectWhite;
        EXPECT_GT(minority, 5);
        EXPECT_LT(minority, 80);
    }
}

// A noisy line can create far more indices than the widest pattern; the
// walk neither limits nor overruns them.
TEST(LineSynthesisTest, NoisyLinesCreateMoreIndicesThanAnyPattern)
{
    const SeparationTable table = LevelsTable(60);
    // A 640-pixel source line alternating between levels 0 and 15, behind
    // its margin of 30 copies of the first pixel.
    std::vector<uint8_t> depth(30, 0);
    for (size_t x = 0; x < 610; ++x) depth.push_back(x % 2 ? 15 : 0);
    RandomGenerator random;
    const SynthesizedLine line = Synthesize(depth, table, DotRule{}, random);
    // The start creates 60 indices, and each of the 304 returns from separation 45 to 60 creates
    // 15 more: 60 + 304 * 15 = 4620, far more than the line's 640 pixels.
    EXPECT_EQ(line.nextIndex, 4620u);
}

// The engine's walk against the literal pattern buffer, on random lines of
// every shape and every style: indices, the number created (also as counted
// ahead from the depth alone), values and the generator afterwards.
TEST(LineSynthesisTest, MatchesTheLiteralPatternBuffer)
{
    std::mt19937 rng(2024);
    const DepthMapping mappings[] = {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality,
                                     DepthMapping::MaximizeDepth};
    const OutputStyle styles[] = {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds,
                                  OutputStyle::CustomColorRds, OutputStyle::DualImageStereogram};
    int compared = 0;
    for (int trial = 0; trial < 400; ++trial) {
        GenerationSettings settings;
        settings.depthMapping = mappings[trial % 3];
        // Dividing by 3 first lets the style change only after all three mappings have had a turn,
        // so twelve successive trials pair each mapping with each style.
        settings.outputStyle = styles[(trial / 3) % 4];
        settings.patternWidth = trial % 5 == 0 ? 10 + static_cast<int>(rng() % 2991) : 10 + static_cast<int>(rng() % 200);
        settings.depthFactor = 1 + static_cast<int>(rng() % 100);
        settings.dotsPerInch = 10 + static_cast<int>(rng() % 600);
        settings.pixelDensity = 1 + static_cast<int>(rng() % 99);
        const SeparationTable table = BuildSeparationTable(settings);
        // Some random settings give no usable table. They are skipped here, and the count at the
        // end makes sure that enough trials were really compared.
        if (!table.inRange) continue;

        const int width = trial % 17 == 0 ? 2 + static_cast<int>(rng() % 8190) : 2 + static_cast<int>(rng() % 700);
        std::vector<uint8_t> depth(static_cast<size_t>(width) + 1);
        const int shape = trial % 3;  // smooth, stepped, noisy
        int level = static_cast<int>(rng() % 256);
        for (int x = 0; x < width; ++x) {
            // The smooth shape moves by at most one level a pixel and is held within 0 to 255, so
            // the cast to a byte below can't wrap.
            if (shape == 0) level = std::clamp(level + static_cast<int>(rng() % 3) - 1, 0, 255);
            if (shape == 1 && rng() % 40 == 0) level = static_cast<int>(rng() % 256);
            if (shape == 2) level = static_cast<int>(rng() % 256);
            depth[static_cast<size_t>(x)] = static_cast<uint8_t>(level);
        }
        DotRule rule = DotRule::For(settings, static_cast<int>(rng() % 100), 100);
        rule.halfWidth = width / 2;
        const int bytesPerPixel = trial % 2 == 0 ? 1 : 3;
        // Large enough for the widest row drawn below, 300 pixels of three bytes.
        std::vector<uint8_t> background(3 * 300);
        for (auto& b : background) b = static_cast<uint8_t>(rng());
        rule.background = BackgroundRow{background.data(), 1 + static_cast<int>(rng() % 300), bytesPerPixel};
        const uint16_t seed = static_cast<uint16_t>(rng());

        RandomGenerator literalRandom;
        literalRandom.SeedRandom(seed);
        const testing::LiteralLine expected =
            LiteralSynthesizeLine(depth.data(), width, table, rule, literalRandom);

        RandomGenerator engineRandom;
        engineRandom.SeedRandom(seed);
        LineSynthesizer synthesizer;
        std::vector<uint32_t> indices(static_cast<size_t>(width));
        // Sized from the literal result, since a line can need more than one value byte a pixel.
        std::vector<uint8_t> values(expected.values.size());
        const uint32_t created =
            synthesizer.Synthesize(depth.data(), width, table, rule, engineRandom, values.data(), indices.data());

        ASSERT_EQ(created, expected.created) << "trial " << trial;
        ASSERT_EQ(LineSynthesizer::CreatedIndexCount(depth.data(), width, table, rule), expected.created)
            << "trial " << trial;
        ASSERT_EQ(indices, expected.indices) << "trial " << trial;
        ASSERT_EQ(values, expected.values) << "trial " << trial;
        // Equal values alone could hide a missing or surplus draw for an index that never shows;
        // the state reveals it.
        ASSERT_EQ(engineRandom.state(), literalRandom.state()) << "trial " << trial;

        // Without indices a noisy line may take the other walk; same values.
        RandomGenerator valuesRandom;
        valuesRandom.SeedRandom(seed);
        std::vector<uint8_t> valuesOnly(expected.values.size());
        // Reuses the synthesizer of the first run, so anything left over in it that affected a
        // later line would show up here as well.
        ASSERT_EQ(synthesizer.Synthesize(depth.data(), width, table, rule, valuesRandom, valuesOnly.data()),
                  expected.created)
            << "trial " << trial;
        ASSERT_EQ(valuesOnly, expected.values) << "trial " << trial;
        ASSERT_EQ(valuesRandom.state(), literalRandom.state()) << "trial " << trial;
        ++compared;
    }
    EXPECT_GT(compared, 300);
}

}  // namespace
}  // namespace miragedots
