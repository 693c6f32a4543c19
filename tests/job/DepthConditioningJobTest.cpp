#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "testkit/DepthMapCanvas.h"
#include "testkit/TargaFixtures.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;
using LevelOf = std::function<uint8_t(int x, int line)>;

// The stereogram's pixel lines (file order) of one run from the start-up
// random state. Equal runs on equal depth give equal dots.
std::vector<Bytes> StereogramLines(const Bytes& source, const GenerationSettings& settings)
{
    MemoryFileSystem files;
    files.Put(settings.sourcePath, source);
    ProgramState state;
    state.settings = settings;
    const testing::RunRecord record = testing::RunInMemory(state, files);
    EXPECT_EQ(record.outcome, JobOutcome::Completed);
    EXPECT_TRUE(record.messages.empty());
    const auto destination = files.Get(settings.destinationPath);
    if (!destination) return {};
    if (!settings.destinationIsTarga) return {*destination};  // a BMP compares whole
    return testing::SplitWrittenTarga(*destination).lines;
}

GenerationSettings Settings(bool targa, DepthMapping mapping)
{
    GenerationSettings settings;
    settings.sourcePath = targa ? "depth.tga" : "depth.bmp";
    settings.destinationPath = targa ? "stereo.tga" : "stereo.bmp";
    settings.sourceIsTarga = settings.destinationIsTarga = targa;
    settings.depthMapping = mapping;
    return settings;
}

const int kWidth = 80;
const int kHeight = 4;

// Begins with three equal pixels, so that smoothing leaves the left margin
// (copies of the first pixel) as it is; the sums of three neighbours are
// not all multiples of 3, so smoothing and inversion do not commute.
uint8_t Level(int x, int line)
{
    if (x < 3) return uint8_t(40 + line);
    return uint8_t((x * 37 + line * 11) % 256);
}

// Smoothing over the pixels alone: taps beyond the last pixel take it.
uint8_t SmoothedLevel(int x, int line)
{
    const auto at = [&](int i) { return int(Level(std::min(i, kWidth - 1), line)); };
    return uint8_t((at(x) + at(x + 1) + at(x + 2)) / 3);
}

TEST(DepthConditioningJobTest, ATargaSourceIsSmoothedThenInverted)
{
    GenerationSettings conditioned = Settings(true, DepthMapping::MaximizeQuality);
    conditioned.filterEnabled = true;
    conditioned.viewingMode = ViewingMode::Converging;
    const auto prepared = [](int x, int line) { return uint8_t(255 - SmoothedLevel(x, line)); };
    EXPECT_EQ(StereogramLines(testing::GreyTarga(kWidth, kHeight, Level).Build(), conditioned),
              StereogramLines(testing::GreyTarga(kWidth, kHeight, prepared).Build(),
                              Settings(true, DepthMapping::MaximizeQuality)));
}

TEST(DepthConditioningJobTest, InversionFollowsTheMapping)
{
    const struct {
        DepthMapping mapping;
        std::function<uint8_t(uint8_t)> inverted;
    } cases[] = {
        // A Targa level above 15 under Maximize Levels: 200 becomes 7.
        {DepthMapping::MaximizeLevels, [](uint8_t v) { return uint8_t(15 - v % 16); }},
        {DepthMapping::MaximizeQuality, [](uint8_t v) { return uint8_t(255 - v); }},
        {DepthMapping::MaximizeDepth, [](uint8_t v) { return uint8_t(255 - v); }},
    };
    const LevelOf level = [](int x, int line) { return uint8_t(x % 7 == 0 ? 200 : (x * 3 + line) % 256); };
    for (const auto& c : cases) {
        GenerationSettings converging = Settings(true, c.mapping);
        converging.viewingMode = ViewingMode::Converging;
        const LevelOf prepared = [&](int x, int line) { return c.inverted(level(x, line)); };
        EXPECT_EQ(StereogramLines(testing::GreyTarga(kWidth, kHeight, level).Build(), converging),
                  StereogramLines(testing::GreyTarga(kWidth, kHeight, prepared).Build(), Settings(true, c.mapping)))
            << "mapping " << int(c.mapping);
    }
}

TEST(DepthConditioningJobTest, TheFilterSmoothsTargaSourcesOnly)
{
    examples::DepthMapCanvas canvas(kWidth, kHeight);
    for (int x = 0; x < kWidth; ++x) canvas.FillRect(x, 0, x + 1, kHeight, (x / 3) % 16);
    GenerationSettings bmp = Settings(false, DepthMapping::MaximizeLevels);
    const std::vector<Bytes> unfiltered = StereogramLines(canvas.ToBmp(), bmp);
    bmp.filterEnabled = true;
    EXPECT_EQ(StereogramLines(canvas.ToBmp(), bmp), unfiltered);

    // The same stripes in a Targa source do change, so the filter was on.
    const LevelOf stripes = [](int x, int) { return uint8_t((x / 3) % 16); };
    GenerationSettings targa = Settings(true, DepthMapping::MaximizeLevels);
    const Bytes source = testing::GreyTarga(kWidth, kHeight, stripes).Build();
    const std::vector<Bytes> plain = StereogramLines(source, targa);
    targa.filterEnabled = true;
    EXPECT_NE(StereogramLines(source, targa), plain);
}

// Pixels 130-139 and 190-199 of a 320-pixel line with pattern width 60.
bool IsGuideDotColumn(int x) { return (x >= 130 && x < 140) || (x >= 190 && x < 200); }

TEST(DepthConditioningJobTest, GuideDotsCoverTheFirstTenLinesOrAllOfAShorterSource)
{
    for (const int height : {5, 12}) {
        const Bytes source = testing::GreyTarga(320, height, [](int x, int) { return uint8_t(x / 4); }).Build();
        GenerationSettings settings = Settings(true, DepthMapping::MaximizeQuality);
        const std::vector<Bytes> without = StereogramLines(source, settings);
        settings.guideDots = true;
        const std::vector<Bytes> with = StereogramLines(source, settings);
        ASSERT_EQ(with.size(), size_t(height));
        ASSERT_EQ(without.size(), size_t(height));
        for (int line = 0; line < height; ++line) {
            const bool dotted = line < 10;
            for (int x = 0; x < 320; ++x) {
                const uint8_t expected = dotted && IsGuideDotColumn(x) ? 0 : without[size_t(line)][size_t(x)];
                ASSERT_EQ(with[size_t(line)][size_t(x)], expected)
                    << "height " << height << ", line " << line << ", x " << x;
            }
        }
    }
}

}  // namespace
}  // namespace miragedots
