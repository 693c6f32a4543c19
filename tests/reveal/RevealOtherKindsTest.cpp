#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "testkit/LossyCopies.h"
#include "testkit/StereogramSets.h"
#include "tests/support/CaseNames.h"
#include "tests/support/RevealFixtures.h"

// Other programs' kinds of stereogram revealed without options: the
// classic generator's dots of four kinds and their lossy copies, and the
// published study's textured pictures. The truth is the depth each
// generator was given; the floors are those the reveal holds today, well
// above what a reveal that failed to match (a flat map, terraces, a map
// shifted by half a pattern) scores.

namespace miragedots::testing {
namespace {

using examples::ClassicKind;
using examples::DepthImage;
using examples::RgbImage;

RgbPicture AsPicture(const RgbImage& image) { return RgbPicture{image.width, image.height, image.rgb}; }

enum class Copy { None, Jpeg85, Webp85 };

struct ClassicCase {
    const char* name;
    ClassicKind kind;
    Copy copy;
    double floor;  // correlation with the true depth
};

class ClassicKinds : public ::testing::TestWithParam<ClassicCase> {};

// The classic generator's picture of `depth` in the case's kind and copy,
// revealed without options: its correlation with the depth past the first
// pattern width, or -1 where no pattern was found.
double ClassicCorrelation(const DepthImage& depth, const ClassicCase& c, unsigned seed)
{
    examples::ClassicOptions options;
    options.kind = c.kind;
    options.seed = seed;
    RgbImage picture = examples::ClassicLinking(depth, options);
    if (c.copy == Copy::Jpeg85) picture = examples::JpegCopy(picture, 85);
    if (c.copy == Copy::Webp85) picture = examples::WebpCopy(picture, 85);
    RevealSummary summary;
    const LevelPicture revealed = Reveal(AsPicture(picture), RevealRequest{}, &summary);
    if (!summary.patternFound) return -1;
    return examples::DepthCorrelation(depth, revealed.levels, options.farWidth);
}

TEST_P(ClassicKinds, CorrelateWithTheTrueDepth)
{
    const ClassicCase& c = GetParam();
    const double r = ClassicCorrelation(examples::SmoothHill(320, 160), c, examples::ClassicOptions{}.seed);
    std::printf("[ figures  ] classic %-22s Pearson %.3f\n", c.name, r);
    EXPECT_GE(r, c.floor);
}

// The kinds that repeat exactly (black-and-white, coloured, textured as
// drawn) are revealed exactly, as our own are; without settings each
// separation is placed at the middle of its pair, where the eyes' rays
// meet, which is where this generator reads the depth. The others are
// matched tolerantly.
INSTANTIATE_TEST_SUITE_P(
    SmoothHill, ClassicKinds,
    ::testing::Values(ClassicCase{"BlackWhite", ClassicKind::BlackWhite, Copy::None, 0.97},
                      ClassicCase{"AntiAliased", ClassicKind::AntiAliased, Copy::None, 0.95},
                      ClassicCase{"Coloured", ClassicKind::Coloured, Copy::None, 0.98},
                      ClassicCase{"Textured", ClassicKind::Textured, Copy::None, 0.98},
                      ClassicCase{"BlackWhiteJpeg", ClassicKind::BlackWhite, Copy::Jpeg85, 0.985},
                      ClassicCase{"ColouredJpeg", ClassicKind::Coloured, Copy::Jpeg85, 0.95},
                      ClassicCase{"AntiAliasedJpeg", ClassicKind::AntiAliased, Copy::Jpeg85, 0.95},
                      ClassicCase{"TexturedJpeg", ClassicKind::Textured, Copy::Jpeg85, 0.95},
                      ClassicCase{"ColouredWebp", ClassicKind::Coloured, Copy::Webp85, 0.95}),
    ByName{});

// A cylinder lying across the picture: steep steps from the far plane onto
// it and back, where the pairs of one side of each step overlap and those
// of the other leave a strip seen by one eye only.
class ClassicCylinder : public ::testing::TestWithParam<ClassicCase> {};

TEST_P(ClassicCylinder, CorrelatesWithTheTrueDepth)
{
    const ClassicCase& c = GetParam();
    const double r = ClassicCorrelation(examples::RenderObject(examples::SceneObject::Cylinder, 320, 200, 2), c, 2);
    std::printf("[ figures  ] classic cylinder %-13s Pearson %.3f\n", c.name, r);
    EXPECT_GE(r, c.floor);
}

INSTANTIATE_TEST_SUITE_P(
    Seed2, ClassicCylinder,
    ::testing::Values(ClassicCase{"AntiAliased", ClassicKind::AntiAliased, Copy::None, 0.955},
                      ClassicCase{"BlackWhiteJpeg", ClassicKind::BlackWhite, Copy::Jpeg85, 0.95},
                      ClassicCase{"TexturedJpeg", ClassicKind::Textured, Copy::Jpeg85, 0.955},
                      // Matched exactly: its steep sides leave strips no
                      // pair's middle reaches, which this generator's truth
                      // counts as cylinder.
                      ClassicCase{"Coloured", ClassicKind::Coloured, Copy::None, 0.91}),
    ByName{});

// Two-colour dots on a smooth hill: where no one separation holds over the
// window, the best is often a chance one, certain now and then; spread
// over every separation searched, they must not widen the range the levels
// stretch over (the hill's separations are 70 * (1 - 0.3 * depth), 49 to
// 70), which would leave the hill dim and let chance matches place depth.
TEST(ClassicKinds, ChanceMatchesOfTwoColourDotsLeaveTheRangeAlone)
{
    const DepthImage depth = examples::SmoothHill(320, 200);
    examples::ClassicOptions options;
    options.kind = ClassicKind::BlackWhite;
    RevealSummary summary;
    const LevelPicture revealed = Reveal(AsPicture(examples::ClassicLinking(depth, options)), RevealRequest{}, &summary);
    std::printf("[ figures  ] classic black-white hill: separations %d to %d\n", summary.smallestSeparation,
                summary.largestSeparation);
    EXPECT_GE(summary.smallestSeparation, 47);
    EXPECT_LE(summary.largestSeparation, 72);
    // The hill's top, 20 rows across, comes out near.
    std::vector<int> top;
    for (int y = 90; y < 110; ++y)
        for (int x = 182; x < 202; ++x) top.push_back(revealed.At(x, y));
    std::nth_element(top.begin(), top.begin() + top.size() / 2, top.end());
    EXPECT_GE(top[top.size() / 2], 200);
}

struct StudyCase {
    const char* name;
    examples::TextureKind texture;
    examples::SceneObject object;
    bool jpeg;
    double floor;  // dB, after the affine fit
    unsigned seed = 7;
};

class StudyPictures : public ::testing::TestWithParam<StudyCase> {};

TEST_P(StudyPictures, HoldTheirPsnr)
{
    const StudyCase& c = GetParam();
    examples::StudyPicture study = examples::StudyStereogram(c.object, c.texture, c.seed);
    if (c.jpeg) study.picture = examples::JpegCopy(study.picture, 90);
    const LevelPicture revealed = Reveal(AsPicture(study.picture), RevealRequest{});
    const double fitted = examples::FittedPsnr(study.truth, revealed.levels);
    std::printf("[ figures  ] study %-20s PSNR %.2f dB fitted, %.2f dB raw\n", c.name, fitted,
                examples::RawPsnr(study.truth, revealed.levels));
    EXPECT_GE(fitted, c.floor);
}

INSTANTIATE_TEST_SUITE_P(
    Textures, StudyPictures,
    ::testing::Values(StudyCase{"NoiseSphere", examples::TextureKind::Noise, examples::SceneObject::Sphere, false, 24},
                      StudyCase{"MultiScaleTorus", examples::TextureKind::MultiScale, examples::SceneObject::Torus, false, 23.3},
                      StudyCase{"NoiseSphereJpeg", examples::TextureKind::Noise, examples::SceneObject::Sphere, true, 24},
                      // The far plane's repeat between whole pixels (56.5 and
                      // 58.6), its double on one: the double must not be
                      // taken for the far plane, even where an object covers
                      // most of the picture.
                      StudyCase{"NoiseTorusWideObject", examples::TextureKind::Noise, examples::SceneObject::Torus, false, 19.5, 178},
                      StudyCase{"NoiseTorusWideObjectJpeg", examples::TextureKind::Noise, examples::SceneObject::Torus, true, 19, 178},
                      StudyCase{"NoiseBlobbyJpeg", examples::TextureKind::Noise, examples::SceneObject::Blobby, true, 24.5, 217},
                      // A JPEG copy in which few pixels repeat clearly (9 % of
                      // those the profile weighs), most of them at the
                      // object's separations: a pattern all the same.
                      StudyCase{"NoiseBlobbyJpegFewRepeats", examples::TextureKind::Noise, examples::SceneObject::Blobby, true, 24, 152},
                      StudyCase{"NoiseCylinder", examples::TextureKind::Noise, examples::SceneObject::Cylinder, false, 21},
                      StudyCase{"BlobsTorus", examples::TextureKind::Blobs, examples::SceneObject::Torus, false, 21.95},
                      StudyCase{"BlurredNoiseCylinderJpeg", examples::TextureKind::BlurredNoise, examples::SceneObject::Cylinder, true, 20.7},
                      StudyCase{"MultiScaleTorusJpeg", examples::TextureKind::MultiScale, examples::SceneObject::Torus, true, 23},
                      StudyCase{"StripesBlobby", examples::TextureKind::Stripes, examples::SceneObject::Blobby, false, 27.1, 220},
                      StudyCase{"BlurredNoiseBlobbyJpeg", examples::TextureKind::BlurredNoise, examples::SceneObject::Blobby, true, 28, 218},
                      // A sphere over most of the lines and the far plane's
                      // repeat halfway between whole pixels (65.4 pixels), so
                      // that few pixels repeat at either whole shift: the
                      // sphere's separations were taken for the far plane,
                      // the background came back as noise (9 dB).
                      StudyCase{"NoiseSphereFarPlaneBetweenPixels", examples::TextureKind::Noise, examples::SceneObject::Sphere, false, 26.5, 230},
                      StudyCase{"NoiseSphereFarPlaneBetweenPixelsJpeg", examples::TextureKind::Noise, examples::SceneObject::Sphere, true, 25.5, 230},
                      // The JPEG copy's far plane (51.3 pixels) repeats at
                      // 51 for too few pixels to count beside the sphere's.
                      StudyCase{"NoiseSphereFewFarRepeatsJpeg", examples::TextureKind::Noise, examples::SceneObject::Sphere, true, 27.5, 425}),
    ByName{});

// Our own stereogram saved as JPEG, as a user finds one on the web: its dots
// no longer repeat exactly, so it is matched tolerantly, and its shapes come
// back where the depth map had them (the depth map's pixel x drives the
// pair whose right-hand pixel is x + margin, half the far plane's
// separation).
TEST(TolerantReveal, OurOwnStereogramSavedAsJpegShowsItsShapes)
{
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    const LevelPicture sphere = SphereLevels(400, 160, 255);
    const RgbPicture own = OwnStereogram(sphere, settings);
    for (const int quality : {75, 90}) {
        const RgbImage copy = examples::JpegCopy(RgbImage{own.width, own.height, own.rgb}, quality);
        RevealSummary summary;
        const LevelPicture revealed = Reveal(AsPicture(copy), RevealRequest{}, &summary);
        ASSERT_TRUE(summary.patternFound);
        std::vector<double> truth, found;
        const int margin = DepthMarginOf(settings);
        for (int y = 0; y < sphere.height; ++y) {
            for (int x = settings.patternWidth; x < sphere.width - margin; ++x) {
                truth.push_back(sphere.At(x, y));
                found.push_back(revealed.At(x + margin - settings.patternWidth / 2, y));
            }
        }
        const double r = Pearson(truth, found);
        std::printf("[ figures  ] own sphere as JPEG q%d Pearson %.3f\n", quality, r);
        // The middle of a pair lies x + margin - s / 2: at x for the far
        // plane, a few pixels to the right on the sphere.
        EXPECT_GE(r, 0.97);
    }
}

// A box at the nearest depth our own generator makes, in JPEG copies: its
// separation is half the far plane's, so its double lies within the
// separations searched and matches as well, give or take the copy's
// noise. The box's inside must come back near, not riddled with the far
// plane (before: a quarter of it far), and the background far.
TEST(TolerantReveal, OurOwnNearestBoxSavedAsJpegStaysWhole)
{
    GenerationSettings settings;
    settings.outputStyle = OutputStyle::RandomColorRds;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    LevelPicture box{400, 200, std::vector<uint8_t>(400 * 200, 0)};
    for (int y = 40; y < 160; ++y)
        for (int x = 150; x < 270; ++x) box.levels[static_cast<size_t>(y) * 400 + static_cast<size_t>(x)] = 255;
    const RgbPicture own = OwnStereogram(box, settings);
    for (const int quality : {75, 85, 95}) {
        const RgbImage copy = examples::JpegCopy(RgbImage{own.width, own.height, own.rgb}, quality);
        RevealSummary summary;
        const LevelPicture revealed = Reveal(AsPicture(copy), RevealRequest{}, &summary);
        ASSERT_TRUE(summary.patternFound);
        // Well inside the box, wherever the pairs' middles put it, and the
        // background well away from it.
        int near = 0, inside = 0, far = 0, outside = 0;
        for (int y = 60; y < 140; ++y)
            for (int x = 180; x < 240; ++x) near += revealed.At(x, y) >= 192, ++inside;
        for (int y = 0; y < 20; ++y)
            for (int x = 60; x < 400; ++x) far += revealed.At(x, y) <= 64, ++outside;
        std::printf("[ figures  ] own nearest box as JPEG q%d: %.1f %% of its inside near, %.1f %% of the background far\n",
                    quality, 100.0 * near / inside, 100.0 * far / outside);
        EXPECT_GE(near * 100, inside * 97);
        EXPECT_GE(far * 100, outside * 97);
    }
}

// A wide box before the far plane, in a JPEG copy: the lines also repeat
// at the box's separation's double and at its sum with the far plane's
// (a pixel's partner's partner), which many pixels share. Neither may be
// taken for the far plane (before: the box's double, 74 pixels for 37, and
// the background came back as a tenth far).
TEST(TolerantReveal, OurOwnWideBoxSavedAsJpegKeepsItsFarPlane)
{
    GenerationSettings settings;
    settings.outputStyle = OutputStyle::RandomColorRds;
    settings.depthMapping = DepthMapping::MaximizeQuality;
    struct Box {
        int halfWidth;
        uint8_t level;
    };
    for (const Box b : {Box{60, 200}, Box{90, 220}}) {
        LevelPicture box{400, 200, std::vector<uint8_t>(400 * 200, 0)};
        for (int y = 40; y < 160; ++y)
            for (int x = 210 - b.halfWidth; x < 210 + b.halfWidth; ++x) box.levels[static_cast<size_t>(y) * 400 + static_cast<size_t>(x)] = b.level;
        const RgbPicture own = OwnStereogram(box, settings);
        const RgbImage copy = examples::JpegCopy(RgbImage{own.width, own.height, own.rgb}, 95);
        RevealSummary summary;
        const LevelPicture revealed = Reveal(AsPicture(copy), RevealRequest{}, &summary);
        ASSERT_TRUE(summary.patternFound);
        int near = 0, inside = 0, far = 0, outside = 0;
        for (int y = 60; y < 140; ++y)
            for (int x = 210 - b.halfWidth / 2; x < 210 + b.halfWidth / 2; ++x) near += revealed.At(x, y) >= 192, ++inside;
        for (int y = 0; y < 20; ++y)
            for (int x = 60; x < 400; ++x) far += revealed.At(x, y) <= 64, ++outside;
        std::printf("[ figures  ] own box %d wide at level %d as JPEG q95: %.1f %% of its inside near, %.1f %% of the background far\n",
                    2 * b.halfWidth, b.level, 100.0 * near / inside, 100.0 * far / outside);
        EXPECT_GE(near * 100, inside * 97);
        EXPECT_GE(far * 100, outside * 97);
    }
}

// A JPEG copy at quality 75 or below compresses its 8 by 8 blocks alike
// where their dots are alike, so it repeats most nearly at the least
// multiple of the far plane's separation that is a multiple of 8 too (472
// for 59): most pixels took that for their repeat, and the picture was
// searched over a range of its own (before: separations 120 to 236, the
// box lost in a map of the multiples). Our own black-and-white dots at the
// default settings for a PGM or PNG source, 1024 pixels wide so that the
// multiple lies among the shifts weighed.
TEST(TolerantReveal, OurOwnPictureSavedAsCoarseJpegKeepsItsRepeat)
{
    GenerationSettings settings;
    settings.depthMapping = DepthMapping::MaximizeQuality;  // a PNG or PGM source's, diverging
    LevelPicture box{1024, 160, std::vector<uint8_t>(1024 * 160, 0)};
    for (int y = 40; y < 120; ++y)
        for (int x = 300; x < 700; ++x) box.levels[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)] = 255;
    const RgbPicture own = OwnStereogram(box, settings);
    for (const int quality : {60, 75}) {
        const RgbImage copy = examples::JpegCopy(RgbImage{own.width, own.height, own.rgb}, quality);
        RevealSummary summary;
        const LevelPicture revealed = Reveal(AsPicture(copy), RevealRequest{}, &summary);
        ASSERT_TRUE(summary.patternFound);
        std::printf("[ figures  ] own box as JPEG q%d: separations %d to %d\n", quality, summary.smallestSeparation,
                    summary.largestSeparation);
        EXPECT_EQ(summary.largestSeparation, settings.patternWidth) << quality;
        EXPECT_NEAR(summary.smallestSeparation, settings.patternWidth / 2, 1) << quality;
        int near = 0, inside = 0;
        for (int y = 60; y < 100; ++y)
            for (int x = 400; x < 600; ++x) near += revealed.At(x, y) >= 192, ++inside;
        EXPECT_GE(near * 100, inside * 95) << quality;
    }
}

// Matching between whole pixels leaves a smooth slope as a few terraces,
// one level per separation; the parabola through the costs gives the
// levels between them.
TEST(TolerantReveal, SmoothSlopeComesBackInManyLevels)
{
    DepthImage ramp{320, 60, {}};
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 320; ++x) ramp.depth.push_back(static_cast<float>(x) / 320.0f);
    examples::ClassicOptions options;
    options.kind = ClassicKind::AntiAliased;
    const LevelPicture revealed = Reveal(AsPicture(examples::ClassicLinking(ramp, options)), RevealRequest{});
    std::set<int> levels;
    for (int x = 100; x < 300; ++x) levels.insert(revealed.At(x, 30));
    // The ramp spans 0.3 * 70 = 21 separations.
    EXPECT_GT(levels.size(), 40u);
}

// Noise and a flat colour repeat nowhere: tolerant matching must not find
// a pattern in them either.
TEST(TolerantReveal, NoiseAndFlatColourStayFlat)
{
    RgbImage noise = examples::ProceduralTexture(examples::TextureKind::Noise, 300, 80, 3);
    RgbImage blurred = examples::ProceduralTexture(examples::TextureKind::BlurredNoise, 300, 80, 3);
    RgbImage flat{300, 80, std::vector<uint8_t>(300 * 80 * 3, 117)};
    for (const RgbImage* image : {&noise, &blurred, &flat}) {
        for (const RgbImage& picture : {*image, examples::JpegCopy(*image, 80)}) {
            RevealSummary summary;
            const LevelPicture revealed = Reveal(AsPicture(picture), RevealRequest{}, &summary);
            EXPECT_FALSE(summary.patternFound);
            EXPECT_EQ(*std::max_element(revealed.levels.begin(), revealed.levels.end()), 0);
        }
    }
}

}  // namespace
}  // namespace miragedots::testing
