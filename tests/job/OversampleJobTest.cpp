#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "imagefiles/LittleEndian.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestFiles.h"

// Runs with more than one sample a pixel, and the promise that one sample
// a pixel is today's stereogram.
namespace miragedots {
namespace {

using examples::DepthMapCanvas;
using testing::Bytes;
using testing::RunInMemory;

constexpr int kWidth = 101;  // odd: BMP rows need filler
constexpr int kHeight = 37;

Bytes BmpDepth(int width = kWidth, int height = kHeight)
{
    DepthMapCanvas canvas(width, height);
    canvas.FillRect(width / 4, height / 4, 3 * width / 4, 3 * height / 4, 9);
    canvas.FillCircle(width / 2, height / 2, height / 5, 15);
    return canvas.ToBmp();
}

// A 16-bit grey PNG hemisphere, smooth where an 8-bit map has steps.
Bytes SmoothPngDepth(int width = kWidth, int height = kHeight)
{
    return testing::MakePng(width, height, 16, 0, [&](int x, int y, int) -> int {
               const double dx = (x - width / 2.0) / (width / 2.0), dy = (y - height / 2.0) / (height / 2.0);
               const double r2 = dx * dx + dy * dy;
               return r2 < 1 ? static_cast<int>(65535 * std::sqrt(1 - r2)) : 0;
           }).Build();
}

Bytes TargaDepth()
{
    return testing::GreyTarga(kWidth, kHeight, [](int x, int line) { return uint8_t((x * 3 + line * 5) % 256); })
        .Build();
}

struct RunSetup {
    std::string name;
    std::string source;  // depth.bmp, depth.tga or depth.png
    OutputStyle style;
    DepthMapping mapping;
    std::string destination;
};

ProgramState StateFor(const RunSetup& s, int oversample)
{
    ProgramState state;
    GenerationSettings& g = state.settings;
    g.sourcePath = s.source;
    g.destinationPath = s.destination;
    g.sourceIsTarga = s.source.ends_with(".tga");
    g.sourceIsDepthImage = s.source.ends_with(".png");
    g.destinationIsTarga = s.destination.ends_with(".tga");
    g.destinationIsPng = s.destination.ends_with(".png");
    g.outputStyle = s.style;
    g.depthMapping = s.mapping;
    g.patternWidth = 30;
    g.guideDots = true;
    g.backgroundPath = "tile.bmp";
    g.colorFilePath = "colors.mdc";
    if (oversample != 0) g.oversample = oversample;  // 0: left as a fresh program has it
    return state;
}

void PutSources(MemoryFileSystem& files)
{
    files.Put("depth.bmp", BmpDepth());
    files.Put("depth.tga", TargaDepth());
    files.Put("depth.png", SmoothPngDepth());
    DepthMapCanvas tile(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) tile.Set(x, y, (x + 2 * y) % 16);
    files.Put("tile.bmp", tile.ToBmp());
    const std::string colors = "RED 0 0 0 50";
    files.Put("colors.mdc", Bytes(colors.begin(), colors.end()));
}

std::vector<RunSetup> EveryStyleAndMapping()
{
    const std::pair<OutputStyle, const char*> styles[] = {{OutputStyle::BlackWhiteRds, "bw"},
                                                          {OutputStyle::RandomColorRds, "random"},
                                                          {OutputStyle::CustomColorRds, "custom"},
                                                          {OutputStyle::DualImageStereogram, "dual"}};
    const std::pair<DepthMapping, const char*> mappings[] = {{DepthMapping::MaximizeLevels, "levels"},
                                                             {DepthMapping::MaximizeQuality, "quality"},
                                                             {DepthMapping::MaximizeDepth, "depth"}};
    std::vector<RunSetup> setups;
    for (const auto& [style, styleName] : styles) {
        setups.push_back({std::string(styleName) + " bmp", "depth.bmp", style, DepthMapping::MaximizeLevels, "out.bmp"});
        setups.push_back({std::string(styleName) + " bmp to png", "depth.bmp", style, DepthMapping::MaximizeLevels,
                          "out.png"});
        for (const auto& [mapping, mappingName] : mappings) {
            const std::string name = std::string(styleName) + " " + mappingName;
            setups.push_back({name + " tga", "depth.tga", style, mapping, "out.tga"});
            setups.push_back({name + " png16", "depth.png", style, mapping, "out.tga"});
        }
    }
    return setups;
}

// Whether a destination is made of whole dots, as the ordinary stereogram of
// every style is, by the formats' published layouts: a BMP of at most 8
// bits a pixel with its palette before the pixels, a colour-mapped Targa
// (image type 1), a PNG of colour type 3, or, for a dual-image PNG, one
// whose every pixel has a colour of the 16-colour tile. Blended pictures
// are 8-bit grey or 24-bit true colour without a palette, and mix colours.
bool MadeOfWholeDots(const Bytes& out, const std::string& destination, OutputStyle style)
{
    if (destination.ends_with(".bmp")) return ReadU16(&out[28]) <= 8 && ReadU32(&out[10]) > 54;
    if (destination.ends_with(".tga")) return out[1] == 1 && out[2] == 1;
    const testing::DecodedPng png = testing::DecodePng(out);
    if (!png.ok) return false;
    if (style != OutputStyle::DualImageStereogram) return png.colorType == 3;
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const uint8_t* p = png.Pixel(x, y);
            const auto& palette = examples::kStandardPalette;
            if (std::none_of(palette.begin(), palette.end(),
                             [&](const auto& c) { return c[0] == p[0] && c[1] == p[1] && c[2] == p[2]; }))
                return false;
        }
    }
    return true;
}

// One sample a pixel asked for is the run that never heard of oversampling:
// the same bytes as a run left at the fresh program's setting, and both the
// ordinary, palette-indexed picture, not a blended one.
TEST(OversampleJobTest, OneSampleAPixelIsTheOrdinaryStereogramForEveryStyleAndMapping)
{
    for (const RunSetup& s : EveryStyleAndMapping()) {
        MemoryFileSystem plainFiles, askedFiles;
        PutSources(plainFiles);
        PutSources(askedFiles);
        ProgramState plain = StateFor(s, 0);
        ProgramState asked = StateFor(s, 1);
        const auto plainRun = RunInMemory(plain, plainFiles);
        const auto askedRun = RunInMemory(asked, askedFiles);
        ASSERT_EQ(plainRun.outcome, JobOutcome::Completed) << s.name;
        EXPECT_EQ(askedRun.outcome, JobOutcome::Completed) << s.name;
        EXPECT_EQ(*askedFiles.Get(s.destination), *plainFiles.Get(s.destination)) << s.name;
        EXPECT_TRUE(MadeOfWholeDots(*askedFiles.Get(s.destination), s.destination, s.style)) << s.name;
        EXPECT_EQ(asked.random.state(), plain.random.state()) << s.name;
        EXPECT_EQ(askedRun.progress, plainRun.progress) << s.name;
    }
}

// The file's kind, read by its published layout: BMP bit count and size,
// Targa image type and pixel depth, PNG colour type.
TEST(OversampleJobTest, MoreSamplesGiveGreyOrTrueColourFilesOfThePicturesSize)
{
    struct Case {
        OutputStyle style;
        std::string source, destination;
        int bits;  // 8 grey, 24 colour
    };
    const Case cases[] = {
        {OutputStyle::BlackWhiteRds, "depth.bmp", "out.bmp", 8},
        {OutputStyle::RandomColorRds, "depth.bmp", "out.bmp", 24},
        {OutputStyle::DualImageStereogram, "depth.bmp", "out.bmp", 24},
        {OutputStyle::BlackWhiteRds, "depth.tga", "out.tga", 8},
        {OutputStyle::CustomColorRds, "depth.tga", "out.tga", 24},
        {OutputStyle::DualImageStereogram, "depth.png", "out.tga", 24},
        {OutputStyle::BlackWhiteRds, "depth.png", "out.png", 8},
        {OutputStyle::RandomColorRds, "depth.bmp", "out.png", 24},
        {OutputStyle::DualImageStereogram, "depth.png", "out.png", 24},
    };
    for (const int factor : {2, 3, 4, 6, 8}) {
        for (const Case& c : cases) {
            const std::string name = c.source + " to " + c.destination + " bits " + std::to_string(c.bits) + " x" +
                                     std::to_string(factor);
            MemoryFileSystem files;
            PutSources(files);
            ProgramState state = StateFor({name, c.source, c.style, DepthMapping::MaximizeQuality, c.destination},
                                          factor);
            if (c.source == "depth.bmp") state.settings.depthMapping = DepthMapping::MaximizeLevels;
            const auto run = RunInMemory(state, files);
            ASSERT_EQ(run.outcome, JobOutcome::Completed) << name;
            EXPECT_TRUE(run.messages.empty()) << name;
            const Bytes out = *files.Get(c.destination);
            if (c.destination == "out.bmp") {
                const size_t rowBytes = (size_t(kWidth) * size_t(c.bits) / 8 + 3) / 4 * 4;
                const size_t offBits = 54 + (c.bits == 8 ? 1024 : 0);
                EXPECT_EQ(ReadU16(&out[28]), c.bits) << name;
                EXPECT_EQ(out.size(), offBits + rowBytes * kHeight) << name;
                EXPECT_EQ(ReadU32(&out[10]), offBits) << name;
            } else if (c.destination == "out.tga") {
                EXPECT_EQ(out[1], 0) << name;  // no colour map
                EXPECT_EQ(out[2], c.bits == 8 ? 3 : 2) << name;
                EXPECT_EQ(out[16], c.bits) << name;
                EXPECT_EQ(out.size(), 18u + 21u + size_t(kWidth * kHeight * c.bits / 8)) << name;
            } else {
                const testing::DecodedPng png = testing::DecodePng(out);
                ASSERT_TRUE(png.ok) << name;
                EXPECT_EQ(png.bitDepth, 8) << name;
                EXPECT_EQ(png.colorType, c.bits == 8 ? 0 : 2) << name;
                EXPECT_EQ(png.width, kWidth) << name;
                EXPECT_EQ(png.height, kHeight) << name;
            }
            // The picture decodes, and at its size.
            if (c.destination != "out.png") {
                const auto picture = testing::DecodePicture(out);
                ASSERT_TRUE(picture.has_value()) << name;
                EXPECT_EQ(picture->width, kWidth);
                EXPECT_EQ(picture->height, kHeight);
            }
        }
    }
}

// On a flat depth map whose separation is a whole number of pixels, every
// dot lies on whole output pixels: the oversampled black-and-white picture
// is the ordinary one, black as 0 and white as 255, drawn from the same
// generator steps.
TEST(OversampleJobTest, AFlatMapGivesTheOrdinaryDotsInGreyLevels)
{
    for (const int factor : {2, 4, 8}) {
        MemoryFileSystem files;
        files.Put("flat.bmp", DepthMapCanvas(kWidth, kHeight).ToBmp());
        const RunSetup setup{"flat", "flat.bmp", OutputStyle::BlackWhiteRds, DepthMapping::MaximizeLevels, "one.bmp"};
        ProgramState one = StateFor(setup, 1);
        ProgramState many = StateFor(setup, factor);
        many.settings.destinationPath = "many.bmp";
        one.settings.guideDots = many.settings.guideDots = false;
        ASSERT_EQ(RunInMemory(one, files).outcome, JobOutcome::Completed);
        ASSERT_EQ(RunInMemory(many, files).outcome, JobOutcome::Completed);
        const auto ordinary = testing::DecodePicture(*files.Get("one.bmp"));
        const auto blended = testing::DecodePicture(*files.Get("many.bmp"));
        ASSERT_TRUE(ordinary && blended);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(blended->At(x, y), ordinary->At(x, y)) << "x" << factor << " " << x << "," << y;
        EXPECT_EQ(many.random.state(), one.random.state()) << factor;
    }
}

// Batches on two threads or line by line: the same bytes, progress and
// generator state, for 8-bit and 16-bit sources.
TEST(OversampleJobTest, BatchesAndLineByLineMakeTheSameFile)
{
    struct Case {
        OutputStyle style;
        std::string source;
        int factor;
    };
    const Case cases[] = {{OutputStyle::BlackWhiteRds, "big.bmp", 4},
                          {OutputStyle::RandomColorRds, "big.bmp", 3},
                          {OutputStyle::CustomColorRds, "big.png", 2},
                          {OutputStyle::BlackWhiteRds, "big.png", 8}};
    for (const Case& c : cases) {
        const std::string name = c.source + " x" + std::to_string(c.factor);
        MemoryFileSystem files;
        PutSources(files);
        files.Put("big.bmp", BmpDepth(700, 150));
        files.Put("big.png", SmoothPngDepth(700, 150));
        const RunSetup batchedSetup{name, c.source, c.style, DepthMapping::MaximizeQuality, "batched.png"};
        RunSetup lineSetup = batchedSetup;
        lineSetup.destination = "lines.png";
        ProgramState batched = StateFor(batchedSetup, c.factor);
        ProgramState lines = StateFor(lineSetup, c.factor);
        if (c.source == "big.bmp")
            batched.settings.depthMapping = lines.settings.depthMapping = DepthMapping::MaximizeLevels;
        const auto batchedRun = RunInMemory(batched, files, nullptr, nullptr, LineScheduling::Batches);
        const auto lineRun = RunInMemory(lines, files, nullptr, nullptr, LineScheduling::LineByLine);
        ASSERT_EQ(batchedRun.linesWent, LineScheduling::Batches) << name;
        ASSERT_EQ(lineRun.linesWent, LineScheduling::LineByLine) << name;
        ASSERT_EQ(batchedRun.outcome, JobOutcome::Completed) << name;
        EXPECT_EQ(*files.Get("batched.png"), *files.Get("lines.png")) << name;
        EXPECT_EQ(batchedRun.progress, lineRun.progress) << name;
        EXPECT_EQ(batched.random.state(), lines.random.state()) << name;
    }
}

}  // namespace
}  // namespace miragedots
