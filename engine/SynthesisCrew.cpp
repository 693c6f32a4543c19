#include "SynthesisCrew.h"

#include <system_error>

namespace miragedots {

bool SynthesisCrew::HelperCanRun() { return std::thread::hardware_concurrency() >= 2; }

SynthesisCrew::SynthesisCrew(const SeparationTable& table) : table_(table)
{
    if (!HelperCanRun()) return;
    try {
        helper_ = std::thread([this] { HelperLoop(); });
    } catch (const std::system_error&) {
        // No thread to be had: the caller makes every line.
    }
}

SynthesisCrew::~SynthesisCrew()
{
    if (!helper_.joinable()) return;
    if (outstanding_) {
        // Leaving early: no line is started any more, and the helper's
        // line in hand is waited for before the lines go away.
        nextLine_.store(count_, std::memory_order_relaxed);
        WaitForHelper();
    }
    stopping_ = true;
    batch_.fetch_add(1, std::memory_order_release);
    batch_.notify_one();
    helper_.join();
}

void SynthesisCrew::Begin(const CrewLine* lines, int count, int width)
{
    lines_ = lines;
    count_ = count;
    width_ = width;
    nextLine_.store(0, std::memory_order_relaxed);
    outstanding_ = true;
    if (!helper_.joinable()) return;
    batch_.fetch_add(1, std::memory_order_release);
    batch_.notify_one();
}

void SynthesisCrew::Finish()
{
    TakeLines(own_);
    WaitForHelper();
    outstanding_ = false;
}

// The helper may still be making its last line, or not have woken yet.
void SynthesisCrew::WaitForHelper()
{
    if (!helper_.joinable()) return;
    const uint32_t batch = batch_.load(std::memory_order_relaxed);
    for (uint32_t done = helperDone_.load(std::memory_order_acquire); done != batch;
         done = helperDone_.load(std::memory_order_acquire)) {
        helperDone_.wait(done, std::memory_order_acquire);
    }
}

void SynthesisCrew::TakeLines(LineSynthesizer& synthesizer)
{
    for (int i = nextLine_.fetch_add(1, std::memory_order_relaxed); i < count_;
         i = nextLine_.fetch_add(1, std::memory_order_relaxed)) {
        const CrewLine& line = lines_[i];
        RandomGenerator random;
        random.set_state(line.startState);
        synthesizer.Synthesize(line.depth, width_, table_, line.rule, random, line.values);
    }
}

void SynthesisCrew::HelperLoop()
{
    uint32_t seen = 0;
    for (;;) {
        batch_.wait(seen, std::memory_order_acquire);
        seen = batch_.load(std::memory_order_acquire);
        if (stopping_) return;
        TakeLines(helperSynthesizer_);
        helperDone_.store(seen, std::memory_order_release);
        helperDone_.notify_one();
    }
}

}  // namespace miragedots
