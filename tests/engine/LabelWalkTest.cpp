/*
 * Checks the label walk, one way of synthesizing a line of pixels, against the reference model
 * LiteralSynthesizeLine. Both get the same depth line, separation table, dot rule and generator
 * state, and must agree on the pixel values, the count of created values and the final generator
 * state. The walk may also give up on a line; then the generator has to stand where it began, so
 * that another method can make the line from the same draws. The last test compares the plain and
 * the wide forms of the neighbour search with each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <vector>

#include "engine/LabelWalk.h"
#include "engine/NearbyLabels.h"
#include "testkit/LiteralPatternModel.h"

namespace miragedots {
namespace {

using testing::LiteralSynthesizeLine;

// Plain comes first, since EveryPathFindsTheSameNeighbours takes the first path off the list as
// its reference.
constexpr NearbyPath kPaths[] = {NearbyPath::Plain, NearbyPath::Sse2, NearbyPath::Avx2};

const char* NameOf(NearbyPath path)
{
    switch (path) {
    case NearbyPath::Plain: return "plain";
    case NearbyPath::Sse2: return "SSE2";
    case NearbyPath::Avx2: return "AVX2";
    }
    return "?";
}

// The ways this processor runs, the plain one always; the others are said
// in the test's output, since a missing one is not tried.
std::vector<NearbyPath> PathsThatRun()
{
    std::vector<NearbyPath> paths;
    for (NearbyPath path : kPaths) {
        if (NearbyPathRuns(path)) paths.push_back(path);
        else std::cout << "[          ] " << NameOf(path) << " comparisons do not run here: not tried\n";
    }
    EXPECT_TRUE(NearbyPathRuns(NearbyPath::Plain));
    return paths;
}

// The walk with the value mapping of the rule's style, as the synthesizer
// gives it.
bool WalkLine(LabelWalk& walk, const std::vector<uint8_t>& depth, int width, const SeparationTable& table,
              const DotRule& rule, RandomGenerator& random, uint8_t* values, uint32_t& created)
{
    return WithDrawnValues(rule, [&](const auto& valueOf) {
        return uint32_t{walk.Synthesize(depth.data(), width, table, valueOf, random, values, created)};
    }) != 0;
}

// Depth lines of the kinds a picture has: noise of every strength, steps,
// smooth slopes, long ramps and flat stretches.
std::vector<uint8_t> MakeDepth(int shape, int width, std::mt19937& rng)
{
    std::vector<uint8_t> depth(static_cast<size_t>(width) + 1);
    int level = static_cast<int>(rng() % 256);
    const int strength = 1 + static_cast<int>(rng() % 64);
    for (int x = 0; x < width; ++x) {
        switch (shape) {
        case 0: level = static_cast<int>(rng() % 256); break;
        // With strength 4, rng() % 9 is 0 to 8 and the level moves by -4 to 4. The cast to int
        // comes before the subtraction, which would wrap in unsigned arithmetic.
        case 1: level = std::clamp(level + static_cast<int>(rng() % (2 * strength + 1)) - strength, 0, 255); break;
        case 2: if (rng() % 40 == 0) level = static_cast<int>(rng() % 256); break;
        case 3: level = std::clamp(level + static_cast<int>(rng() % 3) - 1, 0, 255); break;
        // Blocks of 1 + strength pixels take turns between a ramp and noise: with strength 9,
        // pixels 0 to 9 follow x / 4 and pixels 10 to 19 are random.
        default: level = (x / (1 + strength)) % 2 == 0 ? std::min(255, x / 4) : static_cast<int>(rng() % 256); break;
        }
        depth[static_cast<size_t>(x)] = static_cast<uint8_t>(level);
    }
    return depth;
}

TEST(LabelWalkTest, MatchesTheLiteralPatternBufferOnEveryKindOfLine)
{
    std::mt19937 rng(6174);
    const DepthMapping mappings[] = {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality,
                                     DepthMapping::MaximizeDepth};
    const OutputStyle styles[] = {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds,
                                  OutputStyle::CustomColorRds};
    const std::vector<NearbyPath> paths = PathsThatRun();
    std::vector<LabelWalk> walks;
    // Each walk is used for all the trials, so anything left over from an earlier and perhaps
    // wider line would show as a difference.
    for (NearbyPath path : paths) walks.emplace_back(path);
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        GenerationSettings settings;
        // The cycles of 3 mappings, 3 styles and 5 shapes run independently, so every combination
        // comes up once in 45 trials. Settings without a separation table in range are skipped
        // below.
        settings.depthMapping = mappings[trial % 3];
        settings.outputStyle = styles[(trial / 3) % 3];
        settings.patternWidth = 10 + static_cast<int>(rng() % (trial % 4 == 0 ? 2991 : 600));
        settings.depthFactor = 1 + static_cast<int>(rng() % 100);
        settings.dotsPerInch = 10 + static_cast<int>(rng() % 600);
        settings.pixelDensity = 1 + static_cast<int>(rng() % 99);
        const SeparationTable table = BuildSeparationTable(settings);
        if (!table.inRange) continue;
        // Every 23rd trial has the greatest width the walk takes, and of the others every multiple
        // of 7 has a line of only 1 to 40 pixels.
        const int width = trial % 23 == 0 ? LabelWalk::kMaxWidth
                          : trial % 7 == 0 ? 1 + static_cast<int>(rng() % 40)
                                           : 1 + static_cast<int>(rng() % 2000);
        const std::vector<uint8_t> depth = MakeDepth(trial % 5, width, rng);
        const DotRule rule = DotRule::For(settings, static_cast<int>(rng() % 100), 100);
        const uint16_t seed = static_cast<uint16_t>(rng());

        RandomGenerator literalRandom;
        literalRandom.SeedRandom(seed);
        const testing::LiteralLine expected = LiteralSynthesizeLine(depth.data(), width, table, rule, literalRandom);
        for (size_t w = 0; w < walks.size(); ++w) {
            LabelWalk& walk = walks[w];
            RandomGenerator random;
            random.SeedRandom(seed);
            std::vector<uint8_t> values(static_cast<size_t>(width));
            uint32_t created = 0;
            const bool made = WalkLine(walk, depth, width, table, rule, random, values.data(), created);
            // A walk that fell back to another path could still give correct values, so the path
            // is checked by itself.
            ASSERT_EQ(walk.nearbyPathTaken(), paths[w]) << "trial " << trial;
            if (!made) {
                // Giving up is allowed on any line, but the state must be the seed again. The
                // values are not compared then.
                EXPECT_EQ(random.state(), seed) << "trial " << trial;
                continue;
            }
            ASSERT_EQ(values, expected.values) << "trial " << trial;
            ASSERT_EQ(created, expected.created) << "trial " << trial;
            ASSERT_EQ(random.state(), literalRandom.state()) << "trial " << trial;
            ++compared;
        }
    }
    EXPECT_GT(compared, 600);
}

// A steep ramp of depth and then a flat stretch: every pixel of the stretch
// finds its index far back on the ramp. The walk stops before such a line
// costs it more than a few comparisons a pixel, and leaves the generator
// where it was, for the line to be made the other way.
TEST(LabelWalkTest, GivesUpOnLongSearchesAndLeavesTheGeneratorAlone)
{
    SeparationTable table;
    for (int level = 0; level < kDepthLevelCount; ++level)
        table.entries[static_cast<size_t>(level)] = static_cast<int16_t>(100 + 11 * level);
    const int width = 3000;
    std::vector<uint8_t> depth(width + 1, 255);
    // The ramp covers 256 pixels while its separations run from 100 to 2905, 11 more for each
    // pixel; the remaining 2744 pixels stay at level 255.
    for (int x = 0; x < 256; ++x) depth[static_cast<size_t>(x)] = static_cast<uint8_t>(x);

    LabelWalk walk;
    RandomGenerator random;
    random.SeedRandom(875);
    std::vector<uint8_t> values(width);
    uint32_t created = 0;
    DotRule rule;
    rule.densityThreshold = DensityThresholdOf(50);
    EXPECT_FALSE(WalkLine(walk, depth, width, table, rule, random, values.data(), created));
    EXPECT_EQ(random.state(), 875u);
}

// The same kind of line with levels that flicker within groups of equal
// separation looks noisy, goes to this walk first and is made by the
// pattern stack after all, with the same values as ever.
TEST(LabelWalkTest, ANoisyLineItGivesUpOnIsMadeTheOtherWay)
{
    GenerationSettings settings;
    settings.patternWidth = 800;
    SeparationTable table;  // 100 .. 793
    for (int level = 0; level < kDepthLevelCount; ++level)
        table.entries[static_cast<size_t>(level)] = static_cast<int16_t>(100 + 11 * (level / 4));
    const int width = 3000;
    std::vector<uint8_t> depth(width + 1);
    for (int x = 0; x < width; ++x) {
        // Pixel 8 gets level 8 and pixel 9 level 11, both in the group with separation 100 + 11 *
        // 2 = 122. The levels flicker while the separations form a ramp in steps of four pixels
        // and, from pixel 252 on, stay at 793.
        const int group = std::min(x, 255) & ~3;
        depth[static_cast<size_t>(x)] = static_cast<uint8_t>(group | (x % 2 == 0 ? 0 : 3));
    }
    // If the line did not count as noisy, the synthesizer would not try the walk first and the
    // test would say nothing about the change of method.
    ASSERT_TRUE(LabelWalk::Suits(depth.data(), width));
    const DotRule rule = DotRule::For(settings, 0, 1);

    LabelWalk walk;
    RandomGenerator random;
    std::vector<uint8_t> values(width);
    uint32_t created = 0;
    ASSERT_FALSE(WalkLine(walk, depth, width, table, rule, random, values.data(), created));

    RandomGenerator literalRandom;
    const testing::LiteralLine expected = LiteralSynthesizeLine(depth.data(), width, table, rule, literalRandom);
    LineSynthesizer synthesizer;
    // `random` has been through the failed walk and literalRandom is fresh, so equal results also
    // show that the walk put the state back.
    EXPECT_EQ(synthesizer.Synthesize(depth.data(), width, table, rule, random, values.data()), expected.created);
    EXPECT_EQ(values, expected.values);
    EXPECT_EQ(random.state(), literalRandom.state());
}

TEST(LabelWalkTest, SuitsNoisyLinesOnly)
{
    const size_t length = LabelWalk::kMaxWidth + 1;
    std::vector<uint8_t> flat(length, 90);
    std::vector<uint8_t> slope(length);
    std::vector<uint8_t> noisy(length);
    std::mt19937 rng(1);
    for (size_t x = 0; x < length; ++x) {
        slope[x] = static_cast<uint8_t>(x / 16);
        noisy[x] = static_cast<uint8_t>(rng());
    }
    EXPECT_FALSE(LabelWalk::Suits(flat.data(), 4000));
    EXPECT_FALSE(LabelWalk::Suits(slope.data(), 4000));
    EXPECT_TRUE(LabelWalk::Suits(noisy.data(), 4000));
    EXPECT_TRUE(LabelWalk::Suits(noisy.data(), LabelWalk::kMaxWidth));
    EXPECT_FALSE(LabelWalk::Suits(noisy.data(), LabelWalk::kMaxWidth + 1));
    EXPECT_FALSE(LabelWalk::Suits(noisy.data(), 1));
}

// The wide comparisons against one label at a time, at widths around
// their group sizes and with equal labels common.
TEST(NearbyLabelsTest, EveryPathFindsTheSameNeighbours)
{
    std::vector<NearbyPath> widePaths = PathsThatRun();
    widePaths.erase(widePaths.begin());  // the plain one, the reference
    std::mt19937 rng(99);
    for (int width : {1, 7, 8, 9, 15, 16, 17, 31, 33, 100, 8191}) {
        for (int spread : {3, 40, 6000}) {
            // Sixteen labels lie before the line and sixteen after it. The ones in front are
            // needed below, where code 1 at x = 0 names label -16.
            std::vector<int16_t> store(static_cast<size_t>(width) + 32);
            // A spread of 3 gives labels from -1 to 1, with many ties; 6000 gives -3000 to 2999,
            // with few.
            for (auto& label : store) label = static_cast<int16_t>(static_cast<int>(rng() % spread) - spread / 2);
            const int16_t* labels = store.data() + 16;
            std::vector<uint8_t> plain(static_cast<size_t>(width) + 16);
            ASSERT_EQ(FindNearbyLabels(labels, width, plain.data(), NearbyPath::Plain), NearbyPath::Plain);
            for (int x = 0; x < width; ++x) {
                const int code = plain[static_cast<size_t>(x)];
                if (code == 0) continue;
                // Code 16 is the label just to the left and code 1 the one 16 places back. The
                // neighbour is the nearest label on that side that is not smaller, so those
                // between must all be smaller.
                const int y = x - 17 + code;
                ASSERT_GE(labels[y], labels[x]);
                for (int z = y + 1; z < x; ++z) ASSERT_LT(labels[z], labels[x]);
            }
            for (NearbyPath path : widePaths) {
                std::vector<uint8_t> wide(static_cast<size_t>(width) + 16);
                ASSERT_EQ(FindNearbyLabels(labels, width, wide.data(), path), path) << NameOf(path);
                wide.resize(static_cast<size_t>(width));
                ASSERT_EQ(wide, std::vector<uint8_t>(plain.begin(), plain.begin() + width))
                    << "width " << width << " spread " << spread;
            }
        }
    }
}

}  // namespace
}  // namespace miragedots
