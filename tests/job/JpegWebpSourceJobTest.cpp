// JPEG and WebP depth maps in a run: treated as PNG sources are, told by
// their content whatever their name, and making the stereogram of the
// Targa of the same pixels.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "job/SourceKinds.h"
#include "testkit/JpegFixtures.h"
#include "testkit/TargaFixtures.h"
#include "testkit/WebpFixtures.h"
#include "testkit/WideFixtures.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;

// A picture of 8 x 8 blocks each of one grey: such a block codes its mean
// alone, exactly at quality 100, so the JPEG decodes to these very values
// (an odd number of blocks each way, and a block cut by the right edge).
constexpr int kWidth = 45;
constexpr int kHeight = 24;
int BlockDepth(int x, int y) { return (x / 8 * 41 + y / 8 * 83 + 7) % 256; }

Bytes GreyBlocksJpeg(int orientation = 0, bool progressive = false)
{
    testing::JpegFixture fixture =
        testing::MakeJpeg(kWidth, kHeight, true, [](int x, int y, int) { return BlockDepth(x, y); });
    fixture.quality = 100;
    fixture.orientation = orientation;
    fixture.progressive = progressive;
    return fixture.Build();
}

struct Made {
    JobOutcome outcome = JobOutcome::Failed;
    std::vector<Message> messages;
    std::optional<Bytes> destination;
};

// One run from a fresh program start, the kinds set as the window and the
// command line set them.
Made RunFresh(const std::string& sourceName, const Bytes& source, const std::string& destinationName,
              GenerationSettings settings)
{
    MemoryFileSystem files;
    files.Put(sourceName, source);
    ProgramState state;
    settings.sourcePath = sourceName;
    settings.destinationPath = destinationName;
    settings.destinationIsTarga = destinationName.ends_with(".tga");
    settings.destinationIsPng = destinationName.ends_with(".png");
    SetSourceKinds(settings, files);
    state.settings = settings;
    const testing::RunRecord record = testing::RunInMemory(state, files);
    return Made{record.outcome, record.messages, files.Get(destinationName)};
}

Bytes TopDownTarga(int width, int height, const std::function<int(int x, int y)>& depth)
{
    return testing::GreyTarga(width, height, [&](int x, int y) { return static_cast<uint8_t>(depth(x, y)); },
                              testing::kTopDown)
        .Build();
}

// Under each mapping, in either viewing, to a Targa and to a PNG
// destination: the stereogram of the Targa of the same pixels, byte for
// byte, baseline or progressive, under any name.
TEST(JpegSourceJobTest, MakesTheStereogramOfTheTargaOfItsPixels)
{
    const Bytes targa = TopDownTarga(kWidth, kHeight, BlockDepth);
    for (const DepthMapping mapping : {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        for (const char* destination : {"out.tga", "out.png"}) {
            GenerationSettings settings;
            settings.depthMapping = mapping;
            settings.patternWidth = 30;
            settings.guideDots = true;
            settings.viewingMode = mapping == DepthMapping::MaximizeDepth ? ViewingMode::Converging : ViewingMode::Diverging;
            const Made expected = RunFresh("depth.tga", targa, destination, settings);
            ASSERT_EQ(expected.outcome, JobOutcome::Completed);
            for (const char* name : {"depth.jpg", "depth", "depth.png"}) {
                for (const bool progressive : {false, true}) {
                    const Made made = RunFresh(name, GreyBlocksJpeg(0, progressive), destination, settings);
                    ASSERT_EQ(made.outcome, JobOutcome::Completed)
                        << name << ": " << (made.messages.empty() ? "" : made.messages[0].text);
                    EXPECT_EQ(made.destination, expected.destination)
                        << name << " to " << destination << " mapping " << int(mapping);
                }
            }
        }
    }
}

// A JPEG taken on its side (orientation 8: turned a quarter anticlockwise
// to be seen) makes the stereogram of its upright picture.
TEST(JpegSourceJobTest, ATurnedJpegMakesTheStereogramOfItsUprightPicture)
{
    // Shown (x, y) is stored (width - 1 - y, x): the stored top row is the
    // shown left column, read upwards.
    const Bytes upright = TopDownTarga(kHeight, kWidth, [](int x, int y) { return BlockDepth(kWidth - 1 - y, x); });
    GenerationSettings settings;
    settings.patternWidth = 20;
    const Made expected = RunFresh("depth.tga", upright, "out.tga", settings);
    const Made made = RunFresh("photo.jpg", GreyBlocksJpeg(8), "out.tga", settings);
    ASSERT_EQ(made.outcome, JobOutcome::Completed) << (made.messages.empty() ? "" : made.messages[0].text);
    EXPECT_EQ(made.destination, expected.destination);
}

// Told by content as a PNG source is, whatever the name: the same kinds,
// and so the same destinations and default mapping.
TEST(JpegSourceJobTest, IsToldByItsContentAsAPngSourceIs)
{
    const Bytes png = testing::MakePng(4, 4, 8, 0, [](int x, int, int) { return x; }).Build();
    for (const char* name : {"depth.jpg", "depth.JPEG", "depth", "depth.png", "depth.bmp", "depth.tga"}) {
        MemoryFileSystem files;
        GenerationSettings asJpeg;
        asJpeg.sourcePath = name;
        files.Put(name, GreyBlocksJpeg());
        SetSourceKinds(asJpeg, files);
        GenerationSettings asPng;
        asPng.sourcePath = name;
        files.Put(name, png);
        SetSourceKinds(asPng, files);
        EXPECT_TRUE(asJpeg.sourceIsDepthImage) << name;
        EXPECT_EQ(asJpeg.sourceIsDepthImage, asPng.sourceIsDepthImage) << name;
        EXPECT_EQ(asJpeg.sourceIsTarga, asPng.sourceIsTarga) << name;
    }
    // A name alone, for a file that cannot be read.
    MemoryFileSystem none;
    GenerationSettings missing;
    missing.sourcePath = "gone.jpeg";
    SetSourceKinds(missing, none);
    EXPECT_TRUE(missing.sourceIsDepthImage);
}

// A lossless WebP, grey or with the depth in its chosen channel, makes the
// stereogram of the Targa of its pixels; and is told by its content.
TEST(WebpSourceJobTest, MakesTheStereogramOfTheTargaOfItsPixelsAndIsToldByItsContent)
{
    const auto depth = [](int x, int y) { return (x * 7 + y * 29 + (x / 9) * 40) % 256; };
    const Bytes targa = TopDownTarga(kWidth, kHeight, depth);
    testing::WebpFixture grey = testing::MakeWebp(kWidth, kHeight, 1, [&](int x, int y, int) { return depth(x, y); });
    grey.lossless = true;
    testing::WebpFixture blue = testing::MakeWebp(kWidth, kHeight, 4, [&](int x, int y, int s) {
        return s == 2 ? depth(x, y) : (x * 13 + s * 70) % 256;
    });
    blue.lossless = true;
    for (const DepthMapping mapping : {DepthMapping::MaximizeLevels, DepthMapping::MaximizeDepth}) {
        GenerationSettings settings;
        settings.depthMapping = mapping;
        settings.patternWidth = 30;
        const Made expected = RunFresh("depth.tga", targa, "out.tga", settings);
        ASSERT_EQ(expected.outcome, JobOutcome::Completed);
        for (const char* name : {"depth.webp", "depth"}) {
            EXPECT_EQ(RunFresh(name, grey.Build(), "out.tga", settings).destination, expected.destination) << name;
            settings.depthChannel = DepthChannel::Blue;
            EXPECT_EQ(RunFresh(name, blue.Build(), "out.tga", settings).destination, expected.destination) << name;
            settings.depthChannel = DepthChannel::Red;
        }
    }
    MemoryFileSystem files;
    files.Put("depth.bmp", grey.Build());
    GenerationSettings settings;
    settings.sourcePath = "depth.bmp";
    SetSourceKinds(settings, files);
    EXPECT_TRUE(settings.sourceIsDepthImage);
}

}  // namespace
}  // namespace miragedots
