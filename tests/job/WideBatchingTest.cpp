#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "testkit/WideFixtures.h"
#include "tests/support/TestFiles.h"

namespace miragedots {
namespace {

using testing::Bytes;
using testing::RunInMemory;

constexpr int kWidth = 1001;
// A pattern wide enough, and a mapping deep enough, for more separations
// than byte levels: 16-bit levels then give separations their bytes do not.
constexpr int kPatternWidth = 900;
constexpr int kHeight = 150;  // two batches of lines and part of a third

// 16-bit depth that no byte level holds: a rolling surface with finer
// steps on it, or a new level at every pixel.
int SmoothLevel(int x, int y)
{
    const double surface = 32768 + 30000 * std::sin(x / 23.0) * std::cos(y / 17.0);
    return std::clamp(static_cast<int>(surface) + (x * 7919 + y * 104729) % 257, 0, 65535);
}

int NoisyLevel(int x, int y)
{
    const unsigned hash = static_cast<unsigned>(x) * 2654435761u ^ static_cast<unsigned>(y) * 40503u;
    return static_cast<int>((hash ^ (hash >> 15)) & 0xFFFF);
}

struct WideCase {
    const char* name;
    int (*level)(int x, int y);
    OutputStyle style = OutputStyle::BlackWhiteRds;
    bool guideDots = false;
    bool converging = false;
    bool smoothed = false;
    const char* destination = "out.tga";
    int failAllocation = 0;  // the batches' buffers refused: line by line after all
};

ProgramState StateFor(const WideCase& c, const std::string& destination)
{
    ProgramState state;
    GenerationSettings& settings = state.settings;
    settings.sourcePath = "depth.png";
    settings.destinationPath = destination;
    settings.destinationIsTarga = destination.ends_with(".tga");
    settings.destinationIsPng = destination.ends_with(".png");
    settings.colorFilePath = "colours.mdc";
    settings.outputStyle = c.style;
    settings.patternWidth = kPatternWidth;
    settings.depthMapping = DepthMapping::MaximizeDepth;
    settings.depthFactor = 1;
    settings.guideDots = c.guideDots;
    settings.filterEnabled = c.smoothed;
    if (c.converging) {
        settings.viewingMode = ViewingMode::Converging;
    }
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

// A 16-bit source made in batches of lines on two threads gives the file,
// the progress and the generator state of the same source made line by
// line, in every random-dot style and with every treatment of its depth;
// and where there is no room for the batches (the fourth or fifth
// allocation) it goes line by line to the same file.
TEST(WideBatchingTest, BatchesOfSixteenBitLinesMakeTheLineByLineFile)
{
    const WideCase cases[] = {
        {"black and white, smooth", SmoothLevel},
        {"black and white, noisy", NoisyLevel},
        {"random colour", SmoothLevel, OutputStyle::RandomColorRds},
        {"random colour, noisy", NoisyLevel, OutputStyle::RandomColorRds},
        {"custom colour", SmoothLevel, OutputStyle::CustomColorRds},
        {"guide dots", SmoothLevel, OutputStyle::BlackWhiteRds, true},
        {"converging", SmoothLevel, OutputStyle::BlackWhiteRds, false, true},
        {"smoothed depth", NoisyLevel, OutputStyle::BlackWhiteRds, false, false, true},
        {"PNG destination", SmoothLevel, OutputStyle::RandomColorRds, true, false, false, "out.png"},
        {"no room: first batch", SmoothLevel, OutputStyle::BlackWhiteRds, false, false, false, "out.tga", 4},
        {"no room: second batch", NoisyLevel, OutputStyle::BlackWhiteRds, false, false, false, "out.tga", 5},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem files;
        const auto level = c.level;
        files.Put("depth.png", testing::MakePng(kWidth, kHeight, 16, 0, [level](int x, int y, int) {
                                   return level(x, y);
                               }).Build());
        const std::string colours = "RED 100 0 0 100\r\nGREEN 0 0 0 100\r\nBLUE 0 100 0 100\r\nBLACK 50 50 50";
        files.Put("colours.mdc", Bytes(colours.begin(), colours.end()));
        const std::string extension = std::string(c.destination).substr(3);

        ProgramState lineByLine = StateFor(c, "lines" + extension);
        const testing::RunRecord lineRun = RunInMemory(lineByLine, files, nullptr, nullptr, LineScheduling::LineByLine);
        ProgramState batched = StateFor(c, "batched" + extension);
        FailingAllocator allocator(c.failAllocation);
        const testing::RunRecord batchedRun = RunInMemory(batched, files, &allocator, nullptr, LineScheduling::Batches);

        ASSERT_EQ(lineRun.outcome, JobOutcome::Completed);
        ASSERT_EQ(batchedRun.outcome, JobOutcome::Completed);
        EXPECT_TRUE(batchedRun.messages.empty());
        EXPECT_EQ(lineRun.linesWent, LineScheduling::LineByLine);
        EXPECT_EQ(batchedRun.linesWent, c.failAllocation == 0 ? LineScheduling::Batches : LineScheduling::LineByLine);
        EXPECT_EQ(*files.Get("batched" + extension), *files.Get("lines" + extension));
        EXPECT_EQ(batchedRun.progress, lineRun.progress);
        EXPECT_EQ(batched.random.state(), lineByLine.random.state());
    }
}

// A damaged 16-bit PNG stops a batched run, whose rows are decoded ahead
// on a thread of their own, where and as it stops a line-by-line run
// decoding them in turn: the same messages, progress, file and generator
// state, to a Targa or a PNG destination.
TEST(WideBatchingTest, ADamagedSourceStopsABatchedRunAsItStopsALineByLineRun)
{
    const Bytes png =
        testing::MakePng(kWidth, kHeight, 16, 0, [](int x, int y, int) { return SmoothLevel(x, y); }).Build();
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
    };
    const Damage damages[] = {
        {"cut in the second batch", [](Bytes& b) { b.resize(b.size() * 5 / 8); }},
        {"bad checksum in the first batch", [](Bytes& b) { b[b.size() / 5] ^= 0x5A; }},
        {"no end", [](Bytes& b) { b.resize(b.size() - 12); }},
    };
    for (const Damage& damage : damages) {
        for (const std::string extension : {".tga", ".png"}) {
            SCOPED_TRACE(std::string(damage.name) + " to " + extension);
            Bytes damaged = png;
            damage.apply(damaged);
            testing::RunRecord runs[2];
            uint32_t states[2] = {};
            std::optional<Bytes> written[2];
            const LineScheduling schedulings[2] = {LineScheduling::LineByLine, LineScheduling::Batches};
            for (int run = 0; run < 2; ++run) {
                MemoryFileSystem files;
                files.Put("depth.png", damaged);
                ProgramState state = StateFor(WideCase{"", SmoothLevel}, "out" + extension);
                runs[run] = RunInMemory(state, files, nullptr, nullptr, schedulings[run]);
                states[run] = state.random.state();
                written[run] = files.Written("out" + extension);
                EXPECT_FALSE(files.Exists("out" + extension));
            }
            EXPECT_EQ(runs[1].linesWent, LineScheduling::Batches);
            EXPECT_EQ(runs[0].outcome, JobOutcome::Failed);
            EXPECT_EQ(runs[1].outcome, JobOutcome::Failed);
            ASSERT_FALSE(runs[0].messages.empty());
            EXPECT_EQ(runs[0].messages[0], (Message{"Source File Error", "Unable to read source image line"}));
            EXPECT_EQ(runs[1].messages, runs[0].messages);
            EXPECT_EQ(runs[1].progress, runs[0].progress);
            EXPECT_EQ(states[1], states[0]);
            EXPECT_EQ(written[1], written[0]);
        }
    }
}

// The batches take the 16-bit levels themselves: the 16-bit map gives
// another picture than its copy cut to bytes, made the same way.
TEST(WideBatchingTest, BatchesKeepTheSixteenBitLevels)
{
    MemoryFileSystem files;
    files.Put("wide.png",
              testing::MakePng(kWidth, kHeight, 16, 0, [](int x, int y, int) { return SmoothLevel(x, y); }).Build());
    files.Put("cut.png", testing::MakePng(kWidth, kHeight, 8, 0, [](int x, int y, int) {
                             return SmoothLevel(x, y) / 257;
                         }).Build());
    const WideCase c{"", SmoothLevel};
    ProgramState wide = StateFor(c, "wide.tga");
    wide.settings.sourcePath = "wide.png";
    ProgramState cut = StateFor(c, "cut.tga");
    cut.settings.sourcePath = "cut.png";
    ASSERT_EQ(RunInMemory(wide, files, nullptr, nullptr, LineScheduling::Batches).linesWent, LineScheduling::Batches);
    ASSERT_EQ(RunInMemory(cut, files, nullptr, nullptr, LineScheduling::Batches).linesWent, LineScheduling::Batches);
    EXPECT_NE(*files.Get("wide.tga"), *files.Get("cut.tga"));
}

}  // namespace
}  // namespace miragedots
