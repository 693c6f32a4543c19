#include <gtest/gtest.h>

#include <vector>

#include "engine/SeparationTable.h"
#include "imagefiles/BmpFormat.h"
#include "testkit/DepthMapCanvas.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using examples::DepthMapCanvas;

// Reads the stereogram the way the eyes do: at each pixel, the distance at
// which the dots repeat is the separation of the depth there. Recovering it
// from the dots must give back the depth map, shifted right by half a
// pattern width.
TEST(StereogramGeometryTest, DotsRepeatAtTheSeparationOfTheDepthMap)
{
    const int width = 300, height = 60, patternWidth = 60;
    DepthMapCanvas canvas(width, height);
    canvas.FillRect(40, 10, 260, 50, 4);
    canvas.FillCircle(120, 30, 18, 9);
    canvas.FillRect(180, 15, 240, 45, 15);

    for (DepthMapping mapping :
         {DepthMapping::MaximizeLevels, DepthMapping::MaximizeQuality, DepthMapping::MaximizeDepth}) {
        MemoryFileSystem files;
        files.Put("depth.bmp", canvas.ToBmp());
        ProgramState state;
        state.settings.sourcePath = "depth.bmp";
        state.settings.destinationPath = "out.bmp";
        state.settings.depthMapping = mapping;
        ASSERT_EQ(testing::RunInMemory(state, files).outcome, JobOutcome::Completed);
        const testing::Bytes out = *files.Get("out.bmp");
        const SeparationTable table = BuildSeparationTable(state.settings);
        const int scale = mapping == DepthMapping::MaximizeLevels ? 1 : 16;
        const int rowBytes = bmp::OneBitRowBytes(width);

        int agreeing = 0, judged = 0;
        for (int fileRow = 0; fileRow < height; ++fileRow) {
            const int y = height - 1 - fileRow;  // BMP rows are stored bottom first
            auto bit = [&](int x) { return (out[62 + size_t(fileRow) * rowBytes + x / 8] >> (7 - x % 8)) & 1; };
            for (int x = 2 * patternWidth; x + 12 < width; ++x) {
                int expected = table[canvas.At(x - patternWidth / 2, y) * scale];
                bool flat = true;
                for (int j = 0; j < 12; ++j) flat &= table[canvas.At(x + j - patternWidth / 2, y) * scale] == expected;
                if (!flat) continue;
                int found = 0;
                for (int s = 1; s <= patternWidth && found == 0; ++s) {
                    bool repeats = true;
                    for (int j = 0; j < 12 && repeats; ++j) repeats = bit(x + j) == bit(x + j - s);
                    if (repeats) found = s;
                }
                ++judged;
                agreeing += found == expected;
            }
        }
        EXPECT_GT(judged, 5000);
        // Pixels just behind a step back carry fresh dots that repeat nothing.
        EXPECT_GT(agreeing, judged * 90 / 100) << "mapping " << int(mapping);
    }
}

}  // namespace
}  // namespace miragedots
