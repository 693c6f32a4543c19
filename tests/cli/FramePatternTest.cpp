/*
 * Checks how a file name is read as a frame pattern, a plain name or a malformed pattern, and how
 * a pattern then turns a frame number into a name. The table covers the choice between the three;
 * the second test covers padding.
 */
#include <gtest/gtest.h>

#include "io/FramePattern.h"

namespace miragedots {
namespace {

using Kind = FramePatternReading::Kind;

TEST(FramePatternTest, NamesReadAsPatternsPlainNamesOrRefusals)
{
    struct Case {
        const char* name;
        Kind kind;
        const char* frame12;  // the pattern's name of frame 12
    };
    // A doubled percent sign is read first as one literal sign, so "%%d%d" gives "%d12". A lone
    // percent sign may stay in a plain name, as in "50%-off.bmp", but "out%-3d.png" looks like a
    // printf conversion and is refused. So are a sign at the end and a second number.
    const Case cases[] = {
        {"depth%04d.png", Kind::Pattern, "depth0012.png"},
        {"%d", Kind::Pattern, "12"},
        {"a%01d", Kind::Pattern, "a12"},
        {"100%%/f%03d%%.tga", Kind::Pattern, "100%/f012%.tga"},
        {"%%d%d", Kind::Pattern, "%d12"},
        {"plain.bmp", Kind::Plain, ""},
        {"100%.bmp", Kind::Plain, ""},
        {"50%-off.bmp", Kind::Plain, ""},
        {"a%%b%s", Kind::Malformed, ""},
        {"depth%s.png", Kind::Malformed, ""},
        {"depth%5s.png", Kind::Malformed, ""},
        {"out%n.bmp", Kind::Malformed, ""},
        {"out%", Kind::Malformed, ""},
        {"%", Kind::Malformed, ""},
        {"out%%%", Kind::Malformed, ""},
        {"out%04", Kind::Malformed, ""},
        {"%d%d", Kind::Malformed, ""},
        {"%d%s", Kind::Malformed, ""},
        {"%d%", Kind::Malformed, ""},
        {"out%5d.png", Kind::Malformed, ""},
        {"out%-3d.png", Kind::Malformed, ""},
        {"out%i.png", Kind::Malformed, ""},
        {"f%019d", Kind::Malformed, ""},
        {"f%00d", Kind::Malformed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FramePatternReading reading = ReadFramePattern(c.name);
        EXPECT_EQ(reading.kind, c.kind);
        if (c.kind == Kind::Pattern) {
            EXPECT_EQ(reading.pattern.NameOf(12), c.frame12);
        }
        // A malformed name must come with an explanation, and the other kinds with none.
        EXPECT_EQ(reading.problem.empty(), c.kind != Kind::Malformed) << reading.problem;
    }
}

TEST(FramePatternTest, NumbersLongerThanThePaddingKeepEveryDigit)
{
    const FramePatternReading reading = ReadFramePattern("f%03d.png");
    ASSERT_EQ(reading.kind, Kind::Pattern);
    EXPECT_EQ(reading.pattern.NameOf(0), "f000.png");
    EXPECT_EQ(reading.pattern.NameOf(123456), "f123456.png");
    // Width 18 is accepted while the table refuses 19; nine digits get nine zeros in front.
    EXPECT_EQ(ReadFramePattern("f%018d").pattern.NameOf(999999999), "f000000000999999999");
}

}  // namespace
}  // namespace miragedots
