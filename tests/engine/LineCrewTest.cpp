#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

#include "engine/LineCrew.h"
#include "engine/RandomGenerator.h"

namespace miragedots {
namespace {

// Lines that take almost no time, so the two threads hand generator states
// to each other as often as they can: a wake-up lost between them shows as
// a hang within some tens of thousands of batches.
class QuickLines : public CrewWork {
public:
    explicit QuickLines(int count) : starts_(static_cast<size_t>(count)) {}
    uint32_t Count(int, int line) override { return static_cast<uint32_t>(line % 7 + 1); }
    void MakeCounted(int, int line, uint32_t startState) override { starts_[static_cast<size_t>(line)] = startState; }
    uint32_t StartOf(int line) const { return starts_[static_cast<size_t>(line)]; }

private:
    std::vector<uint32_t> starts_;
};

TEST(LineCrewTest, ManyShortBatchesEndAndHandOnEveryState)
{
    constexpr int kBatches = 50000;
    constexpr int kLines = LineCrew::kMaxLines;
    QuickLines work(kLines);
    std::vector<uint32_t> wrongStarts;

    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread run([&] {
        LineCrew crew(work, LineCrew::Helper::Always);
        uint32_t state = 99;
        for (int batch = 0; batch < kBatches; ++batch) {
            crew.Begin(kLines, state);
            crew.Finish();
            // The model: each line starts where the line before ends, a
            // line of n steps ending n generator steps on.
            for (int line = 0; line < kLines; ++line) {
                if (work.StartOf(line) != state) wrongStarts.push_back(static_cast<uint32_t>(batch));
                state = RandomJump::Of(static_cast<uint64_t>(line % 7 + 1)).Apply(state);
            }
        }
        done.set_value();
    });
    // A hang fails here, naming itself, not at the suite's timeout.
    if (finished.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the crew hung: a thread waits for a line that another has made";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    run.join();
    EXPECT_TRUE(wrongStarts.empty()) << wrongStarts.size() << " lines started from a wrong state, first in batch "
                                     << wrongStarts.front();
}

}  // namespace
}  // namespace miragedots
