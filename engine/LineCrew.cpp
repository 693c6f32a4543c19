#include "LineCrew.h"

#include <system_error>

#include "RandomGenerator.h"

namespace miragedots {

bool LineCrew::HelperCanRun() { return std::thread::hardware_concurrency() >= 2; }

LineCrew::LineCrew(CrewWork& work, Helper helper) : work_(work)
{
    if (helper == Helper::WhereItPays && !HelperCanRun()) return;
    try {
        helper_ = std::thread([this] { HelperLoop(); });
    } catch (const std::system_error&) {
        // No thread to be had: the caller makes every line.
    }
}

LineCrew::~LineCrew()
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

void LineCrew::Begin(int count, uint32_t startState)
{
    count_ = count;
    startState_ = startState;
    nextLine_.store(0, std::memory_order_relaxed);
    outstanding_ = true;
    batch_.fetch_add(1, std::memory_order_release);
    if (!helper_.joinable()) return;
    batch_.notify_one();
}

void LineCrew::Finish()
{
    TakeLines(0);
    WaitForHelper();
    outstanding_ = false;
}

// The helper may still be making its last line, or not have woken yet.
void LineCrew::WaitForHelper()
{
    if (!helper_.joinable()) return;
    const uint32_t batch = batch_.load(std::memory_order_relaxed);
    for (uint32_t done = helperDone_.load(std::memory_order_acquire); done != batch;
         done = helperDone_.load(std::memory_order_acquire)) {
        helperDone_.wait(done, std::memory_order_acquire);
    }
}

void LineCrew::TakeLines(int worker)
{
    for (int i = nextLine_.fetch_add(1, std::memory_order_relaxed); i < count_;
         i = nextLine_.fetch_add(1, std::memory_order_relaxed)) {
        const uint32_t created = work_.Count(worker, i);
        const uint32_t start = StartOf(i);
        ends_[static_cast<size_t>(i)] = RandomJump::Of(created).Apply(start);
        // Sequentially consistent, as every store before a notify here: the
        // notify of libstdc++ 12 skips the wake when it reads no waiter, and
        // that read may pass a release store on x86, so a waiter that looked
        // just before the store would sleep through it (seen: one run in a
        // hundred hung with two threads each waiting for a line made).
        started_[static_cast<size_t>(i)].store(batch_.load(std::memory_order_relaxed), std::memory_order_seq_cst);
        started_[static_cast<size_t>(i)].notify_all();
        work_.MakeCounted(worker, i, start);
    }
}

// The state line i starts from: the batch's start, or where the line before
// ends, once that line has counted and started. Lines are taken in order, so
// the line before is in hand or done.
uint32_t LineCrew::StartOf(int line)
{
    if (line == 0) return startState_;
    const uint32_t batch = batch_.load(std::memory_order_relaxed);
    std::atomic<uint32_t>& before = started_[static_cast<size_t>(line - 1)];
    for (uint32_t seen = before.load(std::memory_order_acquire); seen != batch;
         seen = before.load(std::memory_order_acquire)) {
        before.wait(seen, std::memory_order_acquire);
    }
    return ends_[static_cast<size_t>(line - 1)];
}

void LineCrew::HelperLoop()
{
    uint32_t seen = 0;
    for (;;) {
        batch_.wait(seen, std::memory_order_acquire);
        seen = batch_.load(std::memory_order_acquire);
        if (stopping_) return;
        TakeLines(1);
        helperDone_.store(seen, std::memory_order_seq_cst);
        helperDone_.notify_one();
    }
}

}  // namespace miragedots
