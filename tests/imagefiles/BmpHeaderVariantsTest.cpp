#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "imagefiles/LittleEndian.h"
#include "testkit/DepthMapCanvas.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using examples::DepthMapCanvas;
using testing::Bytes;

// How today's tools lay out a 16-colour BMP: a longer info header, a
// shorter palette, a gap before the rows, compression.
struct Layout {
    const char* name;
    uint32_t infoSize = 40;
    uint32_t paletteEntries = 16;  // stored, and announced in biClrUsed
    uint32_t gap = 0;              // bytes between palette and rows
    uint32_t compression = 0;
    bool announceSixteen = false;  // biClrUsed says 16 rather than 0 for a full palette
};

// A plain file's palette and rows rewritten in the given layout.
Bytes Relayout(const Bytes& plain, const Layout& layout)
{
    const uint32_t paletteBytes = 4 * layout.paletteEntries;
    const uint32_t offBits = 14 + layout.infoSize + paletteBytes + layout.gap;
    // At least the 40 bytes the reader looks at, even for a shorter header.
    Bytes file(14 + std::max(layout.infoSize, 40u), 0);
    std::copy_n(plain.begin(), 14 + 40, file.begin());
    WriteU32(&file[14], layout.infoSize);
    WriteU32(&file[14 + 16], layout.compression);
    WriteU32(&file[14 + 32], layout.paletteEntries == 16 && !layout.announceSixteen ? 0 : layout.paletteEntries);
    for (size_t at = 14 + 40; at < file.size(); ++at) file[at] = 0x5A;  // V4/V5 fields we ignore
    file.insert(file.end(), plain.begin() + 54, plain.begin() + 54 + paletteBytes);
    file.insert(file.end(), layout.gap, 0xA5);
    file.insert(file.end(), plain.begin() + 118, plain.end());
    WriteU32(&file[10], offBits);
    WriteU32(&file[2], static_cast<uint32_t>(file.size()));
    return file;
}

testing::RunRecord RunOn(const Bytes& source, MemoryFileSystem& files)
{
    files.Put("depth.bmp", source);
    ProgramState state;
    state.settings.sourcePath = "depth.bmp";
    state.settings.destinationPath = "out.bmp";
    return testing::RunInMemory(state, files);
}

// Only black (0) and white (1) appear, so a two-entry palette says it all.
DepthMapCanvas BlackAndWhiteShapes()
{
    DepthMapCanvas canvas(77, 31);
    canvas.FillRect(20, 5, 60, 25, 15);
    canvas.FillCircle(35, 15, 6, 0);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.At(x, y) == 15) canvas.Set(x, y, 1);
    return canvas;
}

TEST(BmpHeaderVariantsTest, LongerHeadersShortPalettesAndGapsGiveTheSameStereogram)
{
    // The plain file: 16 entries, 1 white and the rest black.
    std::array<std::array<uint8_t, 3>, 16> palette{};
    palette[1] = {255, 255, 255};
    const Bytes plainFile = BlackAndWhiteShapes().ToBmp(palette);
    MemoryFileSystem files;
    ASSERT_EQ(RunOn(plainFile, files).outcome, JobOutcome::Completed);
    const Bytes expected = *files.Get("out.bmp");

    const Layout layouts[] = {
        {"16 colours announced", 40, 16, 0, 0, true},
        {"V4 108-byte header", 108, 16, 0},
        {"V5 124-byte header", 124, 16, 0},
        {"two-entry palette", 40, 2, 0},
        {"V5 with two entries", 124, 2, 0},
        {"gap before rows", 40, 16, 36},
        {"V5, short palette, gap", 124, 2, 9},
    };
    for (const Layout& layout : layouts) {
        const Bytes variant = Relayout(plainFile, layout);
        // A row that rebuilt the plain file would compare a run with itself.
        ASSERT_NE(variant, plainFile) << layout.name;
        MemoryFileSystem variantFiles;
        const testing::RunRecord run = RunOn(variant, variantFiles);
        EXPECT_EQ(run.outcome, JobOutcome::Completed) << layout.name;
        EXPECT_TRUE(run.messages.empty()) << layout.name;
        EXPECT_EQ(*variantFiles.Get("out.bmp"), expected) << layout.name;
    }
}

TEST(BmpHeaderVariantsTest, UnreadableLayoutsAreRefusedWithAReason)
{
    const Bytes plainFile = BlackAndWhiteShapes().ToBmp();
    struct Case {
        Layout layout;
        const char* text;
    };
    const Case cases[] = {
        {{"core header", 12}, "Unsupported BMP header"},
        {{"RLE4", 40, 16, 0, 2}, "Source file must be uncompressed"},
        {{"V5 RLE4", 124, 16, 0, 2}, "Source file must be uncompressed"},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        const testing::RunRecord run = RunOn(Relayout(plainFile, c.layout), files);
        EXPECT_EQ(run.messages, (std::vector<Message>{{"Source File Error", c.text},
                                                      {"Error Message", "Error trying to read Source File header"}}))
            << c.layout.name;
        EXPECT_FALSE(files.Exists("out.bmp")) << c.layout.name;
    }
}

TEST(BmpHeaderVariantsTest, HugeHeaderSizesAndOffsetsOnlyReadWhatTheFileHolds)
{
    Bytes file = BlackAndWhiteShapes().ToBmp();
    for (const auto& [at, value] : {std::pair{14u, 0xFFFFFFF0u}, std::pair{10u, 0xFFFFFFFFu}}) {
        Bytes odd = file;
        WriteU32(&odd[at], value);
        MemoryFileSystem files;
        const testing::RunRecord run = RunOn(odd, files);
        // Everything past the end reads as nothing: the picture is all one
        // depth, but the run completes with a stereogram of full size.
        EXPECT_EQ(run.outcome, JobOutcome::Completed);
        EXPECT_EQ(files.Get("out.bmp")->size(), 62u + 12u * 31u);
    }
}

}  // namespace
}  // namespace miragedots
