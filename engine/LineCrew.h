#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace miragedots {

// What a crew does with the lines of a batch. `worker` is 0 on the
// caller's thread and 1 on the helper's, so each keeps its own synthesizer.
class CrewWork {
public:
    virtual ~CrewWork() = default;
    // The number of generator steps line `line` takes, from its depth alone.
    virtual uint32_t Count(int worker, int line) = 0;
    // Makes the line just counted on this worker, from the generator state
    // it starts at.
    virtual void MakeCounted(int worker, int line, uint32_t startState) = 0;
};

// Makes the lines of a batch on a helper thread and on the caller's thread
// together, each line going to whichever is free, in order. A line needs
// the generator state it starts from only after it has counted its steps,
// and that state follows from the line before's: so each line counts,
// takes the start the line before hands on, hands on its own end, and is
// made. The lines are those of a line-by-line run.
//
// The caller hands a batch over with Begin, is free to do other work (file
// input and output), and then joins in with Finish, which returns once
// every line is made. Should no helper thread be had, Finish makes every
// line itself. The work must outlive the crew.
class LineCrew {
public:
    // Whether the crew has a helper thread: where one can run beside the
    // caller (HelperCanRun), or always, which tests ask for on any machine.
    enum class Helper { WhereItPays, Always };
    LineCrew(CrewWork& work, Helper helper);
    ~LineCrew();
    LineCrew(const LineCrew&) = delete;
    LineCrew& operator=(const LineCrew&) = delete;

    // Whether a helper can run beside the caller: a machine of two cores or more.
    static bool HelperCanRun();
    bool hasHelper() const { return helper_.joinable(); }

    // A batch of at most kMaxLines lines; `startState`: the generator state
    // its first line starts from.
    void Begin(int count, uint32_t startState);
    void Finish();

    static constexpr int kMaxLines = 64;

private:
    void HelperLoop();
    void TakeLines(int worker);
    uint32_t StartOf(int line);
    void WaitForHelper();

    CrewWork& work_;
    int count_ = 0;
    uint32_t startState_ = 0;
    // Each line's start and end state, the end written before started_ says so.
    std::array<uint32_t, kMaxLines> ends_{};
    std::atomic<int> nextLine_{0};
    // Line i's end is handed on once started_[i] holds the batch's number.
    std::array<std::atomic<uint32_t>, kMaxLines> started_{};

    std::atomic<uint32_t> batch_{0};       // batches handed over so far
    std::atomic<uint32_t> helperDone_{0};  // the last batch the helper left
    bool stopping_ = false;                // read by the helper after `batch_` moves
    bool outstanding_ = false;             // a batch begun and not finished
    std::thread helper_;
};

}  // namespace miragedots
