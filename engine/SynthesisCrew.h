#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "LineSynthesizer.h"
#include "SeparationTable.h"

namespace miragedots {

// One line of a batch: its depth levels, where its values go, and the
// generator state it starts from.
struct CrewLine {
    const uint8_t* depth = nullptr;
    uint8_t* values = nullptr;
    DotRule rule;
    uint32_t startState = 0;
};

// Synthesises the lines of a batch on a helper thread and on the caller's
// thread together. The lines of a batch are independent once each knows
// the generator state it starts from (see CreatedIndexCount), so any line
// may go to either thread and the values are those of a line-by-line run.
//
// The caller hands a batch over with Begin, is free to do other work (file
// input and output), and then joins in with Finish, which returns once
// every line is made. Should no helper thread be had, Finish makes every
// line itself.
class SynthesisCrew {
public:
    explicit SynthesisCrew(const SeparationTable& table);

    // Whether a helper can run beside the caller: a machine of two cores or more.
    static bool HelperCanRun();
    ~SynthesisCrew();
    SynthesisCrew(const SynthesisCrew&) = delete;
    SynthesisCrew& operator=(const SynthesisCrew&) = delete;

    void Begin(const CrewLine* lines, int count, int width);
    void Finish();

private:
    void HelperLoop();
    void TakeLines(LineSynthesizer& synthesizer);
    void WaitForHelper();

    const SeparationTable& table_;
    LineSynthesizer own_;
    LineSynthesizer helperSynthesizer_;

    // The batch in hand; written by the caller before `batch_` moves on.
    const CrewLine* lines_ = nullptr;
    int count_ = 0;
    int width_ = 0;
    std::atomic<int> nextLine_{0};

    std::atomic<uint32_t> batch_{0};       // batches handed over so far
    std::atomic<uint32_t> helperDone_{0};  // the last batch the helper left
    bool stopping_ = false;                // read by the helper after `batch_` moves
    bool outstanding_ = false;             // a batch begun and not finished
    std::thread helper_;
};

}  // namespace miragedots
