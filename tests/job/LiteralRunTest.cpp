#include <gtest/gtest.h>

#include <tuple>

#include "colorfiles/ColorFileWriter.h"
#include "testkit/DepthMapCanvas.h"
#include "testkit/LiteralPatternModel.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using examples::DepthMapCanvas;

// A depth map with every kind of line: flat, stepped, and noisy.
DepthMapCanvas MixedDepth(int width, int height)
{
    DepthMapCanvas canvas(width, height);
    canvas.FillRect(width / 5, height / 5, 4 * width / 5, 4 * height / 5, 6);
    canvas.FillCircle(width / 2, height / 2, height / 4, 15);
    for (int y = 0; y < height / 6; ++y)
        for (int x = 0; x < width; ++x) canvas.Set(x, y, (x * 7 + y * 3) % 16);
    return canvas;
}

// Whole runs through the engine's walk and through the literal pattern
// buffer give the same file, byte for byte, in every style.
TEST(LiteralRunTest, EngineAndLiteralModelWriteIdenticalFiles)
{
    struct Case {
        OutputStyle style;
        DepthMapping mapping;
        int patternWidth, depthFactor, density;
        bool converging, guideDots;
    };
    const Case cases[] = {
        {OutputStyle::BlackWhiteRds, DepthMapping::MaximizeLevels, 60, 50, 50, false, false},
        {OutputStyle::BlackWhiteRds, DepthMapping::MaximizeLevels, 10, 50, 99, true, true},
        {OutputStyle::RandomColorRds, DepthMapping::MaximizeQuality, 120, 80, 30, false, true},
        {OutputStyle::CustomColorRds, DepthMapping::MaximizeDepth, 333, 100, 1, true, false},
        {OutputStyle::CustomColorRds, DepthMapping::MaximizeDepth, 45, 1, 70, false, true},
        {OutputStyle::DualImageStereogram, DepthMapping::MaximizeQuality, 60, 50, 50, false, false},
        {OutputStyle::DualImageStereogram, DepthMapping::MaximizeLevels, 77, 50, 50, true, false},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        // Large enough for the run to take its helper thread.
        files.Put("depth.bmp", MixedDepth(1030, 260).ToBmp());
        files.Put("background.bmp", testing::TrueColorBmp(41, 13, [](int x, int y) {
                      return Rgb{uint8_t(x * 6), uint8_t(y * 19), uint8_t(x ^ y)};
                  }));
        BaseColor unused = BaseColor::Black;
        ASSERT_TRUE(WriteColorFile(files, "colors.mdc", {"LtRed", "Green", "LtBlue"}, "Grey", unused).ok());
        auto stateFor = [&](const char* destination) {
            ProgramState state;
            state.settings.outputStyle = c.style;
            state.settings.colorFilePath = "colors.mdc";
            state.settings.backgroundPath = "background.bmp";
            state.settings.sourcePath = "depth.bmp";
            state.settings.destinationPath = destination;
            state.settings.depthMapping = c.mapping;
            state.settings.patternWidth = c.patternWidth;
            state.settings.depthFactor = c.depthFactor;
            state.settings.pixelDensity = c.density;
            state.settings.viewingMode = c.converging ? ViewingMode::Converging : ViewingMode::Diverging;
            state.settings.guideDots = c.guideDots;
            return state;
        };
        ProgramState engineState = stateFor("engine.bmp");
        ASSERT_EQ(testing::RunInMemory(engineState, files).outcome, JobOutcome::Completed);

        ProgramState literalState = stateFor("literal.bmp");
        testing::LiteralLineSynthesis literal;
        ASSERT_EQ(testing::RunInMemory(literalState, files, nullptr, &literal).outcome, JobOutcome::Completed);

        EXPECT_EQ(*files.Get("engine.bmp"), *files.Get("literal.bmp")) << int(c.style) << " " << c.patternWidth;
        EXPECT_EQ(engineState.random.state(), literalState.random.state());
    }
}

// A run cut short by a failed read or write, in the first, a middle or the
// last batch of lines, ends exactly as a line-by-line run through the literal
// model does: the same lines written, messages, progress, and generator.
TEST(LiteralRunTest, RunsEndingMidPictureEndWhereALineByLineRunDoes)
{
    constexpr int kWidth = 1300;
    constexpr int kHeight = 210;
    constexpr int kFirstLineRead = 5;   // after the probe, file header, info header and palette
    constexpr int kFirstLineWrite = 4;  // after the file header, info header and palette
    struct Case {
        int failedLine;
        bool failRead;
    };
    const Case cases[] = {{0, true},   {63, true},  {64, true},   {65, false}, {130, true},
                          {191, false}, {192, true}, {209, false}, {0, false},  {63, false}};
    for (const Case& c : cases) {
        auto run = [&](const char* destination, LineSynthesis* synthesis) {
            MemoryFileSystem files;
            files.Put("depth.bmp", MixedDepth(kWidth, kHeight).ToBmp());
            if (c.failRead) files.FailReadCall(kFirstLineRead + c.failedLine);
            else files.FailWriteCall(kFirstLineWrite + c.failedLine);
            ProgramState state;
            state.settings.sourcePath = "depth.bmp";
            state.settings.destinationPath = destination;
            state.settings.guideDots = true;
            // The engine in batches, whatever the machine; the model line by line.
            const testing::RunRecord record =
                testing::RunInMemory(state, files, nullptr, synthesis, LineScheduling::Batches);
            EXPECT_EQ(record.outcome, JobOutcome::Failed);
            EXPECT_EQ(record.linesWent, synthesis == nullptr ? LineScheduling::Batches : LineScheduling::LineByLine);
            EXPECT_FALSE(files.Exists(destination));
            return std::tuple(record.messages, record.progress, *files.Written(destination), state.random.state());
        };
        testing::LiteralLineSynthesis literal;
        EXPECT_EQ(run("engine.bmp", nullptr), run("literal.bmp", &literal))
            << (c.failRead ? "read" : "write") << " of line " << c.failedLine;
    }
}

}  // namespace
}  // namespace miragedots
