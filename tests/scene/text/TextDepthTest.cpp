#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "scene/TextDepth.h"

namespace miragedots::testing {
namespace {

using namespace miragedots::scene;

CoverageMask MaskOf(int width, int height, std::vector<uint8_t> coverage)
{
    return CoverageMask{width, height, std::move(coverage)};
}

// The depth a bevel of b pixels gives a mask of whole pixels, every pixel
// against every uncovered one: the edge lies half a pixel short of the
// nearest uncovered pixel's centre, and the ramp climbs 1/b a pixel from it.
std::vector<double> BruteForceBevel(const CoverageMask& mask, int bevel)
{
    std::vector<double> depth(mask.coverage.size());
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            double nearest = std::numeric_limits<double>::infinity();
            for (int v = 0; v < mask.height; ++v)
                for (int u = 0; u < mask.width; ++u)
                    if (mask.coverage[size_t(v * mask.width + u)] == 0) nearest = std::min(nearest, std::hypot(x - u, y - v));
            depth[size_t(y * mask.width + x)] = std::clamp((nearest - 0.5) / bevel, 0.0, 1.0);
        }
    }
    return depth;
}

// Blobs of whole pixels, their edges in every direction, for bevels
// narrower and wider than the blobs.
TEST(TextDepthTest, BevelRisesWithTheDistanceToTheEdgeOverItsWidth)
{
    std::mt19937 random(4);
    for (const int bevel : {1, 3, 8}) {
        const int width = 29, height = 23;
        std::vector<uint8_t> coverage(size_t(width * height));
        for (int blob = 0; blob < 4; ++blob) {
            const int cx = std::uniform_int_distribution<int>(3, width - 4)(random);
            const int cy = std::uniform_int_distribution<int>(3, height - 4)(random);
            const double r = std::uniform_real_distribution<double>(2, 9)(random);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (std::hypot(x - cx, y - cy) < r) coverage[size_t(y * width + x)] = 255;
        }
        const CoverageMask mask = MaskOf(width, height, coverage);
        const std::vector<float> depth = DepthOfCoverage(mask, bevel);
        const std::vector<double> expected = BruteForceBevel(mask, bevel);
        for (size_t k = 0; k < depth.size(); ++k)
            ASSERT_NEAR(depth[k], expected[k], 1e-6) << "bevel " << bevel << " pixel " << k % width << "," << k / width;
    }
}

// A straight antialiased edge: a column covered 30 % from the right puts
// the edge 0.2 pixel left of the next column's centre... the ramp's foot
// between pixels, and each pixel further in climbs 1/bevel.
TEST(TextDepthTest, AnAntialiasedEdgePutsTheRampsFootBetweenPixels)
{
    const int width = 20, height = 3, bevel = 6;
    std::vector<uint8_t> coverage(size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) coverage[size_t(y * width + x)] = x < 5 ? 0 : x == 5 ? 77 : 255;
    const std::vector<float> depth = DepthOfCoverage(MaskOf(width, height, coverage), bevel);
    // Column 5 spans [5, 6) and is covered 77/255 from its right: the edge
    // is at 6 - 77/255; column x's centre x + 0.5 lies that far inside.
    const double edge = 6 - 77.0 / 255;
    for (int x = 0; x < width; ++x) {
        const double expected = std::clamp((x + 0.5 - edge) / bevel, 0.0, 1.0);
        EXPECT_NEAR(depth[size_t(width + x)], expected, 1e-6) << "column " << x;
    }
}

TEST(TextDepthTest, WithoutBevelDepthIsTheCoverage)
{
    const std::vector<uint8_t> coverage = {0, 1, 128, 254, 255, 0};
    const std::vector<float> depth = DepthOfCoverage(MaskOf(3, 2, coverage), 0);
    for (size_t k = 0; k < coverage.size(); ++k) EXPECT_FLOAT_EQ(depth[k], coverage[k] / 255.0f);
}

TEST(TextDepthTest, AMaskWhollyCoveredIsAllPlateau)
{
    const std::vector<float> depth = DepthOfCoverage(MaskOf(4, 3, std::vector<uint8_t>(12, 255)), 5);
    for (const float d : depth) EXPECT_EQ(d, 1.0f);
}

// The whole road from words to depth: the font found, the letters drawn,
// the bevel's ramp somewhere between the far plane and the plateau.
TEST(TextDepthTest, RendersWordsAsAPlateauOnTheFarPlane)
{
    DepthPicture picture;
    ASSERT_TRUE(RenderTextDepth(TextSource{"HI", kDefaultTextFont, 4}, 160, 90, picture).ok());
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 90);
    ASSERT_EQ(picture.depth.size(), size_t(160 * 90));
    int far = 0, plateau = 0, ramp = 0;
    for (const float d : picture.depth) {
        ASSERT_GE(d, 0.0f);
        ASSERT_LE(d, 1.0f);
        (d == 0 ? far : d == 1 ? plateau : ramp) += 1;
    }
    EXPECT_EQ(picture.depth[0], 0.0f);
    EXPECT_GT(far, plateau);
    EXPECT_GT(plateau, 50);
    EXPECT_GT(ramp, 50);
}

TEST(TextDepthTest, RefusesAFontNotInstalledAndAnEmptyText)
{
    DepthPicture picture;
    const Status font = RenderTextDepth(TextSource{"HI", "Nonesuch Grotesque", 0}, 100, 100, picture);
    EXPECT_EQ(font.message().text.rfind(messages::kFontNotFound, 0), 0u);
    const Status empty = RenderTextDepth(TextSource{" \\n ", kDefaultTextFont, 0}, 100, 100, picture);
    EXPECT_EQ(empty.message(), (Message{messages::kSourceFileError, messages::kTextHasNoLetters}));
}

// The refusals that do not hang on the picture's size, found without
// drawing, as the run gives them.
TEST(TextDepthTest, CheckGivesTheRunsRefusalsThatNeedNoPicture)
{
    for (const TextSource& source : {TextSource{"HI", "Nonesuch Grotesque", 0}, TextSource{" \\n\t", kDefaultTextFont, 0},
                                     TextSource{"HI", "/nowhere/font.ttf", 0}}) {
        DepthPicture picture;
        const Status run = RenderTextDepth(source, 64, 48, picture);
        const Status check = CheckTextSource(source);
        ASSERT_FALSE(check.ok()) << source.text;
        EXPECT_EQ(check.message(), run.message());
    }
    EXPECT_TRUE(CheckTextSource(TextSource{"HI", "DejaVu Serif", 0}).ok());
    // Too long for a small picture, yet drawable in a large one.
    EXPECT_TRUE(CheckTextSource(TextSource{std::string(3000, 'W'), kDefaultTextFont, 0}).ok());
}

}  // namespace
}  // namespace miragedots::testing
