// The test support's JPEG and WebP encoders make the files their fields
// say, laid out as the formats name them: the readers' tests and the
// reveal's build on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "testkit/JpegFixtures.h"
#include "testkit/WebpFixtures.h"

namespace miragedots::testing {
namespace {

// Where the marker FF `code` first starts in a JPEG, or npos.
size_t FindMarker(const Bytes& jpeg, uint8_t code)
{
    // Writing the bound as i + 1 < size keeps the second byte in range and, size being unsigned,
    // lets an empty file fall straight through to npos.
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return i;
    return std::string::npos;
}

// The caller must make sure that at + 4 bytes exist, as nothing is checked here.
std::string FourCc(const Bytes& bytes, size_t at) { return std::string(bytes.begin() + at, bytes.begin() + at + 4); }

TEST(JpegFixture, ExifPayloadIsTheTiffLayoutWrittenOutByHand)
{
    // TIFF offsets count from the "II", after the six Exif bytes: 8 leads to a directory of one
    // entry, tag 0x0112, type 3 (16-bit), count 1, value 6, then a zero for no further directory.
    const Bytes intel = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0,
                         1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
    // In big-endian order the 16-bit value still fills the first two bytes of its four-byte field,
    // so 6 is stored as 0, 6, 0, 0.
    const Bytes motorola = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3,
                            0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(ExifOrientationPayload(6, false), intel);
    EXPECT_EQ(ExifOrientationPayload(6, true), motorola);
}

TEST(JpegFixture, MarkersFollowTheFields)
{
    JpegFixture fixture = MakeJpeg(17, 9, false, [](int x, int y, int s) { return x * 13 + y * 7 + s * 50; });
    fixture.orientation = 3;
    const Bytes baseline = fixture.Build();
    ASSERT_GE(baseline.size(), 4u);
    EXPECT_EQ(baseline[0], 0xFF);
    EXPECT_EQ(baseline[1], 0xD8);
    const size_t app1 = FindMarker(baseline, 0xE1);
    ASSERT_NE(app1, std::string::npos);
    // Two marker bytes and two length bytes come before the payload.
    EXPECT_EQ(FourCc(baseline, app1 + 4), "Exif");
    EXPECT_NE(FindMarker(baseline, 0xC0), std::string::npos);  // SOF0: baseline
    EXPECT_EQ(FindMarker(baseline, 0xC2), std::string::npos);

    fixture.progressive = true;
    // Orientation 0 stands for no Exif segment, so APP1 must be missing below.
    fixture.orientation = 0;
    const Bytes progressive = fixture.Build();
    EXPECT_NE(FindMarker(progressive, 0xC2), std::string::npos);  // SOF2: progressive
    EXPECT_EQ(FindMarker(progressive, 0xE1), std::string::npos);
    EXPECT_EQ(progressive[progressive.size() - 2], 0xFF);
    EXPECT_EQ(progressive.back(), 0xD9);
}

TEST(WebpFixture, ChunksFollowTheFields)
{
    WebpFixture fixture = MakeWebp(11, 7, 3, [](int x, int y, int s) { return x * 20 + y * 3 + s; });
    const Bytes lossy = fixture.Build();
    // Sixteen bytes cover the last tag read here, at 12 to 15.
    ASSERT_GE(lossy.size(), 16u);
    EXPECT_EQ(FourCc(lossy, 0), "RIFF");
    EXPECT_EQ(FourCc(lossy, 8), "WEBP");
    EXPECT_EQ(FourCc(lossy, 12), "VP8 ");
    // The size is little-endian; the top byte is widened first because shifting 128 or more by 24
    // would overflow an int.
    const size_t riffSize = lossy[4] | lossy[5] << 8 | lossy[6] << 16 | static_cast<size_t>(lossy[7]) << 24;
    // RIFF's size leaves out its own tag and size field: a 100-byte file stores 92.
    EXPECT_EQ(riffSize + 8, lossy.size());

    fixture.lossless = true;
    EXPECT_EQ(FourCc(fixture.Build(), 12), "VP8L");

    // Alpha runs from 0 to 240 across the columns, so the picture is not opaque.
    WebpFixture alpha = MakeWebp(5, 4, 4, [](int x, int, int s) { return s == 3 ? x * 60 : 100; });
    EXPECT_EQ(FourCc(alpha.Build(), 12), "VP8X");  // lossy with an alpha chunk

    WebpFixture second = MakeWebp(11, 7, 3, [](int x, int, int) { return x * 9; });
    second.lossless = true;
    // Both frames are 11 x 7 and lossless, the first since the change above.
    const Bytes animated = AnimatedWebp({fixture, second});
    const Bytes anim = {'A', 'N', 'I', 'M'};
    EXPECT_EQ(FourCc(animated, 12), "VP8X");
    EXPECT_NE(std::search(animated.begin(), animated.end(), anim.begin(), anim.end()), animated.end());
}

}  // namespace
}  // namespace miragedots::testing
