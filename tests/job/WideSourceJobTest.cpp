#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/PngDecoding.h"
#include "tests/support/Pictures.h"
#include "testkit/LiteralOversampledModel.h"
#include "testkit/LiteralPatternModel.h"
#include "testkit/TargaFixtures.h"
#include "tests/support/TestFiles.h"
#include "testkit/WideFixtures.h"

namespace miragedots {
namespace {

using testing::Bytes;

constexpr int kWidth = 97;
constexpr int kHeight = 23;

// A depth picture that cannot hide a misplaced row or pixel: a bump, a
// ramp and steps, different in every row and column.
int DepthAt(int x, int y)
{
    const int dx = x - 40;
    const int dy = y - 11;
    const int bump = dx * dx + dy * dy < 100 ? 90 : 0;
    return (x * 2 + y * 3 + bump + (x / 16) * 17) % 256;
}

struct Made {
    JobOutcome outcome = JobOutcome::Failed;
    std::vector<Message> messages;
    std::optional<Bytes> destination;
};

// One run from a fresh program start, so equal settings draw equal dots.
Made RunFresh(const std::string& sourceName, const Bytes& source, const std::string& destinationName,
         GenerationSettings settings, const Bytes& background = {})
{
    MemoryFileSystem files;
    files.Put(sourceName, source);
    if (!background.empty()) files.Put("background", background);
    ProgramState state;
    settings.sourcePath = sourceName;
    settings.destinationPath = destinationName;
    settings.backgroundPath = "background";
    settings.destinationIsTarga = destinationName.ends_with(".tga");
    settings.destinationIsPng = destinationName.ends_with(".png");
    state.settings = settings;
    const testing::RunRecord record = testing::RunInMemory(state, files);
    return Made{record.outcome, record.messages, files.Get(destinationName)};
}

// The Targa source of the same pixels, its rows stored from the top as the
// PNG and PGM/PPM sources store theirs.
Bytes TopDownGreyTarga(const std::function<int(int x, int y)>& depth)
{
    return testing::GreyTarga(kWidth, kHeight, [&](int x, int y) { return static_cast<uint8_t>(depth(x, y)); },
                              testing::kTopDown)
        .Build();
}

GenerationSettings Settings(DepthMapping mapping, DepthChannel channel = DepthChannel::Red)
{
    GenerationSettings settings;
    settings.depthMapping = mapping;
    settings.depthChannel = channel;
    settings.patternWidth = 30;
    settings.guideDots = true;
    return settings;
}

struct SourceCase {
    std::string name;
    std::function<Bytes()> build;
    DepthChannel channel;
};

// Each kind of source, holding the depth in the place its kind keeps it
// (other channels hold something else): the same stereogram as the Targa
// source of the same pixels, byte for byte, seed for seed.
TEST(WideSourceJobTest, EachKindMakesTheStereogramOfTheTargaOfTheSamePixels)
{
    auto other = [](int x, int y) { return (x * 11 + y * 5) % 256; };
    const std::vector<SourceCase> cases = {
        {"grey 8-bit PNG", [] { return testing::MakePng(kWidth, kHeight, 8, 0, [](int x, int y, int) { return DepthAt(x, y); }).Build(); }, DepthChannel::Red},
        {"grey 16-bit PNG of levels 257 v",
         [] { return testing::MakePng(kWidth, kHeight, 16, 0, [](int x, int y, int) { return 257 * DepthAt(x, y); }).Build(); },
         DepthChannel::Red},
        {"grey+alpha PNG", [&] { return testing::MakePng(kWidth, kHeight, 8, 4, [&](int x, int y, int s) { return s == 0 ? DepthAt(x, y) : other(x, y); }).Build(); }, DepthChannel::Blue},
        {"RGB PNG, green", [&] { return testing::MakePng(kWidth, kHeight, 8, 2, [&](int x, int y, int s) { return s == 1 ? DepthAt(x, y) : other(x, y); }).Build(); }, DepthChannel::Green},
        {"RGBA 16-bit PNG, blue", [&] { return testing::MakePng(kWidth, kHeight, 16, 6, [&](int x, int y, int s) { return s == 2 ? 257 * DepthAt(x, y) : 300 * s + x; }).Build(); }, DepthChannel::Blue},
        {"interlaced grey PNG", [] { return testing::MakePng(kWidth, kHeight, 8, 0, [](int x, int y, int) { return DepthAt(x, y); }, true).Build(); }, DepthChannel::Red},
        {"palette PNG, red",
         [] {
             auto png = testing::MakePng(kWidth, kHeight, 8, 3, [](int x, int y, int) { return DepthAt(x, y); });
             for (int i = 0; i < 256; ++i) png.palette.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
             return png.Build();
         },
         DepthChannel::Red},
        {"binary PGM", [] {
             std::vector<uint16_t> s;
             for (int y = 0; y < kHeight; ++y) for (int x = 0; x < kWidth; ++x) s.push_back(uint16_t(DepthAt(x, y)));
             return testing::BuildPnm("P5", kWidth, kHeight, 255, s, "depth");
         }, DepthChannel::Red},
        {"plain PGM of 16 bits", [] {
             std::vector<uint16_t> s;
             for (int y = 0; y < kHeight; ++y) for (int x = 0; x < kWidth; ++x) s.push_back(uint16_t(257 * DepthAt(x, y)));
             return testing::BuildPnm("P2", kWidth, kHeight, 65535, s);
         }, DepthChannel::Red},
        {"binary PPM, green", [&] {
             std::vector<uint16_t> s;
             for (int y = 0; y < kHeight; ++y) for (int x = 0; x < kWidth; ++x) for (int c = 0; c < 3; ++c) s.push_back(uint16_t(c == 1 ? DepthAt(x, y) : other(x, y)));
             return testing::BuildPnm("P6", kWidth, kHeight, 255, s);
         }, DepthChannel::Green},
    };
    const Bytes targa = TopDownGreyTarga(DepthAt);
    for (const DepthMapping mapping : {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        for (const bool converging : {false, true}) {
            GenerationSettings base = Settings(mapping);
            base.viewingMode = converging ? ViewingMode::Converging : ViewingMode::Diverging;
            const Made expected = RunFresh("depth.tga", targa, "out.tga", base);
            ASSERT_EQ(expected.outcome, JobOutcome::Completed);
            for (const SourceCase& c : cases) {
                GenerationSettings settings = base;
                settings.depthChannel = c.channel;
                const Made made = RunFresh("depth.bin", c.build(), "out.tga", settings);
                ASSERT_EQ(made.outcome, JobOutcome::Completed) << c.name << ": "
                                                               << (made.messages.empty() ? "" : made.messages[0].text);
                EXPECT_EQ(made.destination, expected.destination) << c.name << " mapping " << int(mapping)
                                                                  << (converging ? " converging" : "");
            }
        }
    }
}

// 16-bit samples whose two bytes differ, so that a swapped byte order
// cannot pass: level 257 v + f with 0 <= f < 257 lies between byte level v
// and the next one, and Maximize Levels keeps whole levels (patternWidth -
// trunc(L / 257)), so in diverging viewing it makes the stereogram of the
// Targa of v, from a PNG (big-endian samples) and a binary PGM alike.
TEST(WideSourceJobTest, SixteenBitSamplesBetweenByteLevelsKeepTheLowerLevel)
{
    const auto fraction = [](int x, int y) { return DepthAt(x, y) == 255 ? 0 : 1 + (x * 37 + y * 101) % 256; };
    const auto level = [&](int x, int y) { return 257 * DepthAt(x, y) + fraction(x, y); };
    std::vector<uint16_t> samples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) samples.push_back(static_cast<uint16_t>(level(x, y)));
    const std::pair<const char*, Bytes> sources[] = {
        {"PNG", testing::MakePng(kWidth, kHeight, 16, 0, [&](int x, int y, int) { return level(x, y); }).Build()},
        {"PGM", testing::BuildPnm("P5", kWidth, kHeight, 65535, samples)},
    };
    GenerationSettings settings = Settings(DepthMapping::MaximizeLevels);
    settings.patternWidth = 300;  // every byte level a separation of its own
    const Made expected = RunFresh("depth.tga", TopDownGreyTarga(DepthAt), "out.tga", settings);
    ASSERT_EQ(expected.outcome, JobOutcome::Completed);
    for (const auto& [name, bytes] : sources) {
        const Made made = RunFresh("depth.bin", bytes, "out.tga", settings);
        ASSERT_EQ(made.outcome, JobOutcome::Completed) << name;
        EXPECT_EQ(made.destination, expected.destination) << name;
    }
}

// A PFM file keeps its bottom row first: to a Targa destination its rows go
// in that order, the descriptor saying so, and either byte order makes the
// stereogram of the bottom-up Targa of the same pixels.
TEST(WideSourceJobTest, PfmInEitherByteOrderMakesTheStereogramOfTheBottomUpTarga)
{
    const Bytes targa =
        testing::GreyTarga(kWidth, kHeight, [](int x, int line) { return uint8_t(DepthAt(x, kHeight - 1 - line)); }).Build();
    std::vector<float> samples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) samples.push_back(static_cast<float>(DepthAt(x, y)));
    for (const DepthMapping mapping : {DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        GenerationSettings settings = Settings(mapping);
        const Made expected = RunFresh("depth.tga", targa, "out.tga", settings);
        settings.depthRange = DepthRange::Between(0, 255);
        settings.depthRangeGiven = true;
        for (const float scale : {-1.0f, 1.0f}) {
            const Made made = RunFresh("depth.pfm", testing::BuildPfm(false, kWidth, kHeight, scale, samples), "out.tga", settings);
            ASSERT_EQ(made.outcome, JobOutcome::Completed);
            EXPECT_EQ(made.destination, expected.destination) << "scale " << scale;
        }
    }
}

// 16 bits are kept: a ramp of 16-bit levels reaches more separations than
// its 8-bit copy once the pattern spans more than 256 separations, so the
// two stereograms differ; its 8-bit copy stored in 16 bits does not.
TEST(WideSourceJobTest, SixteenBitRampDiffersFromItsEightBitCopyOnlyWhereBitsAreLost)
{
    const int width = 1200;
    auto ramp16 = [&](int x, int, int) { return x * 65535 / (width - 1); };
    const Bytes wide = testing::MakePng(width, 2, 16, 0, ramp16).Build();
    // The copy keeps the byte level each 16-bit level lies in.
    const Bytes copy8 = testing::MakePng(width, 2, 8, 0, [&](int x, int y, int s) { return ramp16(x, y, s) / 257; }).Build();
    const Bytes copy16 = testing::MakePng(width, 2, 16, 0, [&](int x, int y, int s) { return 257 * (ramp16(x, y, s) / 257); }).Build();
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeDepth;
    settings.patternWidth = 900;
    settings.depthFactor = 1;
    const Made eight = RunFresh("a.png", copy8, "out.png", settings);
    const Made sixteen = RunFresh("a.png", copy16, "out.png", settings);
    const Made full = RunFresh("a.png", wide, "out.png", settings);
    ASSERT_EQ(full.outcome, JobOutcome::Completed);
    EXPECT_EQ(sixteen.destination, eight.destination);
    EXPECT_NE(full.destination, eight.destination);
}

// The literal pattern model through a separation table of its own, whatever
// table the run hands it.
class OwnTableSynthesis : public LineSynthesis {
public:
    explicit OwnTableSynthesis(const SeparationTable& table) : table_(table) {}
    uint32_t SynthesizeValues(const uint8_t* depth, int width, const SeparationTable&, const DotRule& rule,
                              RandomGenerator& random, uint8_t* values) override
    {
        return literal_.SynthesizeValues(depth, width, table_, rule, random, values);
    }

private:
    SeparationTable table_;
    testing::LiteralLineSynthesis literal_;
};

// Each level of a 16-bit source takes the separation the published formula
// gives its real depth (level / 257 on the byte scale): the file is the one
// the literal pattern model makes of the levels' separations, worked out
// here, for an 8-bit picture of the levels' numbers. Levels between byte
// levels whose separation the byte below them would not give show a 16-bit
// source read as 8 bits, or a formula of byte levels, at once.
TEST(WideSourceJobTest, SixteenBitLevelsTakeTheSeparationsOfTheirRealDepth)
{
    constexpr int kLevels = 40, width = 240, height = 12;
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeDepth;
    // Whole pixels truncate the shift from the pattern width.
    const auto separation = [&](double d) {
        const double shift = settings.patternWidth - testing::LiteralRealSeparation(settings, d);
        return settings.patternWidth - static_cast<int>(shift);
    };
    // Levels of both kinds: those whose separation their byte level would
    // not give (just past a whole shift), and byte levels.
    std::vector<int> levels;
    for (int level = 0; level < 65536 && levels.size() < kLevels / 2; level += 1)
        if (separation(level / 257.0) != separation(level / 257)) {
            levels.push_back(level);
            level += 1500;
        }
    ASSERT_EQ(levels.size(), size_t(kLevels / 2));
    for (int v = 3; levels.size() < kLevels; v += 12) levels.push_back(257 * v);
    SeparationTable formula;
    for (size_t k = 0; k < levels.size(); ++k) formula.entries[k] = int16_t(separation(levels[k] / 257.0));
    const auto index = [&](int x, int y) { return (x / 6 + y * 3) % kLevels; };
    const Bytes wide = testing::MakePng(width, height, 16, 0, [&](int x, int y, int) { return levels[size_t(index(x, y))]; }).Build();
    const Bytes numbers = testing::MakePng(width, height, 8, 0, [&](int x, int y, int) { return index(x, y); }).Build();

    const Made made = RunFresh("depth.png", wide, "out.png", settings);
    ASSERT_EQ(made.outcome, JobOutcome::Completed);
    MemoryFileSystem files;
    files.Put("numbers.png", numbers);
    ProgramState state;
    state.settings = settings;
    state.settings.sourcePath = "numbers.png";
    state.settings.destinationPath = "model.png";
    state.settings.destinationIsPng = true;
    OwnTableSynthesis model(formula);
    ASSERT_EQ(testing::RunInMemory(state, files, nullptr, &model).outcome, JobOutcome::Completed);
    EXPECT_EQ(made.destination, files.Get("model.png"));
}

std::vector<Rgb> PixelsOfPng(const Bytes& bytes)
{
    const testing::DecodedPng png = testing::DecodePng(bytes);
    EXPECT_TRUE(png.ok);
    std::vector<Rgb> pixels;
    for (size_t i = 0; i + 2 < png.rgb.size(); i += 3) pixels.push_back(Rgb{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]});
    return pixels;
}

// A PNG stereogram holds the pixels the BMP of the same run holds, in each
// style, decoded independently (libspng for ours, the tests' own decoder
// for the BMP); also from a bottom-up Targa source, whose lines the PNG
// holds until it can write them from the top.
TEST(WideSourceJobTest, PngDestinationsHoldTheBmpDestinationsPixels)
{
    const std::vector<Rgb> standard = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                       {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    const Bytes bmp = testing::IndexedBmp(4, standard, kWidth, kHeight, [](int x, int y) { return uint8_t(DepthAt(x, y) % 16); });
    const Bytes background = testing::TrueColorBmp(31, 7, [](int x, int y) { return Rgb{uint8_t(x * 8), uint8_t(y * 30), uint8_t(x ^ y)}; });
    const Bytes indexedBackground = testing::IndexedBmp(8, standard, 13, 5, [](int x, int y) { return uint8_t((x + y) % 16); });
    for (const OutputStyle style : {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds, OutputStyle::DualImageStereogram}) {
        for (const Bytes* tile : {&background, &indexedBackground}) {
            if (style != OutputStyle::DualImageStereogram && tile != &background) continue;
            GenerationSettings settings = Settings(DepthMapping::MaximizeLevels);
            settings.outputStyle = style;
            const Made asBmp = RunFresh("depth.bmp", bmp, "out.bmp", settings, *tile);
            const Made asPng = RunFresh("depth.bmp", bmp, "out.png", settings, *tile);
            ASSERT_EQ(asPng.outcome, JobOutcome::Completed) << (asPng.messages.empty() ? "" : asPng.messages[0].text);
            ASSERT_TRUE(asBmp.destination && asPng.destination);
            const auto picture = testing::DecodePicture(*asBmp.destination);
            ASSERT_TRUE(picture);
            EXPECT_EQ(PixelsOfPng(*asPng.destination), picture->pixels) << "style " << int(style);
        }
    }
    GenerationSettings settings = Settings(DepthMapping::MaximizeQuality);
    const Bytes bottomUp = testing::GreyTarga(kWidth, kHeight, [](int x, int y) { return uint8_t(DepthAt(x, y)); }).Build();
    const Made asTarga = RunFresh("depth.tga", bottomUp, "out.tga", settings);
    const Made asPng = RunFresh("depth.tga", bottomUp, "out.png", settings);
    const auto picture = testing::DecodePicture(*asTarga.destination);
    ASSERT_TRUE(picture);
    EXPECT_EQ(PixelsOfPng(*asPng.destination), picture->pixels);
}

TEST(WideSourceJobTest, ADamagedSourceEndsTheRunWithTheSourceMessages)
{
    Bytes png = testing::MakePng(kWidth, kHeight, 8, 0, [](int x, int y, int) { return DepthAt(x, y); }).Build();
    png.resize(png.size() / 2);
    const Made made = RunFresh("depth.png", png, "out.png", Settings(DepthMapping::MaximizeQuality));
    EXPECT_EQ(made.outcome, JobOutcome::Failed);
    ASSERT_FALSE(made.messages.empty());
    EXPECT_EQ(made.messages[0], (Message{"Source File Error", "Unable to read source image line"}));

    const Made header = RunFresh("depth.png", Bytes(png.begin(), png.begin() + 20), "out.png", Settings(DepthMapping::MaximizeQuality));
    ASSERT_EQ(header.messages.size(), 2u);
    EXPECT_EQ(header.messages[0], (Message{"Source File Error", "Unable to read source PNG header"}));
    EXPECT_EQ(header.messages[1], (Message{"Error Message", "Error trying to read Source File header"}));
    EXPECT_FALSE(header.destination);
}

}  // namespace
}  // namespace miragedots
