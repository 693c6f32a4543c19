#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "engine/SynthesisCrew.h"

namespace miragedots {
namespace {

constexpr int kWidth = 700;

// Depth lines alternating noisy and smooth ones, so that neighbouring lines
// go different ways and the two threads hand states across them.
std::vector<std::vector<uint8_t>> MixedLines(int count, std::mt19937& rng)
{
    std::vector<std::vector<uint8_t>> lines(static_cast<size_t>(count), std::vector<uint8_t>(kWidth + 1));
    for (int y = 0; y < count; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool noisy = (y / 3) % 2 == 0;
            lines[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                static_cast<uint8_t>(noisy ? rng() : (x + 5 * y) / 6 % 256);
        }
    }
    return lines;
}

// Batches of every size made by the crew, one after another as a run makes
// them, against the same lines made one by one.
TEST(SynthesisCrewTest, MakesEveryBatchAsALineByLineRunDoes)
{
    GenerationSettings settings;
    settings.patternWidth = 300;
    settings.outputStyle = OutputStyle::RandomColorRds;
    const SeparationTable table = BuildSeparationTable(settings);
    std::mt19937 rng(42);
    // A helper thread whatever the machine, so that two threads share every batch.
    SynthesisCrew crew(table, SynthesisCrew::Helper::Always);
    ASSERT_TRUE(crew.hasHelper());
    LineSynthesizer alone;
    RandomGenerator lineByLine;
    lineByLine.SeedRandom(875);
    uint32_t state = lineByLine.state();
    for (int count : {SynthesisCrew::kMaxLines, 1, 0, 17, SynthesisCrew::kMaxLines, 2}) {
        const std::vector<std::vector<uint8_t>> depth = MixedLines(count, rng);
        std::vector<std::vector<uint8_t>> values(static_cast<size_t>(count), std::vector<uint8_t>(kWidth));
        std::vector<CrewLine> lines(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            lines[static_cast<size_t>(i)] = CrewLine{depth[static_cast<size_t>(i)].data(),
                                                     values[static_cast<size_t>(i)].data(),
                                                     DotRule::For(settings, i, count)};
        }
        crew.Begin(lines.data(), count, kWidth, state);
        crew.Finish();
        for (int i = 0; i < count; ++i) {
            const CrewLine& line = lines[static_cast<size_t>(i)];
            ASSERT_EQ(line.startState, lineByLine.state()) << "line " << i << " of " << count;
            std::vector<uint8_t> expected(kWidth);
            const uint32_t created = alone.Synthesize(line.depth, kWidth, table, line.rule, lineByLine, expected.data());
            ASSERT_EQ(line.created, created) << "line " << i << " of " << count;
            ASSERT_EQ(values[static_cast<size_t>(i)], expected) << "line " << i << " of " << count;
        }
        if (count > 0) state = RandomJump::Of(lines.back().created).Apply(lines.back().startState);
        ASSERT_EQ(state, lineByLine.state());
    }
}

// A run that stops after handing a batch over leaves without waiting for
// lines nobody will make: the helper finishes the line in hand, takes no
// more, and the lines it did make are those of a line-by-line run.
TEST(SynthesisCrewTest, LeavingWithABatchInHandEnds)
{
    GenerationSettings settings;
    const SeparationTable table = BuildSeparationTable(settings);
    std::mt19937 rng(7);
    const std::vector<std::vector<uint8_t>> depth = MixedLines(SynthesisCrew::kMaxLines, rng);
    constexpr uint8_t kUntouched = 0xEE;
    constexpr uint32_t kNotTaken = 0xFFFFFFFF;  // more indices than any line creates
    std::vector<std::vector<uint8_t>> values(depth.size(), std::vector<uint8_t>(kWidth, kUntouched));
    std::vector<CrewLine> lines(depth.size());
    for (size_t i = 0; i < depth.size(); ++i) {
        lines[i] = CrewLine{depth[i].data(), values[i].data(), DotRule{}};
        lines[i].created = kNotTaken;
    }
    constexpr uint32_t kStart = 1234;

    // A hang fails here at once, not at the suite's timeout.
    std::promise<void> left;
    std::future<void> leaving = left.get_future();
    std::thread run([&] {
        {
            SynthesisCrew crew(table, SynthesisCrew::Helper::Always);
            EXPECT_TRUE(crew.hasHelper());
            crew.Begin(lines.data(), static_cast<int>(lines.size()), kWidth, kStart);
            // Time for the helper to take some lines; what follows holds
            // however many it took.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        left.set_value();
    });
    if (leaving.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the crew did not let go of its batch";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    run.join();

    // The lines taken come first, in order, each made whole; the rest are untouched.
    LineSynthesizer alone;
    RandomGenerator lineByLine;
    lineByLine.set_state(kStart);
    size_t made = 0;
    while (made < lines.size() && lines[made].created != kNotTaken) ++made;
    for (size_t i = 0; i < made; ++i) {
        ASSERT_EQ(lines[i].startState, lineByLine.state()) << "line " << i;
        std::vector<uint8_t> expected(kWidth);
        const uint32_t created = alone.Synthesize(lines[i].depth, kWidth, table, lines[i].rule, lineByLine, expected.data());
        EXPECT_EQ(lines[i].created, created) << "line " << i;
        EXPECT_EQ(values[i], expected) << "line " << i;
    }
    for (size_t i = made; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].created, kNotTaken) << "line " << i;
        EXPECT_EQ(values[i], std::vector<uint8_t>(kWidth, kUntouched)) << "line " << i;
    }
    std::cout << "[          ] the helper made " << made << " of " << lines.size() << " lines before leaving\n";
}

}  // namespace
}  // namespace miragedots
