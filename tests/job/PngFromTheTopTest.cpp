// PNG stereograms of sources stored bottom line first (BMP, bottom-up
// Targa): made from the top without holding the picture, with the pixels
// and the generator state of the BMP or Targa stereogram of the same run.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "tests/support/Pictures.h"
#include "tests/support/PngDecoding.h"
#include "tests/support/TestFiles.h"

namespace {

// The largest single allocation made while a watch is on. Every plain form
// of operator new and delete is replaced here, so each allocation and its
// release pair malloc with free whatever runtime is linked in (an address
// sanitizer brings its own forms, which would not pair with ours).
std::atomic<bool> watching{false};
std::atomic<size_t> largestAllocation{0};

}  // namespace

namespace {

void* WatchedAllocation(size_t size)
{
    if (watching.load(std::memory_order_relaxed)) {
        size_t seen = largestAllocation.load(std::memory_order_relaxed);
        while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
        }
    }
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(size_t size)
{
    if (void* p = WatchedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    if (void* p = WatchedAllocation(size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return WatchedAllocation(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return WatchedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }


namespace miragedots {
namespace {

using testing::Bytes;

const int kWidth = 157, kHeight = 61;

uint8_t DepthAt(int x, int y)
{
    const int dx = x - 60, dy = y - 25;
    return uint8_t(((x * 3 + y * 5) % 200 + (dx * dx + dy * dy < 300 ? 55 : 0)) % 256);
}

struct Source {
    std::string name;
    std::string file;
    Bytes bytes;
};

// Sources stored from the bottom, whole and cut short inside a line (the
// lines past the cut repeat the bytes last read, as ever).
std::vector<Source> Sources()
{
    examples::DepthMapCanvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) canvas.Set(x, y, DepthAt(x, y) % 16);
    }
    const Bytes bmp = canvas.ToBmp();
    testing::TargaFixture grey = testing::GreyTarga(kWidth, kHeight, DepthAt);
    grey.imageId = Bytes(7, 'i');  // lines start after the image ID
    const Bytes targa = grey.Build();
    std::vector<Rgb> map;
    for (int i = 0; i < 200; ++i) map.push_back(Rgb{uint8_t(i), uint8_t(255 - i), uint8_t(i / 3)});
    const Bytes mapped = testing::ColorMappedTarga(kWidth, kHeight, map, [](int x, int y) { return uint8_t(DepthAt(x, y) % 200); }).Build();
    const auto cut = [](const Bytes& bytes, size_t keep) { return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)); };
    return {
        {"BMP", "depth.bmp", bmp},
        {"BMP cut short", "depth.bmp", cut(bmp, bmp.size() * 2 / 3 + 5)},
        {"bottom-up grey Targa", "depth.tga", targa},
        {"bottom-up grey Targa cut short", "depth.tga", cut(targa, targa.size() / 2 + 11)},
        {"bottom-up colour-mapped Targa", "depth.tga", mapped},
    };
}

struct Made {
    testing::RunRecord record;
    std::optional<Bytes> destination;
    uint32_t generatorAfter = 0;
};

Made RunTo(const Source& source, const std::string& destination, OutputStyle style, bool conditioned,
         bool watch = false)
{
    MemoryFileSystem files;
    files.Put(source.file, source.bytes);
    const bool targa = source.file.ends_with(".tga");
    // The dual-image background: of the source's kind, as its BMP or Targa
    // stereogram needs.
    files.Put(targa ? "tile.tga" : "tile.bmp",
              targa ? testing::TrueColorTarga(23, 9, 24, [](int x, int y) { return Rgb{uint8_t(x * 9), uint8_t(y * 25), 7}; }).Build()
                    : testing::TrueColorBmp(23, 9, [](int x, int y) { return Rgb{uint8_t(x * 9), uint8_t(y * 25), 7}; }));
    const std::string colors = "RED 0 0 0 50\nGREEN 10 20 50 90";
    files.Put("colors.mdc", Bytes(colors.begin(), colors.end()));
    ProgramState state;
    state.random.SeedRandom(1234);
    GenerationSettings& s = state.settings;
    s.outputStyle = style;
    s.sourcePath = source.file;
    s.sourceIsTarga = targa;
    s.destinationPath = destination;
    s.destinationIsTarga = destination.ends_with(".tga");
    s.destinationIsPng = destination.ends_with(".png");
    s.backgroundPath = targa ? "tile.tga" : "tile.bmp";
    s.backgroundIsTarga = targa;
    s.colorFilePath = "colors.mdc";
    s.patternWidth = 40;
    s.guideDots = true;
    if (conditioned) {
        s.filterEnabled = true;
        s.viewingMode = ViewingMode::Converging;
        s.depthMapping = DepthMapping::MaximizeDepth;
    }
    Made made;
    watching = watch;
    made.record = testing::RunInMemory(state, files);
    watching = false;
    made.destination = files.Get(destination);
    made.generatorAfter = state.random.state();
    return made;
}

std::vector<Rgb> PixelsOfPng(const Bytes& bytes)
{
    const testing::DecodedPng png = testing::DecodePng(bytes);
    EXPECT_TRUE(png.ok);
    std::vector<Rgb> pixels;
    for (size_t i = 0; i + 2 < png.rgb.size(); i += 3) pixels.push_back(Rgb{png.rgb[i], png.rgb[i + 1], png.rgb[i + 2]});
    return pixels;
}

TEST(PngFromTheTopTest, EveryStyleGivesThePixelsAndGeneratorStateOfTheSourcesOwnKind)
{
    const OutputStyle styles[] = {OutputStyle::BlackWhiteRds, OutputStyle::RandomColorRds, OutputStyle::CustomColorRds,
                                  OutputStyle::DualImageStereogram};
    for (const Source& source : Sources()) {
        for (const OutputStyle style : styles) {
            for (const bool conditioned : {false, true}) {
                const std::string what = source.name + ", style " + std::to_string(int(style)) +
                                         (conditioned ? ", smoothed and converging" : "");
                const std::string own = source.file.ends_with(".tga") ? "out.tga" : "out.bmp";
                const Made asOwn = RunTo(source, own, style, conditioned);
                const Made asPng = RunTo(source, "out.png", style, conditioned);
                ASSERT_EQ(asOwn.record.outcome, JobOutcome::Completed) << what;
                ASSERT_EQ(asPng.record.outcome, JobOutcome::Completed) << what;
                const auto picture = testing::DecodePicture(*asOwn.destination);
                ASSERT_TRUE(picture) << what;
                EXPECT_EQ(PixelsOfPng(*asPng.destination), picture->pixels) << what;
                EXPECT_EQ(asPng.generatorAfter, asOwn.generatorAfter) << what;
                EXPECT_EQ(asPng.record.progress, asOwn.record.progress) << what;
            }
        }
    }
}

// The PNG of a BMP source no longer holds its lines: no allocation during
// the run comes near the picture's size (width x height bytes).
TEST(PngFromTheTopTest, NoBufferOfThePictureIsHeld)
{
    const int width = 3000, height = 700;
    examples::DepthMapCanvas canvas(width, height);
    canvas.FillRect(500, 100, 2500, 600, 9);
    const Source source{"large BMP", "depth.bmp", canvas.ToBmp()};
    largestAllocation = 0;
    const Made made = RunTo(source, "out.png", OutputStyle::BlackWhiteRds, false, true);
    ASSERT_EQ(made.record.outcome, JobOutcome::Completed);
    EXPECT_LT(largestAllocation.load(), size_t{width} * height / 2);
    // The watch does see the run's allocations: the growing PNG file in
    // memory (a bit a pixel) is one.
    EXPECT_GE(largestAllocation.load(), size_t{width} * height / 16);
}

}  // namespace
}  // namespace miragedots
