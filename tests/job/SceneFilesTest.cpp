// A synthesised picture opened as a PFM file: the bytes a PFM file of its
// floats holds, however they are read; painted only by a read that needs
// its floats, once an opening, and let go of with the file.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "io/MemoryFile.h"
#include "job/SceneFiles.h"
#include "job/TextSource.h"
#include "scene/TextDepth.h"
#include "testkit/WideFixtures.h"

namespace miragedots {
namespace {

using testing::Bytes;

// Every pixel a value of its own, rows told apart, some of them no
// surface: a row read from the wrong end or a pixel out of place shows.
scene::DepthPicture Picture(int width, int height)
{
    scene::DepthPicture picture;
    picture.Resize(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x + 2 * y) % 7 == 3) continue;
            picture.At(x, y) = static_cast<float>(y * 1000 + x) * 0.37f - 21.5f;
        }
    }
    return picture;
}

// The PFM file of the picture: our header ("-1.0" for the scale), then
// the floats as the test kit's PFM writer stores them, bottom row first.
Bytes PfmOf(const scene::DepthPicture& picture)
{
    const std::string header = "Pf\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n-1.0\n";
    const Bytes written = testing::BuildPfm(false, picture.width, picture.height, -1.0f, picture.depth);
    Bytes pfm(header.begin(), header.end());
    pfm.insert(pfm.end(), written.end() - 4 * static_cast<long>(picture.depth.size()), written.end());
    return pfm;
}

// Reads the file whole in blocks of `block` bytes.
Bytes ReadAll(ByteFile& file, size_t block)
{
    Bytes all;
    Bytes buffer(block);
    for (;;) {
        const long long read = file.Read(buffer.data(), buffer.size());
        if (read <= 0) {
            EXPECT_EQ(read, 0);
            return all;
        }
        all.insert(all.end(), buffer.begin(), buffer.begin() + read);
    }
}

struct Painted {
    std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);
    DepthPainter Painter(const scene::DepthPicture& picture) const
    {
        return [count = count, picture](scene::DepthPicture& into) {
            ++*count;
            into = picture;
        };
    }
};

// Read in blocks that cut the header and the floats anywhere (one byte,
// three, a row and a bit, everything at once), a painted picture and one
// drawn already give the PFM writer's bytes; reads from a seek give the
// bytes from there, and past the end nothing.
TEST(SceneFilesTest, PicturesReadAsTheirPfmFiles)
{
    const scene::DepthPicture picture = Picture(13, 5);
    const Bytes expected = PfmOf(picture);
    MemoryFileSystem memory;
    SceneFiles files(memory);
    Painted painted;
    files.Add("painted", picture.width, picture.height, painted.Painter(picture));
    files.Add("drawn", std::make_shared<const scene::DepthPicture>(picture));
    for (const std::string name : {"painted", "drawn"}) {
        for (const size_t block : {size_t{1}, size_t{3}, size_t{4 * 13 + 5}, expected.size() + 10}) {
            SCOPED_TRACE(name + ", blocks of " + std::to_string(block));
            const auto file = files.OpenForReading(name);
            ASSERT_TRUE(file);
            EXPECT_EQ(ReadAll(*file, block), expected);
        }
        const auto file = files.OpenForReading(name);
        for (const size_t offset : {size_t{0}, size_t{5}, size_t{17}, expected.size() - 3, expected.size()}) {
            ASSERT_TRUE(file->SeekTo(offset));
            EXPECT_EQ(ReadAll(*file, 7), Bytes(expected.begin() + static_cast<long>(offset), expected.end()))
                << offset;
        }
        ASSERT_TRUE(file->SeekTo(expected.size() + 100));
        uint8_t byte = 0;
        EXPECT_EQ(file->Read(&byte, 1), 0);
    }
}

// A look at the header (a frame's size, a source's kind) paints nothing;
// the first read of the floats paints, and every later read and seek of
// the same opening takes that painting. What it holds is said, for one who
// would keep it open rather than paint it again.
TEST(SceneFilesTest, APictureIsPaintedOnceAnOpeningAndOnlyForItsFloats)
{
    const scene::DepthPicture picture = Picture(40, 30);
    const Bytes expected = PfmOf(picture);
    const size_t header = expected.size() - 4 * 40 * 30;
    MemoryFileSystem memory;
    SceneFiles files(memory);
    Painted painted;
    files.Add("frame", picture.width, picture.height, painted.Painter(picture));

    const auto look = files.OpenForReading("frame");
    Bytes start(header);
    ASSERT_EQ(look->Read(start.data(), start.size()), static_cast<long long>(header));
    EXPECT_EQ(start, Bytes(expected.begin(), expected.begin() + static_cast<long>(header)));
    EXPECT_EQ(*painted.count, 0);
    EXPECT_EQ(look->BytesMadeWhenRead(), 0u);

    const auto read = files.OpenForReading("frame");
    EXPECT_EQ(ReadAll(*read, 1000), expected);
    ASSERT_TRUE(read->SeekToStart());
    EXPECT_EQ(ReadAll(*read, 333), expected);
    EXPECT_EQ(*painted.count, 1);
    EXPECT_EQ(read->BytesMadeWhenRead(), 4u * 40 * 30);

    EXPECT_EQ(ReadAll(*files.OpenForReading("frame"), 64), expected);
    EXPECT_EQ(*painted.count, 2);

    // A picture drawn before the run is shared, not made by the opening.
    files.Add("text", std::make_shared<const scene::DepthPicture>(picture));
    const auto text = files.OpenForReading("text");
    EXPECT_EQ(ReadAll(*text, 64), expected);
    EXPECT_EQ(text->BytesMadeWhenRead(), 0u);
}

// A text opens as the PFM file of the depth it draws, with or without a
// bevel, though without one it keeps only its coverage.
TEST(SceneFilesTest, ATextReadsAsThePfmFileOfItsDepth)
{
    for (const int bevel : {0, 3}) {
        SCOPED_TRACE(bevel);
        scene::TextSource text;
        text.text = "Ab\ncd";
        text.bevel = bevel;
        SceneOptions options;
        options.width = 90;
        options.height = 40;
        scene::DepthPicture picture;
        ASSERT_TRUE(scene::RenderTextDepth(text, options.width, options.height, picture).ok());

        MemoryFileSystem memory;
        SceneFiles files(memory);
        GenerationSettings settings;
        ASSERT_TRUE(PrepareTextSource(settings, text, options, files, false).ok());
        const auto file = files.OpenForReading(settings.sourcePath);
        ASSERT_TRUE(file);
        EXPECT_EQ(ReadAll(*file, 100), PfmOf(picture));
    }
}

}  // namespace
}  // namespace miragedots
