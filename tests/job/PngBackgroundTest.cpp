#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::DecodedPng;
using testing::MakePng;

const int kWidth = 120, kHeight = 30;   // the picture
const int kTileWidth = 37, kTileHeight = 11;  // the background: it tiles

// Background values that tell their place: three components, a grey level
// and a palette index.
int Component(int x, int y, int c) { return (x * 11 + y * 37 + c * 71) % 256; }
int GreyAt(int x, int y) { return (x * 7 + y * 13) % 256; }
std::vector<Rgb> Palette()
{
    std::vector<Rgb> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
    return palette;
}

// Depth that steps and slopes, so dots repeat and new ones show the
// background.
uint8_t DepthAt(int x, int line) { return uint8_t((x / 17 + line / 9) % 2 ? 200 : (x * 3 + line) % 256); }

struct Source {
    const char* name;
    std::string file;
    Bytes bytes;
};

std::vector<Source> Sources()
{
    examples::DepthMapCanvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) canvas.Set(x, y, (x / 13 + y / 7) % 16);
    }
    return {
        {"BMP", "depth.bmp", canvas.ToBmp()},
        {"bottom-up Targa", "depth.tga", testing::GreyTarga(kWidth, kHeight, DepthAt).Build()},
        {"top-down Targa", "depth.tga", testing::GreyTarga(kWidth, kHeight, DepthAt, testing::kTopDown).Build()},
    };
}

struct PngRun {
    testing::RunRecord record;
    std::optional<Bytes> stereogram;
};

PngRun RunToPng(const Source& source, const std::string& backgroundName, const Bytes& background)
{
    MemoryFileSystem files;
    files.Put(source.file, source.bytes);
    files.Put(backgroundName, background);
    ProgramState state;
    state.settings.outputStyle = OutputStyle::DualImageStereogram;
    state.settings.sourcePath = source.file;
    state.settings.sourceIsTarga = source.file.ends_with(".tga");
    state.settings.backgroundPath = backgroundName;
    state.settings.backgroundIsTarga = backgroundName.ends_with(".tga");
    state.settings.backgroundIsPng = backgroundName.ends_with(".png");
    state.settings.destinationPath = "out.png";
    state.settings.destinationIsPng = true;
    state.settings.patternWidth = 60;
    PngRun run;
    run.record = testing::RunInMemory(state, files);
    run.stereogram = files.Get("out.png");
    return run;
}

// A top-down Targa of the same pixels, whose stored line is the row from
// the top.
Bytes TopDown(testing::TargaFixture targa)
{
    targa.imageDescriptor = testing::kTopDown;
    return targa.Build();
}

struct BackgroundCase {
    const char* name;
    testing::PngFixture png;
    Bytes twin;  // a Targa background of the same colours
};

std::vector<BackgroundCase> Cases()
{
    const int w = kTileWidth, h = kTileHeight;
    const auto rgb = [](int x, int y) { return Rgb{uint8_t(Component(x, y, 0)), uint8_t(Component(x, y, 1)), uint8_t(Component(x, y, 2))}; };
    const Bytes colour = TopDown(testing::TrueColorTarga(w, h, 24, rgb));
    const Bytes grey = testing::GreyTarga(w, h, [](int x, int y) { return uint8_t(GreyAt(x, y)); }, testing::kTopDown).Build();
    const Bytes mapped = TopDown(testing::ColorMappedTarga(w, h, Palette(), [](int x, int y) { return uint8_t(GreyAt(x, y)); }));
    // A grey level of fewer bits is stretched over 0..255 (v x 255 / max).
    const Bytes grey2 = testing::GreyTarga(w, h, [](int x, int y) { return uint8_t(GreyAt(x, y) % 4 * 85); }, testing::kTopDown).Build();
    const Bytes grey4 = testing::GreyTarga(w, h, [](int x, int y) { return uint8_t(GreyAt(x, y) % 16 * 17); }, testing::kTopDown).Build();
    // 16-bit samples keep their high byte: the low byte is noise here.
    const auto wide = [](int v, int x) { return v * 256 + (x * 89) % 256; };
    testing::PngFixture palette = MakePng(w, h, 8, 3, [](int x, int y, int) { return GreyAt(x, y); });
    palette.palette = Palette();
    return {
        {"grey 8", MakePng(w, h, 8, 0, [](int x, int y, int) { return GreyAt(x, y); }), grey},
        {"grey 16", MakePng(w, h, 16, 0, [&](int x, int y, int) { return wide(GreyAt(x, y), x + y); }), grey},
        {"grey 2", MakePng(w, h, 2, 0, [](int x, int y, int) { return GreyAt(x, y) % 4; }), grey2},
        {"grey 4 interlaced", MakePng(w, h, 4, 0, [](int x, int y, int) { return GreyAt(x, y) % 16; }, true), grey4},
        {"grey and alpha 8", MakePng(w, h, 8, 4, [](int x, int y, int s) { return s == 0 ? GreyAt(x, y) : x * 5; }), grey},
        {"RGB 8", MakePng(w, h, 8, 2, Component), colour},
        {"RGB 8 interlaced", MakePng(w, h, 8, 2, Component, true), colour},
        {"RGB 16", MakePng(w, h, 16, 2, [&](int x, int y, int c) { return wide(Component(x, y, c), c); }), colour},
        {"RGBA 8", MakePng(w, h, 8, 6, [](int x, int y, int c) { return c < 3 ? Component(x, y, c) : 255 - y; }), colour},
        {"RGBA 16", MakePng(w, h, 16, 6, [&](int x, int y, int c) { return wide(c < 3 ? Component(x, y, c) : y, x); }), colour},
        {"palette 8", palette, mapped},
    };
}

// A PNG background gives the PNG stereogram a Targa background of the same
// colours gives: same dots, same background pixels, for every source order
// (a BMP source's lines come from the bottom).
TEST(PngBackgroundTest, GivesThePixelsOfATargaBackgroundOfTheSameColours)
{
    for (const Source& source : Sources()) {
        for (const BackgroundCase& c : Cases()) {
            const std::string what = std::string(source.name) + " over " + c.name;
            const PngRun fromPng = RunToPng(source, "bg.png", c.png.Build());
            const PngRun fromTarga = RunToPng(source, "bg.tga", c.twin);
            ASSERT_EQ(fromPng.record.outcome, JobOutcome::Completed) << what;
            ASSERT_EQ(fromTarga.record.outcome, JobOutcome::Completed) << what;
            const DecodedPng png = testing::DecodePng(*fromPng.stereogram);
            const DecodedPng targa = testing::DecodePng(*fromTarga.stereogram);
            ASSERT_TRUE(png.ok && targa.ok) << what;
            EXPECT_EQ(png.width, kWidth);
            EXPECT_EQ(png.height, kHeight);
            EXPECT_EQ(png.rgb, targa.rgb) << what;
        }
    }
}

// The flat far plane shows the background itself, tiled from the top left.
TEST(PngBackgroundTest, TilesThePictureFromTheTop)
{
    examples::DepthMapCanvas flat(kWidth, kHeight);
    const Source source{"flat BMP", "depth.bmp", flat.ToBmp()};
    const PngRun run = RunToPng(source, "bg.png", MakePng(kTileWidth, kTileHeight, 8, 2, Component).Build());
    ASSERT_EQ(run.record.outcome, JobOutcome::Completed);
    const DecodedPng picture = testing::DecodePng(*run.stereogram);
    ASSERT_TRUE(picture.ok);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int bx = (x % 60) % kTileWidth, by = y % kTileHeight;
            const uint8_t* p = picture.Pixel(x, y);
            ASSERT_EQ((std::vector<int>{p[0], p[1], p[2]}),
                      (std::vector<int>{Component(bx, by, 0), Component(bx, by, 1), Component(bx, by, 2)}))
                << x << "," << y;
        }
    }
}

// A damaged PNG background is named in the background's words; the run
// stops without a crash.
TEST(PngBackgroundTest, ADamagedPngBackgroundGivesTheBackgroundsMessage)
{
    const Message headerFailure{"Background File Error", "Unable to read background header"};
    const Message jobBackground{"Error Message", "Error trying to read Background File header"};
    const Message rowFailure{"Background File Error", "Unable to read background image line"};
    const Bytes good = MakePng(kTileWidth, kTileHeight, 8, 2, Component).Build();
    const Bytes goodInterlaced = MakePng(kTileWidth, kTileHeight, 8, 2, Component, true).Build();
    testing::PngFixture wide = MakePng(1, 1, 8, 0, [](int, int, int) { return 0; });
    wide.width = 8192;
    wide.headerOnly = true;
    const auto flipped = [](Bytes bytes, size_t at) {
        bytes[at] ^= 0x40;
        return bytes;
    };
    const auto cut = [](const Bytes& bytes, size_t keep) { return Bytes(bytes.begin(), bytes.begin() + keep); };
    // The IDAT chunk's data start after the signature (8), IHDR (25) and
    // IDAT's length and name (8).
    const size_t idat = 8 + 25 + 8;
    struct Case {
        const char* name;
        Bytes background;
        std::vector<Message> messages;
    };
    const std::vector<Case> cases = {
        {"IHDR checksum", flipped(good, 8 + 8 + 13), {headerFailure, jobBackground}},
        {"cut in the header", cut(good, 20), {headerFailure, jobBackground}},
        {"too wide", wide.Build(),
         {{"Background File Error", "Background image too large...\nMax Width = 8191\nMax Height = 32767"}, jobBackground}},
        {"image data damaged", flipped(good, idat + 40), {rowFailure}},
        {"image data cut", cut(good, idat + 300), {rowFailure}},
        {"no end", cut(good, good.size() - 12), {rowFailure}},
        {"interlaced, cut", cut(goodInterlaced, goodInterlaced.size() - 40), {rowFailure}},
    };
    for (const Source& source : Sources()) {
        for (const Case& c : cases) {
            const PngRun run = RunToPng(source, "bg.png", c.background);
            EXPECT_EQ(run.record.outcome, JobOutcome::Failed) << source.name << ", " << c.name;
            EXPECT_EQ(run.record.messages, c.messages) << source.name << ", " << c.name;
        }
    }
}

// An interlaced background whose header claims 8191 x 32767 pixels and
// whose data holds only the first pass (one pixel in 64, spread over every
// eighth row) is refused as a background cut short, within the memory of
// the pixels it holds: not the picture's 800 MB, nor the pages of every
// eighth row. The run goes in a child process whose memory is measured and
// held to a limit.
TEST(PngBackgroundTest, AnInterlacedBackgroundClaimingMoreIsRefusedWithinTheMemoryOfItsData)
{
    constexpr size_t kLimit = size_t(64) << 20;
    const size_t firstPass = 4096 * (1 + 1024 * 3);
    const Bytes background = testing::PngOfZeros(kMaxSourceWidth, kMaxSourceHeight, 8, 2, true, firstPass);
    const std::vector<Message> expected{{"Background File Error", "Unable to read background image line"}};
    for (const Source& source : Sources()) {
        const testing::ChildRun run = testing::RunInChild(
            [&] {
                const PngRun made = RunToPng(source, "bg.png", background);
                return made.record.outcome == JobOutcome::Failed && made.record.messages == expected ? 0 : 1;
            },
            kLimit);
        EXPECT_EQ(run.exitCode, 0) << source.name;
        EXPECT_LT(run.grownBytes, static_cast<long long>(kLimit)) << source.name;
    }
}

}  // namespace
}  // namespace miragedots
