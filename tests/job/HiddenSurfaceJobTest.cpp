// Whole hidden-surface runs, held row by row to the paper's algorithm as
// the test kit writes it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "colorfiles/ColorFileWriter.h"
#include "engine/RandomGenerator.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/LiteralHiddenSurfaceModel.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/Recorders.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::LiteralHiddenSurfaceLinks;
using testing::LiteralHiddenSurfaceRow;
using testing::RunInMemory;

constexpr int kWidth = 301;
constexpr int kHeight = 37;

// A near box and a thin bar over a far plane with a ramp: levels as
// fractions of the largest level, rows from the top.
int Level(int x, int y, int largest)
{
    if (x >= 90 && x < 170 && y >= 8 && y < 30) return largest;
    if (x >= 220 && x < 224) return largest * 3 / 4;
    if (x >= 250) return largest * (x - 250) / 60;
    return 0;
}

// The depth map of each kind, its levels from the top, and whether its
// first line in the file is the top one.
struct Source {
    std::string name;
    Bytes file;
    int largest;
    bool topDown;
};

Source BmpSource()
{
    examples::DepthMapCanvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) canvas.Set(x, y, Level(x, y, 15));
    return {"depth.bmp", canvas.ToBmp(), 15, false};
}

Source TargaSource()
{
    // Lines in file order run from the bottom.
    const auto fixture = testing::GreyTarga(kWidth, kHeight, [](int x, int line) {
        return static_cast<uint8_t>(Level(x, kHeight - 1 - line, 255));
    });
    return {"depth.tga", fixture.Build(), 255, false};
}

Source WidePngSource()
{
    const auto fixture = testing::MakePng(kWidth, kHeight, 16, 0, [](int x, int y, int) { return Level(x, y, 65535); });
    return {"depth.png", fixture.Build(), 65535, true};
}

// The model's rows for a run in file order: each row's levels (after
// inversion, when converging) through the paper's links, coloured from
// the generator as it runs on.
std::vector<std::vector<uint8_t>> ModelRows(const Source& source, const GenerationSettings& settings,
                                            RandomGenerator& random, std::vector<std::vector<int>>* links = nullptr,
                                            BackgroundRow background = {})
{
    std::vector<std::vector<uint8_t>> rows;
    for (int line = 0; line < kHeight; ++line) {
        const int y = source.topDown ? line : kHeight - 1 - line;
        std::vector<int> levels(kWidth);
        for (int x = 0; x < kWidth; ++x) {
            const int level = Level(x, y, source.largest);
            levels[static_cast<size_t>(x)] =
                settings.viewingMode == ViewingMode::Converging ? source.largest - level : level;
        }
        const std::vector<int> same = LiteralHiddenSurfaceLinks(testing::DepthsOfLevels(levels, source.largest),
                                                                2 * settings.patternWidth, settings.depthFactor / 150.0);
        DotRule rule = DotRule::For(settings, line, kHeight);
        rule.background = background;
        rows.push_back(LiteralHiddenSurfaceRow(same, rule, random));
        if (links != nullptr) links->push_back(same);
    }
    return rows;
}

// Every pixel of a decoded picture, rows from the top, as red, green, blue.
std::vector<std::vector<Rgb>> PixelsOf(const Bytes& file, bool png)
{
    std::vector<std::vector<Rgb>> rows(kHeight, std::vector<Rgb>(kWidth));
    if (png) {
        const testing::DecodedPng picture = testing::DecodePng(file);
        EXPECT_TRUE(picture.ok);
        if (!picture.ok) return {};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = picture.Pixel(x, y);
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = Rgb{p[0], p[1], p[2]};
            }
        return rows;
    }
    const auto picture = testing::DecodePicture(file);
    EXPECT_TRUE(picture.has_value());
    if (!picture) return {};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = picture->At(x, y);
    return rows;
}

ProgramState StateFor(const Source& source, const std::string& destination)
{
    ProgramState state;
    GenerationSettings& s = state.settings;
    s.hiddenSurface = true;
    s.sourcePath = source.name;
    s.destinationPath = destination;
    s.sourceIsTarga = source.name.ends_with(".tga");
    s.sourceIsDepthImage = source.name.ends_with(".png");
    s.destinationIsTarga = destination.ends_with(".tga");
    s.destinationIsPng = destination.ends_with(".png");
    s.patternWidth = 40;
    return state;
}

bool IsWhite(const Rgb& c) { return c.red == 255 && c.green == 255 && c.blue == 255; }
bool IsBlack(const Rgb& c) { return c.red == 0 && c.green == 0 && c.blue == 0; }

// Black and white, every source kind to every destination it goes with,
// line by line and in batches, diverging and converging (with guide dots:
// two black squares of 10 pixels on the first 10 lines of the file, their
// left edges a pattern width apart, the right one half a pattern right of
// the middle column): each pixel is the model's, white for a dot, and the
// generator ends where the model's does.
TEST(HiddenSurfaceJobTest, BlackAndWhiteRunsAreTheModelsRows)
{
    const std::vector<std::tuple<Source, std::vector<std::string>>> cases = {
        {BmpSource(), {"out.bmp", "out.png"}},
        {TargaSource(), {"out.tga", "out.png"}},
        {WidePngSource(), {"out.png", "out.tga"}},
    };
    for (const auto& [source, destinations] : cases) {
        for (const std::string& destination : destinations) {
            for (const bool converging : {false, true}) {
                for (const LineScheduling scheduling : {LineScheduling::LineByLine, LineScheduling::Batches}) {
                    SCOPED_TRACE(source.name + " to " + destination + (converging ? ", converging" : "") +
                                 (scheduling == LineScheduling::Batches ? ", in batches" : ""));
                    MemoryFileSystem files;
                    files.Put(source.name, source.file);
                    ProgramState state = StateFor(source, destination);
                    state.settings.viewingMode = converging ? ViewingMode::Converging : ViewingMode::Diverging;
                    state.settings.guideDots = converging;
                    // No mapping applies: the one the settings hold changes nothing.
                    state.settings.depthMapping = converging ? DepthMapping::MaximizeDepth : DepthMapping::MaximizeLevels;
                    const auto record = RunInMemory(state, files, nullptr, nullptr, scheduling);
                    ASSERT_EQ(record.outcome, JobOutcome::Completed) << (record.messages.empty() ? "" : record.messages[0].text);

                    RandomGenerator random;
                    random.SeedRandom(kStartSeed);
                    auto model = ModelRows(source, state.settings, random);
                    if (converging) {
                        const int x0 = kWidth / 2 + 40 / 2;
                        for (int line = 0; line < 10; ++line)
                            for (int j = 0; j < 10; ++j) {
                                model[static_cast<size_t>(line)][static_cast<size_t>(x0 - 40 + j)] = 0;
                                model[static_cast<size_t>(line)][static_cast<size_t>(x0 + j)] = 0;
                            }
                    }
                    EXPECT_EQ(state.random.state(), random.state());
                    const auto pixels = PixelsOf(*files.Get(destination), destination.ends_with(".png"));
                    ASSERT_EQ(pixels.size(), static_cast<size_t>(kHeight));
                    int wrong = 0;
                    for (int line = 0; line < kHeight; ++line) {
                        const int y = source.topDown ? line : kHeight - 1 - line;
                        for (int x = 0; x < kWidth; ++x) {
                            const Rgb& c = pixels[static_cast<size_t>(y)][static_cast<size_t>(x)];
                            const bool dot = model[static_cast<size_t>(line)][static_cast<size_t>(x)] == 1;
                            wrong += dot ? !IsWhite(c) : !IsBlack(c);
                        }
                    }
                    EXPECT_EQ(wrong, 0);
                }
            }
        }
    }
}

// The colour styles: every pixel the model links shows its partner's
// colour, and each of the model's values one colour throughout (the
// generator's start found from where the run ends, past the colour
// tables' own draws). Dual image: a free pixel shows the background at
// its column.
TEST(HiddenSurfaceJobTest, EveryStyleShowsTheModelsRows)
{
    const std::vector<Rgb> stripes = [] {
        std::vector<Rgb> colours;
        for (int i = 0; i < 23; ++i) colours.push_back(Rgb{uint8_t(11 * i), uint8_t(255 - 7 * i), uint8_t(i * i)});
        return colours;
    }();
    for (const OutputStyle style : {OutputStyle::RandomColorRds, OutputStyle::CustomColorRds,
                                    OutputStyle::DualImageStereogram}) {
        for (const Source& source : {BmpSource(), TargaSource()}) {
            const std::string destination = source.name == "depth.bmp" ? "out.bmp" : "out.tga";
            SCOPED_TRACE(std::to_string(static_cast<int>(style)) + " " + source.name);
            MemoryFileSystem files;
            files.Put(source.name, source.file);
            BaseColor unused = BaseColor::Black;
            ASSERT_TRUE(WriteColorFile(files, "colors.mdc", {"LtRed", "Green", "LtBlue"}, "Grey", unused).ok());
            files.Put("stripes.bmp", testing::TrueColorBmp(23, 5, [&](int x, int) { return stripes[static_cast<size_t>(x)]; }));
            ProgramState state = StateFor(source, destination);
            state.settings.outputStyle = style;
            state.settings.colorFilePath = "colors.mdc";
            state.settings.backgroundPath = "stripes.bmp";
            state.settings.backgroundIsTarga = false;
            if (style == OutputStyle::DualImageStereogram && source.name == "depth.tga") continue;  // a BMP background
            const auto record = RunInMemory(state, files);
            ASSERT_EQ(record.outcome, JobOutcome::Completed) << (record.messages.empty() ? "" : record.messages[0].text);

            // The model's free pixels, and where the generator starts.
            // The dual-image model shows a background row of the stripes' bytes.
            std::vector<uint8_t> stripeBytes;
            for (const Rgb& c : stripes) stripeBytes.insert(stripeBytes.end(), {c.blue, c.green, c.red});
            const BackgroundRow background{stripeBytes.data(), 23, 3};
            std::vector<std::vector<int>> links;
            RandomGenerator counting;
            ModelRows(source, state.settings, counting, &links, background);
            uint64_t free = 0;
            for (const auto& same : links)
                for (int x = 0; x < kWidth; ++x) free += same[static_cast<size_t>(x)] == x;
            uint32_t start = 0;
            bool found = false;
            for (uint32_t draws = 0, state0 = kStartSeed; draws < 100000; ++draws) {
                if (RandomJump::Of(free).Apply(state0) == state.random.state()) {
                    start = state0;
                    found = true;
                    break;
                }
                state0 = RandomGenerator::Step(state0);
            }
            ASSERT_TRUE(found) << "the run took another number of draws than the model's free pixels";
            RandomGenerator random;
            random.set_state(start);
            std::vector<std::vector<int>> unusedLinks;
            const auto model = ModelRows(source, state.settings, random, &unusedLinks, background);

            const auto pixels = PixelsOf(*files.Get(destination), false);
            ASSERT_EQ(pixels.size(), static_cast<size_t>(kHeight));
            std::map<int, Rgb> colourOf;  // the model's value (and row, custom colour) to its colour
            int wrong = 0;
            for (int line = 0; line < kHeight; ++line) {
                const int y = source.topDown ? line : kHeight - 1 - line;
                const auto& same = links[static_cast<size_t>(line)];
                for (int x = 0; x < kWidth; ++x) {
                    const Rgb& c = pixels[static_cast<size_t>(y)][static_cast<size_t>(x)];
                    const Rgb& partner = pixels[static_cast<size_t>(y)][static_cast<size_t>(same[static_cast<size_t>(x)])];
                    wrong += !(c == partner);
                    if (style == OutputStyle::DualImageStereogram) {
                        if (same[static_cast<size_t>(x)] == x) wrong += !(c == stripes[static_cast<size_t>(x % 23)]);
                        continue;
                    }
                    const int value = model[static_cast<size_t>(line)][static_cast<size_t>(x)];
                    const auto [at, fresh] = colourOf.emplace(value, c);
                    wrong += !fresh && !(at->second == c);
                }
            }
            EXPECT_EQ(wrong, 0);
            if (style == OutputStyle::RandomColorRds) {
                EXPECT_GT(colourOf.size(), 10u);
            }
            if (style == OutputStyle::CustomColorRds) {
                EXPECT_GE(colourOf.size(), 3u);  // the background and the rows
            }
        }
    }
}

// Oversampled black and white: the virtual line N times as wide, its
// levels interpolated between the pixels' centres, linked by the model
// with E and s N times as wide; dots an output pixel wide, drawn right to
// left; each output pixel the mean of its N virtual pixels.
TEST(HiddenSurfaceJobTest, OversampledRunsLinkTheVirtualLine)
{
    for (const int factor : {2, 3, 4}) {
        for (const Source& source : {TargaSource(), WidePngSource()}) {
            SCOPED_TRACE(source.name + " at " + std::to_string(factor));
            MemoryFileSystem files;
            files.Put(source.name, source.file);
            ProgramState state = StateFor(source, "out.png");
            state.settings.oversample = factor;
            state.settings.depthFactor = 70;
            const auto record = RunInMemory(state, files);
            ASSERT_EQ(record.outcome, JobOutcome::Completed) << (record.messages.empty() ? "" : record.messages[0].text);
            const auto picture = testing::DecodePng(*files.Get("out.png"));
            ASSERT_TRUE(picture.ok);

            RandomGenerator random;
            random.SeedRandom(kStartSeed);
            const int n = factor;
            const int wide = kWidth * n;
            int wrong = 0;
            for (int line = 0; line < kHeight; ++line) {
                const int y = source.topDown ? line : kHeight - 1 - line;
                // 16-bit levels: an 8-bit level v stands at 257 v.
                const int scale = source.largest == 255 ? 257 : 1;
                const auto levelAt = [&](int x) { return Level(std::clamp(x, 0, kWidth - 1), y, source.largest) * scale; };
                std::vector<int> levels(static_cast<size_t>(wide));
                for (int v = 0; v < wide; ++v) {
                    // The centre of v lies (2v + 1 - n) / 2n output pixels
                    // past the centre of pixel 0.
                    const int offset = 2 * v + 1 - n;
                    const int x0 = offset >= 0 ? offset / (2 * n) : -1;
                    const int f = offset - 2 * n * x0;  // in 2n-ths past x0's centre
                    levels[static_cast<size_t>(v)] = (levelAt(x0) * (2 * n - f) + levelAt(x0 + 1) * f + n) / (2 * n);
                }
                const std::vector<int> same = LiteralHiddenSurfaceLinks(testing::DepthsOfLevels(levels, 65535),
                                                                        2 * 40 * n, 70 / 150.0);
                std::vector<int> dot(static_cast<size_t>(wide));
                int run = 0;
                for (int v = wide - 1; v >= 0; --v) {
                    if (same[static_cast<size_t>(v)] != v) {
                        dot[static_cast<size_t>(v)] = dot[static_cast<size_t>(same[static_cast<size_t>(v)])];
                        run = 0;
                    } else if (run > 0 && run < n) {
                        dot[static_cast<size_t>(v)] = dot[static_cast<size_t>(v + 1)];
                        ++run;
                    } else {
                        dot[static_cast<size_t>(v)] = (random.NextRandom() & 16383) < DensityThresholdOf(50) ? 255 : 0;
                        run = 1;
                    }
                }
                for (int x = 0; x < kWidth; ++x) {
                    int sum = 0;
                    for (int j = 0; j < n; ++j) sum += dot[static_cast<size_t>(x * n + j)];
                    wrong += picture.Pixel(x, y)[0] != (sum + n / 2) / n;
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(state.random.state(), random.state());
        }
    }
}

// Settings whose depth mapping makes no table (a separation pole under
// Maximize Quality) still make hidden-surface runs, and the three
// mappings make the same file.
TEST(HiddenSurfaceJobTest, TheDepthMappingDoesNotApply)
{
    const Source source = TargaSource();
    std::vector<Bytes> made;
    for (const DepthMapping mapping : {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        MemoryFileSystem files;
        files.Put(source.name, source.file);
        ProgramState state = StateFor(source, "out.tga");
        state.settings.patternWidth = 300;  // with 80 dpi, a pole inside Maximize Quality's levels
        state.settings.depthMapping = mapping;
        const auto record = RunInMemory(state, files);
        ASSERT_EQ(record.outcome, JobOutcome::Completed) << (record.messages.empty() ? "" : record.messages[0].text);
        made.push_back(*files.Get("out.tga"));
    }
    EXPECT_EQ(made[0], made[1]);
    EXPECT_EQ(made[0], made[2]);
}

// The echo score: the walk ties pixels across the box's edges that the
// hidden-surface run never ties; every pixel is counted once.
TEST(HiddenSurfaceJobTest, TheEchoScoreCountsTheWalksFringes)
{
    const Source source = TargaSource();
    EchoTally tallies[2];
    for (const bool hidden : {false, true}) {
        MemoryFileSystem files;
        files.Put(source.name, source.file);
        ProgramState state = StateFor(source, "out.tga");
        state.settings.hiddenSurface = hidden;
        state.settings.depthMapping = DepthMapping::MaximizeQuality;
        testing::RecordingMessages messages;
        testing::RecordingProgress progress;
        JobEnvironment environment{files, messages, progress};
        environment.echoes = &tallies[hidden];
        ASSERT_EQ(GenerateStereogram(state, environment), JobOutcome::Completed);
        EXPECT_TRUE(tallies[hidden].counted);
        EXPECT_EQ(tallies[hidden].pixels, static_cast<uint64_t>(kWidth) * kHeight);
    }
    EXPECT_GT(tallies[0].echoes, 100u);
    EXPECT_LT(tallies[1].echoes * 10, tallies[0].echoes);
}

}  // namespace
}  // namespace miragedots
