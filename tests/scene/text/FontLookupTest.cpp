/*
 * Asks FindFont for fonts by name and by path and checks the FontFile it fills. For the named
 * cases the file is opened through FontOutlines, so FreeType's own reading of family and style is
 * compared with what was asked. The results depend on the fonts installed: the DejaVu families
 * have to be present.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/MessageTexts.h"
#include "scene/FontLookup.h"
#include "tests/scene/text/FontOutlines.h"

namespace miragedots::testing {
namespace {

using namespace miragedots::scene;

struct FoundCase {
    const char* name;
    std::string font;
    std::string family;  // as FreeType reads it from the file found; empty: any
    // As with family, empty leaves the style unchecked.
    std::string style;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of FoundCase; without
// it a failing case would be shown as raw bytes.
void PrintTo(const FoundCase& test, std::ostream* out) { *out << test.name; }

class FindFontTest : public ::testing::TestWithParam<FoundCase> {};

// The file found is checked by what it holds, not by its name.
TEST_P(FindFontTest, FindsAFileOfTheFamilyAsked)
{
    FontFile found;
    ASSERT_TRUE(FindFont(GetParam().font, found).ok());
    const FontOutlines font(found.path);
    ASSERT_TRUE(font.ok()) << found.path;
    // FreeType may leave the family name null, and building a std::string from null is undefined.
    ASSERT_NE(font.face()->family_name, nullptr);
    if (!GetParam().family.empty()) {
        EXPECT_EQ(std::string(font.face()->family_name), GetParam().family);
    }
    if (!GetParam().style.empty()) {
        EXPECT_EQ(std::string(font.face()->style_name), GetParam().style);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, FindFontTest,
    ::testing::Values(FoundCase{"DefaultIsDejaVuSansBold", "", "DejaVu Sans", "Bold"},
                      FoundCase{"DefaultNamed", kDefaultTextFont, "DejaVu Sans", "Bold"},
                      FoundCase{"PlainFamily", "DejaVu Serif", "DejaVu Serif", "Book"},
                      FoundCase{"LetterCaseAndSpaces", "dejavusans mono:bold", "DejaVu Sans Mono", "Bold"},
                      FoundCase{"GenericFamily", "monospace", "", ""},
                      FoundCase{"NoFamilyAsked", ":bold", "", ""}),
    [](const ::testing::TestParamInfo<FoundCase>& info) { return std::string(info.param.name); });

// Fontconfig offers a font for any name: one of another family is no match,
// and the refusal names both.
TEST(FindFontTest, RefusesAFamilyNotInstalledNamingItAndTheNearest)
{
    FontFile found;
    const Status status = FindFont("Nonesuch Grotesque:bold", found);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message().caption, messages::kSourceFileError);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the message.
    EXPECT_EQ(status.message().text.rfind(messages::kFontNotFound, 0), 0u) << status.message().text;
    EXPECT_NE(status.message().text.find("\"Nonesuch Grotesque:bold\""), std::string::npos);
    // The quote is left open after DejaVu, so whichever family of that name is nearest will do.
    EXPECT_NE(status.message().text.find("the nearest is \"DejaVu"), std::string::npos) << status.message().text;
}

TEST(FindFontTest, APathIsTakenAsTheFontFile)
{
    FontFile found;
    // The test creates no such file, yet expects success and the path unchanged.
    ASSERT_TRUE(FindFont("/some/where/Font.ttf", found).ok());
    EXPECT_EQ(found.path, "/some/where/Font.ttf");
    EXPECT_EQ(found.faceIndex, 0);
}

}  // namespace
}  // namespace miragedots::testing
