#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "reveal/PictureSearch.h"
#include "reveal/SeparationSearch.h"
#include "testkit/LiteralSeparationSearch.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ClassicStereogram.h"
#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {
namespace {

// The reveal's separation search, done a whole line and a separation at a
// time in vectorised loops, against the literal model that counts every
// window pixel by pixel: the same separations and certainty flags on every
// row, with every window shape, range and threshold; and, weighing each
// pixel's best separation against its runner-up, the same tally of clear
// bests, the separations and flags unchanged.

enum class Picture { OwnBlackWhite, OwnColour, OwnWidePattern, ClassicBlended, Noise, Flat, Stripes };

struct SearchCase {
    const char* name;
    Picture picture;
    int width;
    SearchOptions options;
};

RgbPicture Make(Picture kind, int width)
{
    const int height = 9;
    GenerationSettings settings;
    switch (kind) {
    case Picture::OwnBlackWhite:
        return OwnStereogram(StepLevels(width, height, {0, 5, 12, 15, 3}), settings);
    case Picture::OwnColour:
        settings.outputStyle = OutputStyle::RandomColorRds;
        settings.depthMapping = DepthMapping::MaximizeQuality;
        return OwnStereogram(SphereLevels(width, height, 255), settings);
    case Picture::OwnWidePattern:  // separations of 230 to 270 pixels
        settings.patternWidth = 270;
        return OwnStereogram(StepLevels(width, height, {0, 15, 7}), settings);
    case Picture::ClassicBlended:
        return ClassicStereogram(SmoothDepth(width, height), width, height,
                                 ClassicSettings{40, 12, ClassicDots::Blended, 3});
    case Picture::Noise:
    case Picture::Flat:
    case Picture::Stripes:
        break;
    }
    RgbPicture picture{width, height, {}};
    uint32_t state = 99;
    for (int i = 0; i < 3 * width * height; ++i) {
        state = state * 1103515245u + 12345u;
        const int x = (i / 3) % width;
        picture.rgb.push_back(kind == Picture::Noise ? uint8_t(state >> 24)
                              : kind == Picture::Flat ? uint8_t(7)
                                                      : uint8_t(x % 6 < 3 ? 0 : 255));  // repeats at 6, 12, 18, ...
    }
    return picture;
}

class SearchAgainstLiteral : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchAgainstLiteral, GivesTheSameSeparationsAndCertainty)
{
    const SearchCase& c = GetParam();
    const RgbPicture picture = Make(c.picture, c.width);
    SearchOptions weighing = c.options;
    weighing.weighRunnersUp = true;
    SeparationSearch search(picture.width, c.options);
    SeparationSearch weighingSearch(picture.width, weighing);
    LiteralSeparationSearch literal(picture.width, weighing);
    const int halfHeight = std::max(c.options.window.halfHeight, 0);
    const size_t width = static_cast<size_t>(picture.width);
    for (int y = 0; y < picture.height; ++y) {
        std::vector<const uint8_t*> rows;
        int centre = 0;
        for (int r = std::max(y - halfHeight, 0); r <= std::min(y + halfHeight, picture.height - 1); ++r) {
            if (r == y) centre = static_cast<int>(rows.size());
            rows.push_back(picture.rgb.data() + 3 * width * static_cast<size_t>(r));
        }
        std::vector<uint16_t> separations(width), expectedSeparations(width);
        std::vector<uint8_t> certain(width), expectedCertain(width);
        search.SearchRow(rows.data(), static_cast<int>(rows.size()), centre, separations.data(), certain.data());
        literal.SearchRow(rows.data(), static_cast<int>(rows.size()), centre, expectedSeparations.data(),
                          expectedCertain.data());
        ASSERT_EQ(separations, expectedSeparations) << "row " << y;
        ASSERT_EQ(certain, expectedCertain) << "row " << y;
        weighingSearch.SearchRow(rows.data(), static_cast<int>(rows.size()), centre, separations.data(), certain.data());
        ASSERT_EQ(separations, expectedSeparations) << "row " << y << ", weighing runners-up";
        ASSERT_EQ(certain, expectedCertain) << "row " << y << ", weighing runners-up";
    }
    EXPECT_EQ(search.evidence().weighed, 0);
    EXPECT_EQ(weighingSearch.evidence().weighed, literal.evidence().weighed);
    EXPECT_EQ(weighingSearch.evidence().clearlyBest, literal.evidence().clearlyBest);
}

constexpr SearchWindow kUsual{};
constexpr SearchWindow kOneLine{3, 0, 1};
constexpr SearchWindow kTall{2, 3, 2};
constexpr SearchWindow kHeavyCentre{6, 2, 40};  // sums beyond a byte
constexpr SearchWindow kOnePixel{0, 1, 3};

INSTANTIATE_TEST_SUITE_P(
    Windows, SearchAgainstLiteral,
    ::testing::Values(SearchCase{"OwnBlackWhiteWithSettings", Picture::OwnBlackWhite, 300, {kUsual, {30, 60}, 0}},
                      SearchCase{"OwnBlackWhiteWholeRange", Picture::OwnBlackWhite, 300, {kUsual, {1, 75}, 0}},
                      SearchCase{"OwnColour", Picture::OwnColour, 300, {kUsual, {1, 75}, 0}},
                      SearchCase{"OwnColourOneLine", Picture::OwnColour, 300, {kOneLine, {1, 75}, 0}},
                      SearchCase{"OwnColourTall", Picture::OwnColour, 300, {kTall, {20, 70}, 0}},
                      SearchCase{"OwnBlackWhiteHeavyCentre", Picture::OwnBlackWhite, 300, {kHeavyCentre, {1, 75}, 0}},
                      SearchCase{"OwnBlackWhiteOnePixel", Picture::OwnBlackWhite, 300, {kOnePixel, {1, 75}, 0}},
                      SearchCase{"BlendedThreshold", Picture::ClassicBlended, 200, {kUsual, {1, 60}, 80}},
                      SearchCase{"BlendedSmallThreshold", Picture::ClassicBlended, 200, {kUsual, {1, 60}, 3}},
                      SearchCase{"BlendedEverythingMatches", Picture::ClassicBlended, 200, {kUsual, {1, 60}, 255}},
                      SearchCase{"BlendedNothingMatches", Picture::ClassicBlended, 200, {kUsual, {1, 60}, -1}},
                      SearchCase{"Noise", Picture::Noise, 200, {kUsual, {1, 60}, 0}},
                      SearchCase{"NoiseRangeBeyondWidth", Picture::Noise, 40, {kUsual, {0, 3000}, 0}},
                      // More than 255 separations: kept in two bytes each.
                      SearchCase{"WidePatternOver255Separations", Picture::OwnWidePattern, 700, {kUsual, {1, 290}, 0}},
                      SearchCase{"WidePattern255Separations", Picture::OwnWidePattern, 700, {kUsual, {16, 270}, 0}},
                      SearchCase{"WidePattern256Separations", Picture::OwnWidePattern, 700, {kUsual, {15, 270}, 0}},
                      SearchCase{"Flat", Picture::Flat, 120, {kUsual, {1, 60}, 0}},
                      SearchCase{"StripesRepeatAtMultiples", Picture::Stripes, 150, {kUsual, {2, 40}, 0}},
                      SearchCase{"StripesOneLine", Picture::Stripes, 150, {kOneLine, {1, 40}, 0}},
                      SearchCase{"NarrowerThanTheWindow", Picture::Noise, 7, {kUsual, {1, 60}, 0}},
                      SearchCase{"TwoPixels", Picture::Flat, 2, {kUsual, {1, 60}, 0}}),
    ByName{});

// Lines are searched a block at a time, shared out among threads: any
// number of threads gives the map one thread gives, over several blocks
// and a last block that is not full; and on a picture tall enough for the
// separation range to be counted on a sample of its lines.
TEST(SearchThreads, GiveTheMapOfOneThread)
{
    GenerationSettings settings;
    for (const int height : {3 * kLinesPerThread * 2 + 5, 777}) {
        const RgbPicture picture = OwnStereogram(StepLevels(240, height, {0, 15, 7, 3}), settings);
        for (const bool withSettings : {true, false}) {
            RevealRequest request;
            if (withSettings) request.settings = &settings;
            request.threads = 1;
            const LevelPicture alone = Reveal(picture, request);
            ASSERT_EQ(alone.height, height);
            for (const int threads : {2, 3, 8}) {
                request.threads = threads;
                EXPECT_EQ(Reveal(picture, request).levels, alone.levels)
                    << height << " rows, " << threads << " threads, settings " << withSettings;
            }
        }
    }
}

// A pass over one line in every few hands on, in order, the lines a full
// pass gives at the middle of each group: line step / 2, then every step-th
// after it, whatever the threads and however the height divides.
TEST(SearchPicture, SampledLinesAreThoseOfTheFullPass)
{
    GenerationSettings settings;
    const int width = 200;
    const int height = 3 * kLinesPerThread * 2 + 11;
    const RgbPicture picture = OwnStereogram(SphereLevels(width, height, 15), settings);
    const SearchOptions options{SearchWindow{}, SearchRange{1, 75}, 0};
    const auto pass = [&](int threads, int step) {
        MemoryPictureRows rows(picture);
        std::vector<uint16_t> found;
        const Status status = SearchPicture(
            rows, options, threads,
            [&](const uint16_t* separations, const uint8_t* certain) {
                for (int x = 0; x < width; ++x) found.push_back(certain[x] ? separations[x] : uint16_t(9999));
                return Status::Ok();
            },
            step);
        EXPECT_TRUE(status);
        return found;
    };
    const std::vector<uint16_t> full = pass(1, 1);
    ASSERT_EQ(full.size(), static_cast<size_t>(width) * height);
    for (const int step : {2, 3, 16, 17, height, height + 1}) {
        std::vector<uint16_t> expected;
        for (int y = step / 2; y < height; y += step) {
            expected.insert(expected.end(), full.begin() + y * width, full.begin() + (y + 1) * width);
        }
        for (const int threads : {1, 2, 3}) {
            EXPECT_EQ(pass(threads, step), expected) << "step " << step << ", " << threads << " threads";
        }
    }
}

}  // namespace
}  // namespace miragedots::testing
