#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/DepthConditioning.h"
#include "engine/OversampledCrew.h"
#include "engine/OversampledLine.h"
#include "testkit/LiteralOversampledModel.h"

namespace miragedots {
namespace {

// Depth lines of 16-bit levels: a smooth slope up and down, a sphere-like
// bump, and steps with noise.
std::vector<uint16_t> SmoothLine(int width, int seed)
{
    std::vector<uint16_t> depth(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        depth[size_t(x)] = static_cast<uint16_t>(32767.5 + 32767.5 * std::sin((x + 13 * seed) / 97.0));
    return depth;
}

std::vector<uint16_t> RoughLine(int width, int seed)
{
    std::vector<uint16_t> depth(static_cast<size_t>(width));
    uint32_t state = 77u + static_cast<uint32_t>(seed);
    for (int x = 0; x < width; ++x) {
        state = state * 1103515245u + 12345u;
        const int step = (x / 37) % 4 * 16000;
        depth[size_t(x)] = static_cast<uint16_t>(step + (x % 11 == 0 ? (state >> 20) : 0));
    }
    return depth;
}

// Whether each virtual pixel repeats the one a separation to its left, by
// the ordinary line's rule: unless fresh entries are pending.
std::vector<bool> LinkedPixels(const int16_t* separations, int virtualWidth, int startLength)
{
    std::vector<bool> linked(static_cast<size_t>(virtualWidth));
    int length = startLength;
    int pending = startLength;
    for (int v = 0; v < virtualWidth; ++v) {
        const int s = separations[v];
        if (s < length) pending -= std::min(length - s, pending);
        if (s > length) pending += s - length;
        length = s;
        linked[size_t(v)] = pending == 0;
        if (pending > 0) --pending;
    }
    return linked;
}

TEST(OversampledLineTest, EveryVirtualLinkHolds)
{
    const int width = 900;
    for (const int factor : kOversampleFactors) {
        for (const DepthMapping mapping : {DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth, DepthMapping::MaximizeLevels}) {
            for (const bool rough : {false, true}) {
                GenerationSettings settings;
                settings.depthMapping = mapping;
                settings.patternWidth = 120;
                const OversampleTable table = BuildOversampleTable(settings, factor);
                ASSERT_TRUE(table.inRange);
                const std::vector<uint16_t> depth = rough ? RoughLine(width, factor) : SmoothLine(width, factor);
                const DotRule rule = DotRule::For(settings, 3, 10);
                OversampledSynthesizer synthesizer;
                RandomGenerator random;
                random.SeedRandom(11);
                std::vector<uint8_t> out(width);
                synthesizer.Synthesize(depth.data(), width, table, rule, OversampleColors::BlackWhite(), random,
                                       out.data());
                ASSERT_EQ(synthesizer.virtualWidth(), factor * width);
                const int16_t* s = synthesizer.virtualSeparations();
                const uint32_t* values = synthesizer.virtualValues();
                const std::vector<bool> linked = LinkedPixels(s, factor * width, s[0]);
                int links = 0;
                for (int v = 0; v < factor * width; ++v) {
                    if (!linked[size_t(v)]) continue;
                    ++links;
                    ASSERT_EQ(values[v], values[v - s[v]]) << "factor " << factor << " pixel " << v;
                }
                EXPECT_GT(links, rough ? 0 : factor * width / 2);
            }
        }
    }
}

// The widest patterns at the largest factor, with depth leaping from the
// far plane to the nearest and back at every pixel: the longest virtual
// patterns and the most fresh runs at once still make a line whose links
// hold, in every style.
TEST(OversampledLineTest, WidestPatternsAtTheLargestFactor)
{
    const int width = 2500;
    GenerationSettings settings;
    settings.patternWidth = 3000;
    settings.dotsPerInch = 4000;
    settings.depthFactor = 1;
    settings.depthMapping = DepthMapping::MaximizeDepth;
    const OversampleTable table = BuildOversampleTable(settings, 8);
    ASSERT_TRUE(table.inRange);
    std::vector<uint16_t> depth(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) depth[size_t(x)] = (x / 3) % 2 ? 65535 : 0;
    std::vector<uint8_t> background(3 * 50, 9);
    for (const OutputStyle style : {OutputStyle::BlackWhiteRds, OutputStyle::DualImageStereogram}) {
        settings.outputStyle = style;
        DotRule rule = DotRule::For(settings, 0, 1);
        rule.halfWidth = width / 2;
        rule.background = BackgroundRow{background.data(), 50, 3};
        OversampledSynthesizer synthesizer;
        RandomGenerator random;
        std::vector<uint8_t> out(static_cast<size_t>(3 * width));
        synthesizer.Synthesize(depth.data(), width, table, rule, OversampleColors::ForStyle(style, ColorTables{}),
                               random, out.data());
        const int16_t* s = synthesizer.virtualSeparations();
        EXPECT_EQ(s[0], 8 * 3000);
        const int start = style == OutputStyle::DualImageStereogram ? s[8 * rule.halfWidth - 1] : s[0];
        const std::vector<bool> linked = LinkedPixels(s, 8 * width, start);
        for (int v = 0; v < 8 * width; ++v) {
            if (!linked[size_t(v)]) continue;
            ASSERT_EQ(synthesizer.virtualValues()[v], synthesizer.virtualValues()[v - s[v]]) << v;
        }
    }
}

// A background row of distinct pixels, as palette indices or colours.
std::vector<uint8_t> BackgroundPixels(int width, int bytesPerPixel)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * bytesPerPixel));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + i / 7);
    return pixels;
}

// Every style with its colours: dot values turned into grey or colours.
struct StyleCase {
    const char* name;
    OutputStyle style;
    int backgroundBytes;  // dual-image: one byte (palette) or three (colour)
};
constexpr StyleCase kStyles[] = {
    {"black and white", OutputStyle::BlackWhiteRds, 0},
    {"random colour", OutputStyle::RandomColorRds, 0},
    {"custom colour", OutputStyle::CustomColorRds, 0},
    {"dual image, palette", OutputStyle::DualImageStereogram, 1},
    {"dual image, colour", OutputStyle::DualImageStereogram, 3},
};

// Colour tables with distinct colours.
ColorTables DistinctTables()
{
    ColorTables tables;
    for (int i = 0; i < 256; ++i) {
        tables.red[size_t(i)] = uint16_t(i * 7 % 256);
        tables.green[size_t(i)] = uint16_t(255 - i);
        tables.blue[size_t(i)] = uint16_t(i * 13 % 256 + 256);  // only the low byte counts
    }
    return tables;
}

// Blue, green and red of value v in the background's palette.
std::array<uint8_t, 3> PaletteEntry(int v) { return {uint8_t(255 - v), uint8_t(v * 3), uint8_t(v)}; }

// The style's colours, with the palette above for a dual-image background.
OversampleColors ColorsFor(const StyleCase& style)
{
    const ColorTables tables = DistinctTables();
    OversampleColors colors = OversampleColors::ForStyle(style.style, tables);
    if (style.style == OutputStyle::DualImageStereogram) {
        for (int i = 0; i < 256; ++i) {
            const auto [blue, green, red] = PaletteEntry(i);
            colors.Set(i, red, green, blue);
        }
    }
    return colors;
}

struct LineSetup {
    GenerationSettings settings;
    DotRule rule;
    std::vector<uint8_t> background;
    OversampleColors colors;
};

LineSetup SetupFor(const StyleCase& style, DepthMapping mapping, int patternWidth)
{
    LineSetup setup;
    setup.settings.outputStyle = style.style;
    setup.settings.depthMapping = mapping;
    setup.settings.patternWidth = patternWidth;
    setup.settings.pixelDensity = 45;
    setup.rule = DotRule::For(setup.settings, 57, 100);
    setup.colors = ColorsFor(style);
    if (style.style == OutputStyle::DualImageStereogram) {
        setup.background = BackgroundPixels(37, style.backgroundBytes);
        setup.rule.background = BackgroundRow{setup.background.data(), 37, style.backgroundBytes};
    }
    return setup;
}

// The engine's line against the literal model's, for every style, factor
// and mapping, on smooth and on rough depth: the same virtual line, the
// same blended bytes, the generator in the same place.
TEST(OversampledLineTest, EveryStyleMakesTheLiteralModelsLine)
{
    const int width = 160;
    for (const StyleCase& style : kStyles) {
        for (const int factor : kOversampleFactors) {
            for (const DepthMapping mapping : {DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth, DepthMapping::MaximizeLevels}) {
                for (const bool rough : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << style.name << ", factor " << factor << ", mapping "
                                                    << int(mapping) << (rough ? ", rough" : ", smooth"));
                    LineSetup setup = SetupFor(style, mapping, 24);
                    setup.rule.halfWidth = width / 2;
                    std::vector<uint16_t> depth = rough ? RoughLine(width, factor) : SmoothLine(width, factor);
                    if (mapping == DepthMapping::MaximizeLevels)
                        for (auto& level : depth) level = uint16_t(level % (20 * 257));
                    const OversampleTable table = BuildOversampleTable(setup.settings, factor);
                    ASSERT_TRUE(table.inRange);

                    RandomGenerator modelRandom;
                    modelRandom.SeedRandom(321);
                    const auto model = ::miragedots::testing::LiteralOversampleLine(
                        depth.data(), width, setup.settings, factor, setup.rule, setup.colors, modelRandom);

                    OversampledSynthesizer synthesizer;
                    RandomGenerator random;
                    random.SeedRandom(321);
                    std::vector<uint8_t> out(size_t(3 * width + 8), 0xA5);
                    const uint32_t created = synthesizer.Synthesize(depth.data(), width, table, setup.rule,
                                                                    setup.colors, random, out.data());
                    EXPECT_EQ(created, model.created);
                    EXPECT_EQ(random.state(), modelRandom.state());
                    ASSERT_EQ(synthesizer.virtualWidth(), width * factor);
                    EXPECT_EQ(std::vector<int>(synthesizer.virtualSeparations(),
                                               synthesizer.virtualSeparations() + width * factor),
                              model.separations);
                    EXPECT_EQ(std::vector<uint32_t>(synthesizer.virtualValues(),
                                                    synthesizer.virtualValues() + width * factor),
                              model.values);
                    out.resize(model.blended.size());
                    EXPECT_EQ(out, model.blended);
                }
            }
        }
    }
}

// A line of one depth has the separation N times the ordinary one, so its
// dots lie on whole output pixels: every factor gives today's line, each
// value in its colour, from the same draws.
TEST(OversampledLineTest, OneDepthGivesTheOrdinaryLineInColour)
{
    const int width = 150;
    for (const StyleCase& style : kStyles) {
        for (const int factor : kOversampleFactors) {
            SCOPED_TRACE(::testing::Message() << style.name << ", factor " << factor);
            LineSetup setup = SetupFor(style, DepthMapping::MaximizeLevels, 40);
            setup.rule.halfWidth = width / 2;
            const std::vector<uint8_t> narrowDepth(size_t(width), 7);
            const std::vector<uint16_t> depth(size_t(width), uint16_t(7 * 257));

            LineSynthesizer ordinary;
            RandomGenerator ordinaryRandom;
            ordinaryRandom.SeedRandom(900);
            std::vector<uint8_t> values(size_t(3 * width));
            ordinary.Synthesize(narrowDepth.data(), width, BuildSeparationTable(setup.settings), setup.rule,
                                ordinaryRandom, values.data());
            // Grey levels, the tables' low bytes, the palette, or the colour itself.
            const ColorTables tables = DistinctTables();
            std::vector<uint8_t> expected;
            for (int x = 0; x < width; ++x) {
                const int v = values[size_t(x)];
                switch (style.style) {
                case OutputStyle::BlackWhiteRds: expected.push_back(v == 0 ? 0 : 255); break;
                case OutputStyle::RandomColorRds:
                case OutputStyle::CustomColorRds:
                    for (const auto* table : {&tables.blue, &tables.green, &tables.red})
                        expected.push_back(uint8_t((*table)[size_t(v)] & 255));
                    break;
                case OutputStyle::DualImageStereogram:
                    for (int c = 0; c < 3; ++c) {
                        expected.push_back(style.backgroundBytes == 3 ? values[size_t(3 * x + c)]
                                                                      : PaletteEntry(v)[size_t(c)]);
                    }
                    break;
                }
            }

            OversampledSynthesizer synthesizer;
            RandomGenerator random;
            random.SeedRandom(900);
            std::vector<uint8_t> out(expected.size());
            synthesizer.Synthesize(depth.data(), width, BuildOversampleTable(setup.settings, factor), setup.rule,
                                   setup.colors, random, out.data());
            EXPECT_EQ(out, expected);
            EXPECT_EQ(random.state(), ordinaryRandom.state());
        }
    }
}

// Surfaces of real use, depth 0 (far) to 1 (near) over a picture of
// 1024 x 320: a plane receding to the right (the separation grows), one
// approaching (it shrinks), a hemisphere, and gently rolling ground.
struct Surface {
    const char* name;
    double (*depth)(int x, int y);
};
constexpr int kSurfaceWidth = 1024;
constexpr int kSurfaceHeight = 320;
const Surface kSurfaces[] = {
    {"receding", [](int x, int) { return 1.0 - x / (kSurfaceWidth - 1.0); }},
    {"approaching", [](int x, int) { return x / (kSurfaceWidth - 1.0); }},
    {"hemisphere",
     [](int x, int y) {
         const double radius = 0.4 * kSurfaceHeight;
         const double dx = x + 0.5 - kSurfaceWidth / 2.0, dy = y + 0.5 - kSurfaceHeight / 2.0;
         const double r2 = (dx * dx + dy * dy) / (radius * radius);
         return r2 < 1 ? std::sqrt(1 - r2) : 0.0;
     }},
    {"rolling", [](int x, int y) { return 0.5 + 0.5 * std::sin(x / 300.0) * std::cos(y / 250.0); }},
};

std::vector<uint16_t> SurfaceLine(const Surface& surface, int y)
{
    std::vector<uint16_t> depth(kSurfaceWidth);
    for (int x = 0; x < kSurfaceWidth; ++x) depth[size_t(x)] = uint16_t(std::lround(65535 * surface.depth(x, y)));
    return depth;
}

// Black and white keeps its contrast at N = 4 where the depth changes
// smoothly: dots stay an output pixel wide, so mostly the pixels that a
// link moved by a fraction of a pixel turn grey, and a pixel between two
// dots still stays pure when both are of one colour. Dots of exactly N
// entries at an arbitrary fraction of a pixel leave (N + 1) / 2N of the
// pixels pure at half density, 5 in 8 at N = 4, so that is about all a
// slope can keep; an approaching plane, where shrinking links cut dots and
// no entry is fresh, keeps a little over half.
TEST(OversampledLineTest, BlackAndWhiteStaysMostlyBlackOrWhite)
{
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    const OversampleTable table = BuildOversampleTable(settings, 4);
    for (const Surface& surface : kSurfaces) {
        OversampledSynthesizer synthesizer;
        RandomGenerator random;
        random.SeedRandom(5);
        int pure = 0;
        int pixels = 0;
        for (int y = 0; y < kSurfaceHeight; y += 8) {
            const std::vector<uint16_t> depth = SurfaceLine(surface, y);
            std::vector<uint8_t> out(kSurfaceWidth);
            synthesizer.Synthesize(depth.data(), kSurfaceWidth, table, DotRule::For(settings, y, kSurfaceHeight),
                                   OversampleColors::BlackWhite(), random, out.data());
            for (const uint8_t grey : out) pure += grey == 0 || grey == 255;
            pixels += kSurfaceWidth;
        }
        const double share = double(pure) / pixels;
        RecordProperty(std::string(surface.name) + "_pure_percent", int(share * 100));
        EXPECT_GT(share, 0.5) << surface.name;
    }
}

// A gentle slope grows the separation one virtual pixel at a time. Those
// single fresh entries finish the dots they land in or start new ones, so
// the pattern is renewed about as often as at one sample a pixel (one dot
// for every N entries of growth), and no dot is widened over and over into
// a horizontal streak (as when single entries only repeated the pixel to
// their left): a dot's runs along the line stay within N entries on average.
TEST(OversampledLineTest, GentleSlopeRenewsDotsWithoutWideningThem)
{
    const int width = 1200;
    const int lines = 40;
    const int factor = 4;
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    settings.patternWidth = 100;
    const OversampleTable table = BuildOversampleTable(settings, factor);
    OversampledSynthesizer synthesizer;
    RandomGenerator random;
    random.SeedRandom(11);
    std::vector<uint16_t> depth(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) depth[size_t(x)] = uint16_t(65535 * (width - 1 - x) / (width - 1));  // falling away
    for (int y = 0; y < lines; ++y) {
        std::vector<uint8_t> out(static_cast<size_t>(width));
        const uint32_t draws = synthesizer.Synthesize(depth.data(), width, table, DotRule::For(settings, y, lines),
                                                      OversampleColors::BlackWhite(), random, out.data());
        const int16_t* separations = synthesizer.virtualSeparations();
        const uint32_t* dots = synthesizer.virtualDots();
        int growth = separations[0];
        int largestStep = 0;
        int runs = 1;
        for (int v = 1; v < synthesizer.virtualWidth(); ++v) {
            const int step = separations[v] - separations[v - 1];
            growth += std::max(step, 0);
            largestStep = std::max(step, largestStep);
            runs += dots[v] != dots[v - 1];
        }
        ASSERT_EQ(largestStep, 1) << "the fixture must grow one virtual pixel at a time";
        EXPECT_GE(draws, uint32_t(0.8 * growth / factor)) << "line " << y;
        EXPECT_LE(double(synthesizer.virtualWidth()) / runs, factor) << "line " << y;
    }
}

// The same settings and seed make the same bytes: a second synthesizer,
// and batches of lines shared out between two threads by the crew, each
// line counted first and made from the state the line before hands on.
TEST(OversampledLineTest, SameSeedSameBytesInOneOrTwoThreads)
{
    const int width = 2000;
    const int lines = OversampledCrew::kMaxLines + 21;
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    settings.patternWidth = 50;
    const OversampleTable table = BuildOversampleTable(settings, 3);
    std::vector<std::vector<uint16_t>> depths;
    for (int y = 0; y < lines; ++y) depths.push_back(y % 2 ? RoughLine(width, y) : SmoothLine(width, y));
    const OversampleColors colors = OversampleColors::BlackWhite();

    auto sequential = [&] {
        OversampledSynthesizer synthesizer;
        RandomGenerator random;
        random.SeedRandom(77);
        std::vector<uint8_t> picture(size_t(width * lines));
        for (int y = 0; y < lines; ++y)
            synthesizer.Synthesize(depths[size_t(y)].data(), width, table, DotRule::For(settings, y, lines), colors,
                                   random, picture.data() + y * width);
        return std::make_pair(picture, random.state());
    };
    const auto first = sequential();
    EXPECT_EQ(sequential(), first);

    // The crew: batches of lines made on two threads, each line counted
    // and made on whichever thread takes it.
    OversampledCrew crew(table, colors, OversampledCrew::Helper::Always);
    ASSERT_TRUE(crew.hasHelper());
    std::vector<uint8_t> picture(static_cast<size_t>(width * lines));
    RandomGenerator seeded;
    seeded.SeedRandom(77);
    uint32_t state = seeded.state();
    int firstLine = 0;
    for (const int batch : {OversampledCrew::kMaxLines, 1, 20}) {
        std::vector<OversampledCrewLine> crewLines;
        for (int y = firstLine; y < firstLine + batch; ++y) {
            crewLines.push_back(OversampledCrewLine{depths[size_t(y)].data(), picture.data() + y * width,
                                                    DotRule::For(settings, y, lines)});
        }
        crew.Begin(crewLines.data(), batch, width, state);
        // The helper starts alone, so that both threads take lines.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        crew.Finish();
        state = crewLines.back().EndState();
        firstLine += batch;
    }
    EXPECT_EQ(state, first.second);
    EXPECT_TRUE(picture == first.first);
}

// The blended line has `width` grey bytes in black and white and three a
// pixel in the other styles, and writes nothing beyond them.
TEST(OversampledLineTest, BlendedLineHasOneOrThreeBytesAPixel)
{
    const int width = 97;
    for (const StyleCase& style : kStyles) {
        for (const int factor : kOversampleFactors) {
            LineSetup setup = SetupFor(style, DepthMapping::MaximizeQuality, 30);
            setup.rule.halfWidth = width / 2;
            const int bytes = style.style == OutputStyle::BlackWhiteRds ? 1 : 3;
            EXPECT_EQ(setup.colors.BytesPerPixel(), bytes) << style.name;
            const std::vector<uint16_t> depth = SmoothLine(width, 3);
            std::vector<uint8_t> out(size_t(3 * width + 16), 0xA5);
            OversampledSynthesizer synthesizer;
            RandomGenerator random;
            synthesizer.Synthesize(depth.data(), width, BuildOversampleTable(setup.settings, factor), setup.rule,
                                   setup.colors, random, out.data());
            for (size_t i = size_t(bytes * width); i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xA5) << style.name << " factor " << factor << " byte " << i;
        }
    }
}

// The virtual separation of 8-bit level v (16-bit level 257 v) lies within
// N times the ordinary table's whole-pixel step: from N t to N (t + 1)
// when the table truncates the quotient down (Maximize Quality), from
// N (t - 1) to N t when it truncates the shift (Maximize Depth), and is
// N t itself where the mapping has whole levels.
TEST(OversampledLineTest, VirtualSeparationsLieWithinTheOrdinaryStep)
{
    for (const int factor : kOversampleFactors) {
        for (const DepthMapping mapping : {DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth, DepthMapping::MaximizeLevels}) {
            GenerationSettings settings;
            settings.depthMapping = mapping;
            settings.patternWidth = 90;
            const SeparationTable ordinary = BuildSeparationTable(settings);
            const OversampleTable table = BuildOversampleTable(settings, factor);
            EXPECT_EQ(table.factor, factor);
            for (int v = 0; v < 256; ++v) {
                const int t = ordinary[v];
                const int s = table[257 * v];
                switch (mapping) {
                case DepthMapping::MaximizeQuality:
                    EXPECT_TRUE(s >= factor * t && s <= factor * (t + 1)) << v << ": " << s << " vs " << t;
                    break;
                case DepthMapping::MaximizeDepth:
                    EXPECT_TRUE(s >= factor * (t - 1) && s <= factor * t) << v << ": " << s << " vs " << t;
                    break;
                case DepthMapping::MaximizeLevels: EXPECT_EQ(s, factor * t) << v; break;
                }
            }
        }
    }
    // A slope of fine levels takes more distinct separations than whole pixels.
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    const OversampleTable table = BuildOversampleTable(settings, 4);
    const SeparationTable ordinary = BuildSeparationTable(settings);
    EXPECT_GT(std::abs(table[65535] - table[0]), 3 * std::abs(ordinary[255] - ordinary[0]));
}

// Every wide level's virtual separation is N times the real-valued one from
// the published formulas, rounded (halves up), at 16-bit levels between the
// 8-bit ones too; where the mapping is smooth, the steps fall between whole
// pixels, so not every separation is a multiple of N.
TEST(OversampledLineTest, VirtualSeparationsAreTheRoundedRealSeparation)
{
    struct Case {
        DepthMapping mapping;
        int patternWidth, depthFactor, dotsPerInch;
    };
    const Case cases[] = {
        {DepthMapping::MaximizeQuality, 60, 50, 80},   {DepthMapping::MaximizeQuality, 90, 100, 80},
        {DepthMapping::MaximizeQuality, 200, 20, 150}, {DepthMapping::MaximizeDepth, 60, 50, 80},
        {DepthMapping::MaximizeDepth, 333, 1, 80},     {DepthMapping::MaximizeLevels, 60, 50, 80},
    };
    for (const int factor : kOversampleFactors) {
        for (const Case& c : cases) {
            GenerationSettings settings;
            settings.depthMapping = c.mapping;
            settings.patternWidth = c.patternWidth;
            settings.depthFactor = c.depthFactor;
            settings.dotsPerInch = c.dotsPerInch;
            const OversampleTable table = BuildOversampleTable(settings, factor);
            ASSERT_TRUE(table.inRange) << c.patternWidth;
            int between = 0;  // separations that are no multiple of N
            std::vector<int> levels;
            for (int v = 0; v < 256; ++v) levels.push_back(257 * v);   // the 8-bit levels
            for (int level = 1; level < 65536; level += 7) levels.push_back(level);  // and between
            for (const int level : levels) {
                const double real = testing::LiteralRealSeparation(settings, level / 257.0);
                const int expected = static_cast<int>(std::floor(factor * real + 0.5));
                ASSERT_EQ(table[level], expected) << "factor " << factor << " width " << c.patternWidth << " level "
                                                  << level;
                if (expected % factor != 0) ++between;
            }
            if (c.mapping == DepthMapping::MaximizeLevels)
                EXPECT_EQ(between, 0) << "factor " << factor;
            else
                EXPECT_GT(between, 0) << "factor " << factor << " width " << c.patternWidth;
        }
    }
}

// Guide dots cover whole output pixels, where AddGuideDots puts them, in
// the colour of dot value 0.
TEST(OversampledLineTest, GuideDotsLieWhereTheOrdinaryOnesDo)
{
    const int width = 200;
    std::vector<uint8_t> ordinary(size_t(width), 1);
    AddGuideDots(ordinary.data(), width, 100, 60, 5);
    for (const StyleCase& style : kStyles) {
        const OversampleColors colors = ColorsFor(style);
        const int bytes = colors.BytesPerPixel();
        std::vector<uint8_t> out(size_t(bytes * width), 0x5A);
        AddOversampledGuideDots(out.data(), width, 100, 60, 5, colors);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < bytes; ++c) {
                const uint8_t want = ordinary[size_t(x)] == 0 ? uint8_t(colors.packed[0] >> (8 * c)) : 0x5A;
                ASSERT_EQ(out[size_t(bytes * x + c)], want) << style.name << " pixel " << x;
            }
        }
    }
}

}  // namespace
}  // namespace miragedots
