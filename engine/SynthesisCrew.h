#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

#include "LineSynthesizer.h"
#include "SeparationTable.h"

namespace miragedots {

// One line of a batch: its depth levels and where its values go; once
// made, the number of indices it created and the generator state it
// started from.
struct CrewLine {
    const uint8_t* depth = nullptr;
    uint8_t* values = nullptr;
    DotRule rule;
    uint32_t created = 0;
    uint32_t startState = 0;

    // The generator state the made line ends at.
    uint32_t EndState() const { return RandomJump::Of(created).Apply(startState); }
};

// Synthesises the lines of a batch on a helper thread and on the caller's
// thread together, each line going to whichever is free, in order. A line
// needs the generator state it starts from only after it has counted its
// indices (LineSynthesizer::Count), and that state follows from the line
// before's: so each line counts, takes the start the line before hands on,
// hands on its own end, and is made. The values are those of a line-by-line
// run.
//
// The caller hands a batch over with Begin, is free to do other work (file
// input and output), and then joins in with Finish, which returns once
// every line is made. Should no helper thread be had, Finish makes every
// line itself.
class SynthesisCrew {
public:
    // Whether the crew has a helper thread: where one can run beside the
    // caller (HelperCanRun), or always, which tests ask for on any machine.
    enum class Helper { WhereItPays, Always };
    explicit SynthesisCrew(const SeparationTable& table, Helper helper = Helper::WhereItPays);

    // Whether a helper can run beside the caller: a machine of two cores or more.
    static bool HelperCanRun();
    // Whether this crew got its helper thread.
    bool hasHelper() const { return helper_.joinable(); }
    ~SynthesisCrew();
    SynthesisCrew(const SynthesisCrew&) = delete;
    SynthesisCrew& operator=(const SynthesisCrew&) = delete;

    // A batch of at most kMaxLines lines; `startState`: the generator state
    // its first line starts from.
    void Begin(CrewLine* lines, int count, int width, uint32_t startState);
    void Finish();

    static constexpr int kMaxLines = 64;

private:
    void HelperLoop();
    void TakeLines(LineSynthesizer& synthesizer);
    uint32_t StartOf(int line);
    void WaitForHelper();

    const SeparationTable& table_;
    LineSynthesizer own_;
    LineSynthesizer helperSynthesizer_;

    // The batch in hand; written by the caller before `batch_` moves on.
    CrewLine* lines_ = nullptr;
    int count_ = 0;
    int width_ = 0;
    uint32_t startState_ = 0;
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
