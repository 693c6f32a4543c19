#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "imagefiles/BmpFormat.h"
#include "imagefiles/LittleEndian.h"
#include "testkit/DepthMapCanvas.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using examples::DepthMapCanvas;
using examples::GreyTargaHeader;
using testing::Bytes;
using testing::RunInMemory;

DepthMapCanvas Shapes(int width, int height)
{
    DepthMapCanvas canvas(width, height);
    canvas.FillRect(width / 4, height / 4, 3 * width / 4, 3 * height / 4, 9);
    canvas.FillCircle(width / 2, height / 2, height / 5, 15);
    return canvas;
}

ProgramState StateFor(const std::string& source = "depth.bmp", const std::string& destination = "out.bmp")
{
    ProgramState state;
    state.settings.sourcePath = source;
    state.settings.destinationPath = destination;
    return state;
}

class FailingAllocator : public BufferAllocator {
public:
    explicit FailingAllocator(int failAt) : failAt_(failAt) {}
    std::unique_ptr<uint8_t[]> Allocate(size_t size) override
    {
        return ++calls_ == failAt_ ? nullptr : BufferAllocator::Allocate(size);
    }

private:
    int failAt_;
    int calls_ = 0;
};

TEST(GenerateStereogramTest, MakesAOneBitStereogramOfTheSourcesSize)
{
    MemoryFileSystem files;
    files.Put("depth.bmp", Shapes(101, 40).ToBmp());
    ProgramState state = StateFor();
    const testing::RunRecord run = RunInMemory(state, files);
    EXPECT_EQ(run.outcome, JobOutcome::Completed);
    EXPECT_TRUE(run.messages.empty());
    const Bytes out = *files.Get("out.bmp");
    ASSERT_EQ(out.size(), 62u + 16u * 40u);
    EXPECT_EQ(ReadU32(&out[18]), 101u);
    EXPECT_EQ(ReadU32(&out[22]), 40u);
    EXPECT_EQ(ReadU16(&out[28]), 1);
    int white = 0;
    for (int row = 0; row < 40; ++row)
        for (int x = 0; x < 101; ++x) white += (out[62 + 16 * row + x / 8] >> (7 - x % 8)) & 1;
    EXPECT_NEAR(white / (101.0 * 40), 0.5, 0.05);
}

TEST(GenerateStereogramTest, ProgressRunsBetweenTwoClearedStatusLines)
{
    MemoryFileSystem files;
    files.Put("depth.bmp", Shapes(16, 3).ToBmp());
    ProgramState state = StateFor();
    EXPECT_EQ(RunInMemory(state, files).progress, (std::vector<std::string>{"clear", "1/3", "2/3", "3/3", "clear"}));

    files.Put("depth.bmp", DepthMapCanvas(16, 0).ToBmp());
    const testing::RunRecord empty = RunInMemory(state, files);
    EXPECT_EQ(empty.outcome, JobOutcome::Completed);
    EXPECT_EQ(empty.progress, (std::vector<std::string>{"clear", "clear"}));
    EXPECT_EQ(files.Get("out.bmp")->size(), 62u);
}

// A BMP or Targa depth map of 0 lines makes a BMP or Targa stereogram of
// its header alone, as ever; a PNG picture cannot be empty, and a Targa
// file of a header alone made from a PGM/PPM or PFM depth map is one no
// reader takes: both are refused with the header, before the file is
// created.
TEST(GenerateStereogramTest, OnlyBmpAndTargaDepthMapsMakeAStereogramWithoutPixels)
{
    const auto text = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
    struct Case {
        const char* source;
        Bytes bytes;
        const char* destination;
        bool made;
    };
    const std::vector<Case> cases = {
        {"depth.bmp", DepthMapCanvas(16, 0).ToBmp(), "out.png", false},
        {"depth.pgm", text("P5\n16 0\n255\n"), "out.png", false},
        {"depth.pfm", text("Pf\n16 0\n-1.0\n"), "out.png", false},
        {"depth.bmp", DepthMapCanvas(16, 0).ToBmp(), "out.bmp", true},
        {"depth.tga", GreyTargaHeader(16, 0, false), "out.tga", true},
        {"depth.tga", GreyTargaHeader(0, 5, false), "out.tga", true},
        {"depth.pgm", text("P5\n16 0\n255\n"), "out.tga", false},
        {"depth.pgm", text("P5\n0 7\n255\n"), "out.tga", false},
        {"depth.pnm", text("P2\n0 0\n255\n"), "out.tga", false},
        {"depth.pfm", text("Pf\n16 0\n-1.0\n"), "out.tga", false},
        {"depth.pfm", text("PF\n0 3\n1.0\n"), "out.tga", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.destination);
        MemoryFileSystem files;
        files.Put(c.source, c.bytes);
        ProgramState state = StateFor(c.source, c.destination);
        state.settings.destinationIsPng = std::string(c.destination).ends_with(".png");
        state.settings.destinationIsTarga = std::string(c.destination).ends_with(".tga");
        const testing::RunRecord run = RunInMemory(state, files);
        EXPECT_EQ(files.Exists(c.destination), c.made);
        if (c.made) {
            EXPECT_EQ(run.outcome, JobOutcome::Completed);
            continue;
        }
        EXPECT_EQ(run.outcome, JobOutcome::Failed);
        EXPECT_EQ(run.messages,
                  (std::vector<Message>{
                      {"Source File Error", "Source image has no pixels: only a BMP or Targa depth map may have none, for a BMP or Targa stereogram"},
                      {"Error Message", "Error trying to read Source File header"}}));
    }
}

// Runs continue the generator: equal settings give other dots the second
// time, and a fresh program repeats the first run.
TEST(GenerateStereogramTest, GeneratorRunsOnAcrossRuns)
{
    MemoryFileSystem files;
    files.Put("depth.bmp", Shapes(64, 32).ToBmp());
    ProgramState first = StateFor();
    RunInMemory(first, files);
    const Bytes firstRun = *files.Get("out.bmp");
    RunInMemory(first, files);
    EXPECT_NE(*files.Get("out.bmp"), firstRun);

    ProgramState restarted = StateFor();
    RunInMemory(restarted, files);
    EXPECT_EQ(*files.Get("out.bmp"), firstRun);
}

// A picture made in batches of lines; without room for them (the fourth and
// fifth allocations) it is made line by line, with the same file, the same
// progress and the generator left in the same place.
TEST(GenerateStereogramTest, NoRoomForLineBatchesMakesTheSamePictureLineByLine)
{
    for (const int failAllocation : {4, 5}) {
        MemoryFileSystem files;
        files.Put("depth.bmp", Shapes(1024, 300).ToBmp());
        ProgramState batched = StateFor("depth.bmp", "batched.bmp");
        const testing::RunRecord batchedRun = RunInMemory(batched, files, nullptr, nullptr, LineScheduling::Batches);
        ASSERT_EQ(batchedRun.linesWent, LineScheduling::Batches);
        ProgramState lineByLine = StateFor("depth.bmp", "lines.bmp");
        FailingAllocator allocator(failAllocation);
        const testing::RunRecord lineRun = RunInMemory(lineByLine, files, &allocator, nullptr, LineScheduling::Batches);
        ASSERT_EQ(lineRun.linesWent, LineScheduling::LineByLine) << failAllocation;

        EXPECT_EQ(lineRun.outcome, JobOutcome::Completed) << failAllocation;
        EXPECT_TRUE(lineRun.messages.empty()) << failAllocation;
        EXPECT_EQ(*files.Get("lines.bmp"), *files.Get("batched.bmp")) << failAllocation;
        EXPECT_EQ(lineRun.progress, batchedRun.progress) << failAllocation;
        EXPECT_EQ(lineByLine.random.state(), batched.random.state()) << failAllocation;
    }
}

// Batches or line by line, whatever the picture's size and the number of
// cores: the same file, progress and generator. A small picture goes line
// by line unless told otherwise; the dual-image style always does.
TEST(GenerateStereogramTest, BatchesAndLineByLineMakeTheSameFile)
{
    struct Case {
        const char* name;
        int width;
        int height;
        OutputStyle style;
    };
    const Case cases[] = {
        {"small", 90, 40, OutputStyle::BlackWhiteRds},
        {"one batch and a bit", 300, 70, OutputStyle::RandomColorRds},
        {"large", 1024, 300, OutputStyle::BlackWhiteRds},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        files.Put("depth.bmp", Shapes(c.width, c.height).ToBmp());
        ProgramState batched = StateFor("depth.bmp", "batched.bmp");
        batched.settings.outputStyle = c.style;
        const testing::RunRecord batchedRun = RunInMemory(batched, files, nullptr, nullptr, LineScheduling::Batches);
        ProgramState lineByLine = StateFor("depth.bmp", "lines.bmp");
        lineByLine.settings.outputStyle = c.style;
        const testing::RunRecord lineRun = RunInMemory(lineByLine, files, nullptr, nullptr, LineScheduling::LineByLine);

        ASSERT_EQ(batchedRun.linesWent, LineScheduling::Batches) << c.name;
        ASSERT_EQ(lineRun.linesWent, LineScheduling::LineByLine) << c.name;
        EXPECT_EQ(batchedRun.outcome, JobOutcome::Completed) << c.name;
        EXPECT_EQ(*files.Get("batched.bmp"), *files.Get("lines.bmp")) << c.name;
        EXPECT_EQ(batchedRun.progress, lineRun.progress) << c.name;
        EXPECT_EQ(batched.random.state(), lineByLine.random.state()) << c.name;
    }

    MemoryFileSystem files;
    files.Put("depth.bmp", Shapes(90, 40).ToBmp());
    ProgramState small = StateFor();
    EXPECT_EQ(RunInMemory(small, files).linesWent, LineScheduling::LineByLine);
    files.Put("tile.bmp", Shapes(16, 16).ToBmp());
    ProgramState dual = StateFor();
    dual.settings.outputStyle = OutputStyle::DualImageStereogram;
    dual.settings.backgroundPath = "tile.bmp";
    const testing::RunRecord dualRun = RunInMemory(dual, files, nullptr, nullptr, LineScheduling::Batches);
    EXPECT_EQ(dualRun.outcome, JobOutcome::Completed);
    EXPECT_EQ(dualRun.linesWent, LineScheduling::LineByLine);
}

// A batched run writes a batch only once it is made and the next one read;
// a failed line write still stops it as it stops a line-by-line run: the
// same messages, once, the same progress and file, the generator left
// past the line it could not write. Write calls 1 to 3 are a BMP's headers
// and palette, so call 4 + n writes line n; a PNG's calls come as its
// compressor fills them.
TEST(GenerateStereogramTest, AFailedWriteStopsABatchedRunAsItStopsALineByLineRun)
{
    struct Case {
        const char* destination;
        int failWrite;
    };
    const Case cases[] = {
        {"out.bmp", 4},         // the first line
        {"out.bmp", 4 + 70},    // in the second batch
        {"out.bmp", 4 + 299},   // the last line
        {"out.png", 6},
    };
    const std::vector<Message> failed = {{"Destination File Error", "Unable to write destination image line"},
                                         {"Error Message", "Error in writing Destination Line"}};
    for (const Case& c : cases) {
        testing::RunRecord runs[2];
        uint32_t states[2] = {};
        std::optional<Bytes> written[2];
        const LineScheduling schedulings[2] = {LineScheduling::Batches, LineScheduling::LineByLine};
        for (int run = 0; run < 2; ++run) {
            MemoryFileSystem files;
            files.Put("depth.bmp", Shapes(1024, 300).ToBmp());
            files.FailWriteCall(c.failWrite);
            ProgramState state = StateFor("depth.bmp", c.destination);
            state.settings.destinationIsPng = std::string(c.destination).ends_with(".png");
            runs[run] = RunInMemory(state, files, nullptr, nullptr, schedulings[run]);
            states[run] = state.random.state();
            written[run] = files.Written(c.destination);
            EXPECT_FALSE(files.Exists(c.destination));
        }
        const std::string name = std::string(c.destination) + " call " + std::to_string(c.failWrite);
        // A PNG of a BMP source is made from the top, line by line, whatever
        // is asked; the two runs must still agree.
        const bool fromTheTop = std::string(c.destination).ends_with(".png");
        ASSERT_EQ(runs[0].linesWent, fromTheTop ? LineScheduling::LineByLine : LineScheduling::Batches) << name;
        EXPECT_EQ(runs[0].outcome, JobOutcome::Failed) << name;
        EXPECT_EQ(runs[0].messages, failed) << name;
        EXPECT_EQ(runs[1].messages, failed) << name;
        EXPECT_EQ(runs[0].progress, runs[1].progress) << name;
        EXPECT_EQ(states[0], states[1]) << name;
        EXPECT_EQ(written[0], written[1]) << name;
    }
}

struct FailureCase {
    const char* name;
    int failRead = 0;
    int failWrite = 0;
    int failAllocation = 0;
    bool denyDestination = false;
    bool missingSource = false;
    std::vector<Message> messages;
    bool destinationBegun = false;
    bool statusLineTouched = false;
    int failCommit = 0;
};

// Every failing step shows its own message, then the run's. A destination
// the run began never takes its name: no file is left under it, and a file
// already there keeps its bytes.
TEST(GenerateStereogramTest, EachFailingStepReportsInOrder)
{
    const Message jobOpen{"Error Message", "Error opening Source File"};
    const Message jobHeader{"Error Message", "Error trying to read Source File header"};
    const Message jobDestination{"Error Message", "Error trying to open Destination File"};
    const Message jobWrite{"Error Message", "Error trying to write to Destination File"};
    const std::vector<FailureCase> cases = {
        {"missing source", 0, 0, 0, false, true,
         {{"Source File Error", "Unable to open source file"}, jobOpen}},
        {"first allocation", 0, 0, 1, false, false,
         {{"Error Message", "Error trying to allocate memory for Image line"}}},
        {"second allocation", 0, 0, 2, false, false,
         {{"Error Message", "Error trying to allocate memory for Line array"}}},
        {"third allocation", 0, 0, 3, false, false,
         {{"Error Message", "Error trying to allocate memory for overlay array"}}},
        {"format probe read", 1, 0, 0, false, false,
         {{"Source File Error", "Unable to read source BITMAPFILEHEADER"}, jobHeader}},
        {"file header read", 2, 0, 0, false, false,
         {{"Source File Error", "Unable to read source BITMAPFILEHEADER"}, jobHeader}},
        {"info header read", 3, 0, 0, false, false,
         {{"Source File Error", "Unable to read source BITMAPINFOHEADER"}, jobHeader}},
        {"palette read", 4, 0, 0, false, false,
         {{"Source File Error", "Unable to read source palette"}, jobHeader}},
        {"destination refused", 0, 0, 0, true, false,
         {{"Destination File Error", "Unable to open destination file"}, jobDestination}},
        {"file header write", 0, 1, 0, false, false,
         {{"Destination File Error", "Unable to write destination BITMAPFILEHEADER"}, jobWrite}, true},
        {"info header write", 0, 2, 0, false, false,
         {{"Destination File Error", "Unable to write destination BITMAPINFOHEADER"}, jobWrite}, true},
        {"palette write", 0, 3, 0, false, false,
         {{"Destination File Error", "Unable to write destination palette"}, jobWrite}, true},
        // In the line loop a failed read ends the run with the reader's message alone.
        {"second line read", 6, 0, 0, false, false,
         {{"Source File Error", "Unable to read source image line"}}, true, true},
        {"second line write", 0, 5, 0, false, false,
         {{"Destination File Error", "Unable to write destination image line"},
          {"Error Message", "Error in writing Destination Line"}},
         true, true},
        {"last line write", 0, 7, 0, false, false,
         {{"Destination File Error", "Unable to write destination image line"},
          {"Error Message", "Error in writing Destination Line"}},
         true, true},
        // Every line written, the file cannot take its name.
        {"destination put in place", 0, 0, 0, false, false,
         {{"Destination File Error", "Unable to write destination file"}, jobWrite}, true, true, 1},
    };
    const Bytes earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    for (const FailureCase& c : cases) {
        for (const bool existed : {false, true}) {
            const std::string name = std::string(c.name) + (existed ? ", over an existing file" : "");
            MemoryFileSystem files;
            if (!c.missingSource) files.Put("depth.bmp", Shapes(16, 4).ToBmp());
            if (existed) files.Put("out.bmp", earlier);
            if (c.denyDestination) files.Deny("out.bmp");
            files.FailReadCall(c.failRead);
            files.FailWriteCall(c.failWrite);
            files.FailCommitCall(c.failCommit);
            FailingAllocator allocator(c.failAllocation);
            ProgramState state = StateFor();
            const testing::RunRecord run = RunInMemory(state, files, &allocator);
            EXPECT_EQ(run.outcome, JobOutcome::Failed) << name;
            EXPECT_EQ(run.messages, c.messages) << name;
            EXPECT_EQ(files.Written("out.bmp").has_value(), c.destinationBegun) << name;
            EXPECT_EQ(files.Get("out.bmp"), existed ? std::optional<Bytes>(earlier) : std::nullopt) << name;
            EXPECT_EQ(!run.progress.empty(), c.statusLineTouched) << name;
            if (c.statusLineTouched) {
                EXPECT_EQ(run.progress.back(), "clear") << name;
            }
        }
    }
}

TEST(GenerateStereogramTest, RefusedSourceHeaderLeavesNoDestination)
{
    DepthMapCanvas canvas(4, 4);
    Bytes bytes = canvas.ToBmp();
    WriteU16(&bytes[28], 24);
    MemoryFileSystem files;
    files.Put("depth.bmp", bytes);
    ProgramState state = StateFor();
    const testing::RunRecord run = RunInMemory(state, files);
    EXPECT_EQ(run.messages, (std::vector<Message>{{"Source File Error", "Source file must be 16-color"},
                                                  {"Error Message", "Error trying to read Source File header"}}));
    EXPECT_FALSE(files.Exists("out.bmp"));
}

// The advice names only what applies to the source: the depth factor only
// for a Targa source.
TEST(GenerateStereogramTest, SettingsWhoseSeparationsCannotBeDrawnAreRefusedBeforeTheHeader)
{
    struct Case {
        const char* source;
        const char* destination;
        bool targa;
        const char* advice;
    };
    const Case cases[] = {
        {"depth.bmp", "out.bmp", false,
         "Lower the pattern width, raise the dots/inch, or choose another depth mapping."},
        {"depth.tga", "out.tga", true, "Lower the depth factor or the pattern width, or raise the dots/inch."},
    };
    for (const Case& c : cases) {
        MemoryFileSystem files;
        files.Put(c.source, Shapes(16, 4).ToBmp());  // never read
        ProgramState state = StateFor(c.source, c.destination);
        state.settings.sourceIsTarga = c.targa;
        state.settings.destinationIsTarga = c.targa;
        state.settings.depthMapping = DepthMapping::MaximizeQuality;
        state.settings.patternWidth = 300;
        const testing::RunRecord run = RunInMemory(state, files);
        EXPECT_EQ(run.outcome, JobOutcome::Failed) << c.source;
        EXPECT_EQ(run.messages,
                  (std::vector<Message>{
                      {"Error Message", std::string("Separation out of range for these settings.\n") + c.advice}}))
            << c.source;
        EXPECT_EQ(files.readCalls, 0) << c.source;
        EXPECT_FALSE(files.Exists(c.destination)) << c.source;
    }
}

// A source that ends early is no failure: the missing rows repeat the last
// row read, and a row cut short keeps the rest of the row before it.
TEST(GenerateStereogramTest, ShortSourcesRepeatTheLastBytesRead)
{
    const int width = 40, height = 30;
    const int rowBytes = bmp::SourceRowBytes(width);
    const Bytes full = Shapes(width, height).ToBmp();
    const size_t firstRow = 118;

    struct Case {
        const char* name;
        size_t keptBytes;
    };
    for (const Case& c : {Case{"ten rows missing", firstRow + size_t(rowBytes) * (height - 10)},
                          Case{"cut inside a row", firstRow + size_t(rowBytes) * 12 + 7}}) {
        Bytes shortened(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.keptBytes));
        // What the reader sees: each missing byte is that of the row before
        // (as that row was read).
        Bytes equivalent = full;
        for (size_t at = c.keptBytes; at < equivalent.size(); ++at) equivalent[at] = equivalent[at - size_t(rowBytes)];
        MemoryFileSystem files;
        files.Put("short.bmp", shortened);
        files.Put("equivalent.bmp", equivalent);
        ProgramState a = StateFor("short.bmp", "a.bmp");
        ProgramState b = StateFor("equivalent.bmp", "b.bmp");
        EXPECT_EQ(RunInMemory(a, files).outcome, JobOutcome::Completed) << c.name;
        EXPECT_EQ(RunInMemory(b, files).outcome, JobOutcome::Completed) << c.name;
        EXPECT_EQ(*files.Get("a.bmp"), *files.Get("b.bmp")) << c.name;
        EXPECT_EQ(files.Get("a.bmp")->size(), 62u + 8u * height) << c.name;
    }
}

}  // namespace
}  // namespace miragedots
