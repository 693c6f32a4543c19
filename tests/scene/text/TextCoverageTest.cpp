#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "scene/FontLookup.h"
#include "scene/TextCoverage.h"
#include "scene/TextLines.h"
#include "tests/support/TestFiles.h"
#include "tests/scene/text/FontOutlines.h"

namespace miragedots::testing {
namespace {

using namespace miragedots::scene;

FontFile DefaultFont()
{
    FontFile font;
    EXPECT_TRUE(FindFont(kDefaultTextFont, font).ok());
    return font;
}

CoverageMask Draw(const std::string& text, int width, int height)
{
    CoverageMask mask;
    const Status status = DrawTextCoverage(SplitTextLines(text), DefaultFont(), width, height, mask);
    EXPECT_TRUE(status.ok()) << status.message().text;
    return mask;
}

// The text's letters in pixels (y down), laid out from the font's own
// metrics as a typesetter would: pen advances plus kerning, lines a line
// height apart, each line's ink centred, the whole ink scaled to the
// picture less its margins and centred. Straight glyphs only, so that the
// outline is its points.
std::vector<Contour> ExpectedContours(const FontOutlines& font, const std::vector<std::u32string>& lines, int width,
                                      int height)
{
    std::vector<Contour> contours;  // font units, lines centred
    double xLow = 1e30, xHigh = -1e30, yLow = 1e30, yHigh = -1e30;
    for (size_t line = 0; line < lines.size(); ++line) {
        std::vector<Contour> lineContours;
        double pen = 0, lineLow = 1e30, lineHigh = -1e30;
        for (size_t k = 0; k < lines[line].size(); ++k) {
            if (k > 0) pen += font.Kerning(lines[line][k - 1], lines[line][k]);
            const GlyphOutline glyph = font.Glyph(lines[line][k]);
            EXPECT_TRUE(glyph.straight);
            for (Contour contour : glyph.contours) {
                for (Point& p : contour) {
                    p.x += pen;
                    p.y -= double(line) * font.face()->height;
                    lineLow = std::min(lineLow, p.x), lineHigh = std::max(lineHigh, p.x);
                    yLow = std::min(yLow, p.y), yHigh = std::max(yHigh, p.y);
                }
                lineContours.push_back(contour);
            }
            pen += glyph.advance;
        }
        for (Contour& contour : lineContours) {
            for (Point& p : contour) p.x -= (lineLow + lineHigh) / 2;
            contours.push_back(contour);
        }
        xLow = std::min(xLow, lineLow - (lineLow + lineHigh) / 2);
        xHigh = std::max(xHigh, lineHigh - (lineLow + lineHigh) / 2);
    }
    const double margin = 0.05 * std::min(width, height);
    const double scale = std::min((width - 2 * margin) / (xHigh - xLow), (height - 2 * margin) / (yHigh - yLow));
    for (Contour& contour : contours)
        for (Point& p : contour)
            p = {width / 2.0 + (p.x - (xLow + xHigh) / 2) * scale, height / 2.0 - (p.y - (yLow + yHigh) / 2) * scale};
    return contours;
}

struct GlyphCase {
    const char* name;
    std::string text;
    std::vector<std::u32string> lines;
    int width;
    int height;
};

void PrintTo(const GlyphCase& test, std::ostream* out) { *out << test.name; }

class StraightGlyphsTest : public ::testing::TestWithParam<GlyphCase> {};

// Every pixel's coverage is the area of it inside the letters' outline:
// wholly covered pixels (the plateau) are full, pixels clear of the
// outline empty, and edge pixels their share within what FreeType's
// 1/64-pixel coordinates and 8-bit coverage allow.
TEST_P(StraightGlyphsTest, CoverEachPixelByItsAreaInsideTheOutline)
{
    const GlyphCase& test = GetParam();
    const FontOutlines font(DefaultFont().path);
    ASSERT_TRUE(font.ok());
    const std::vector<double> share =
        CoverageOf(ExpectedContours(font, test.lines, test.width, test.height), test.width, test.height);
    const CoverageMask mask = Draw(test.text, test.width, test.height);
    ASSERT_EQ(mask.width, test.width);
    ASSERT_EQ(mask.height, test.height);
    int full = 0;
    for (int y = 0; y < test.height; ++y) {
        for (int x = 0; x < test.width; ++x) {
            const size_t at = size_t(y) * size_t(test.width) + size_t(x);
            const double expected = std::min(1.0, share[at]);
            const double drawn = mask.coverage[at] / 255.0;
            if (expected > 1 - 1e-9) {
                ++full;
                ASSERT_EQ(mask.coverage[at], 255) << x << "," << y;
            } else if (expected < 1e-9) {
                ASSERT_EQ(mask.coverage[at], 0) << x << "," << y;
            } else {
                ASSERT_NEAR(drawn, expected, 0.03) << x << "," << y;
            }
        }
    }
    EXPECT_GT(full, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, StraightGlyphsTest,
    ::testing::Values(GlyphCase{"TallIInWidePicture", "I", {U"I"}, 161, 97},
                      GlyphCase{"LInTallPicture", "L", {U"L"}, 83, 151},
                      GlyphCase{"TwoGlyphsAdvanceAndKern", "LT", {U"LT"}, 203, 71},
                      GlyphCase{"TwoLinesCentredEach", "LIT\\nI", {U"LIT", U"I"}, 120, 140},
                      GlyphCase{"EmptyLineKeepsItsHeight", "E\n\nH", {U"E", U"", U"H"}, 90, 150}),
    [](const ::testing::TestParamInfo<GlyphCase>& info) { return std::string(info.param.name); });

struct InkBox {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

InkBox InkOf(const CoverageMask& mask)
{
    InkBox box;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.coverage[size_t(y) * size_t(mask.width) + size_t(x)] != 0)
                box.left = std::min(box.left, x), box.right = std::max(box.right, x), box.top = std::min(box.top, y),
                box.bottom = std::max(box.bottom, y);
    return box;
}

struct FitCase {
    const char* name;
    std::string text;
    int width;
    int height;
    bool limitedByWidth;
};

void PrintTo(const FitCase& test, std::ostream* out) { *out << test.name; }

class TextFitTest : public ::testing::TestWithParam<FitCase> {};

// The ink reaches the margin (5 % of the shorter side) on the sides that
// limit it, within the pixel an antialiased edge shares, and lies centred
// between the other two.
TEST_P(TextFitTest, InkTouchesTheMarginOnTheLimitingSideAndIsCentred)
{
    const FitCase& test = GetParam();
    const CoverageMask mask = Draw(test.text, test.width, test.height);
    const InkBox ink = InkOf(mask);
    ASSERT_GE(ink.right, 0);
    const double margin = 0.05 * std::min(test.width, test.height);
    const auto expectTouches = [&](int low, int high, int size) {
        EXPECT_EQ(low, int(std::floor(margin)));
        EXPECT_EQ(high, int(std::ceil(size - margin)) - 1);
    };
    const auto expectCentred = [&](int low, int high, int size) {
        EXPECT_GE(low, int(std::floor(margin)));
        EXPECT_LE(high, int(std::ceil(size - margin)) - 1);
        EXPECT_NEAR(low, size - 1 - high, 1);
    };
    if (test.limitedByWidth) {
        expectTouches(ink.left, ink.right, test.width);
        expectCentred(ink.top, ink.bottom, test.height);
    } else {
        expectTouches(ink.top, ink.bottom, test.height);
        expectCentred(ink.left, ink.right, test.width);
    }
}

std::string LongText(int repeats)
{
    std::string text;
    for (int k = 0; k < repeats; ++k) text += "The quick brown fox jumps over the lazy dog. ";
    return text + "END";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextFitTest,
    ::testing::Values(FitCase{"WordInSquare", "HELLO", 300, 300, true},
                      FitCase{"WordInTallStrip", "HELLO", 1024, 100, false},
                      FitCase{"DefaultSize", "HELLO", 1024, 768, true},
                      FitCase{"ManyLines", "A\\nB\\nC\\nD\\nE\\nF\\nG", 400, 300, false},
                      FitCase{"VeryLongText", LongText(10), 1024, 768, true},
                      FitCase{"InvalidUtf8DrawsReplacements", "\xFF\xC3", 200, 200, true}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Where the font has kerning pairs, a pair is set closer (or wider) by
// them: the ink of "AV" is as wide as the font's metrics with its kerning
// say, not as wide as without.
TEST(TextCoverageTest, KernsPairsTheFontKerns)
{
    const FontOutlines font(DefaultFont().path);
    ASSERT_TRUE(font.ok());
    const double kerning = font.Kerning(U'A', U'V');
    if (!FT_HAS_KERNING(font.face()) || kerning == 0) GTEST_SKIP() << "the font has no kerning for AV";
    // In a picture as wide as the font's units, the scale is known once the
    // height limits it: a tall picture, the ink's height its limit.
    FT_Load_Glyph(font.face(), FT_Get_Char_Index(font.face(), U'A'), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
    const double aLeft = font.face()->glyph->metrics.horiBearingX;
    const double aAdvance = font.face()->glyph->metrics.horiAdvance;
    const double height = font.face()->glyph->metrics.height;
    FT_Load_Glyph(font.face(), FT_Get_Char_Index(font.face(), U'V'), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
    const double vRight = font.face()->glyph->metrics.horiBearingX + font.face()->glyph->metrics.width;
    const int pictureHeight = 400;
    const double scale = (pictureHeight - 2 * 0.05 * pictureHeight) / height;
    const double kerned = (aAdvance + kerning + vRight - aLeft) * scale;
    const double plain = (aAdvance + vRight - aLeft) * scale;
    ASSERT_GT(std::abs(kerned - plain), 4);
    const InkBox ink = InkOf(Draw("AV", 2000, pictureHeight));
    EXPECT_NEAR(ink.right - ink.left + 1, kerned, 2);
}

// A character the font lacks is its missing-glyph box, still drawn and fit.
TEST(TextCoverageTest, DrawsACharacterTheFontLacksAsItsMissingGlyph)
{
    const FontOutlines font(DefaultFont().path);
    ASSERT_EQ(FT_Get_Char_Index(font.face(), 0x4E2D), 0u) << "the font has the CJK character after all";
    const InkBox ink = InkOf(Draw("\xE4\xB8\xAD", 200, 200));  // U+4E2D
    EXPECT_GE(ink.right, ink.left + 20);
}

struct RefusalCase {
    const char* name;
    std::string text;
};

void PrintTo(const RefusalCase& test, std::ostream* out) { *out << test.name; }

class NothingToDrawTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(NothingToDrawTest, IsRefusedWithItsMessage)
{
    CoverageMask mask;
    const Status status = DrawTextCoverage(SplitTextLines(GetParam().text), DefaultFont(), 100, 100, mask);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), (Message{messages::kSourceFileError, messages::kTextHasNoLetters}));
}

INSTANTIATE_TEST_SUITE_P(Texts, NothingToDrawTest,
                         ::testing::Values(RefusalCase{"Empty", ""}, RefusalCase{"Spaces", "   "},
                                           RefusalCase{"BreaksAndTabs", "\\n \t\n\\n"},
                                           RefusalCase{"NoBreakSpaceAndEmSpace", "\xC2\xA0\xE2\x80\x83"}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Letters too small to cover any pixel at all would make a flat picture.
TEST(TextCoverageTest, RefusesATextTooLongToShowInThePicture)
{
    CoverageMask mask;
    const Status status = DrawTextCoverage(SplitTextLines(LongText(100)), DefaultFont(), 300, 200, mask);
    EXPECT_EQ(status.message(), (Message{messages::kSourceFileError, messages::kTextTooSmall}));
    EXPECT_TRUE(DrawTextCoverage(SplitTextLines(LongText(1)), DefaultFont(), 300, 200, mask).ok());
}

TEST(TextCoverageTest, RefusesAFileThatIsNoFontNamingIt)
{
    const TemporaryDirectory dir;
    const std::string path = dir.Path("notafont.ttf");
    WriteWholeFile(path, Bytes(300, 0x41));
    CoverageMask mask;
    const Status status = DrawTextCoverage(SplitTextLines("HI"), FontFile{path, 0}, 100, 100, mask);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(),
              (Message{messages::kSourceFileError, std::string(messages::kCannotReadFont) + ": " + path}));
    const Status missing = DrawTextCoverage(SplitTextLines("HI"), FontFile{dir.Path("none.ttf"), 0}, 100, 100, mask);
    EXPECT_EQ(missing.message().text, std::string(messages::kCannotReadFont) + ": " + dir.Path("none.ttf"));
}

}  // namespace
}  // namespace miragedots::testing
