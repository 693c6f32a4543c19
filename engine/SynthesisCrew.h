#pragma once

#include <array>
#include <cstdint>

#include "LineCrew.h"
#include "LineSynthesizer.h"
#include "SeparationTable.h"
#include "WideSeparationTable.h"

namespace miragedots {

// One line of a batch: its depth levels (byte levels, or 16-bit ones in
// wideDepth for a crew of the 16-bit table) and where its values go; once
// made, the number of indices it created and the generator state it
// started from.
struct CrewLine {
    const uint8_t* depth = nullptr;
    uint8_t* values = nullptr;
    DotRule rule;
    uint32_t created = 0;
    uint32_t startState = 0;
    const uint16_t* wideDepth = nullptr;

    // The generator state the made line ends at.
    uint32_t EndState() const { return RandomJump::Of(created).Apply(startState); }
};

// Synthesises the lines of a batch on a helper thread and on the caller's
// thread together (LineCrew), each thread with its own synthesizer. The
// values are those of a line-by-line run.
class SynthesisCrew {
public:
    using Helper = LineCrew::Helper;
    explicit SynthesisCrew(const SeparationTable& table, Helper helper = Helper::WhereItPays);
    // A crew for lines of 16-bit levels (CrewLine::wideDepth).
    explicit SynthesisCrew(const WideSeparationTable& table, Helper helper = Helper::WhereItPays);

    static bool HelperCanRun() { return LineCrew::HelperCanRun(); }
    // Whether this crew got its helper thread.
    bool hasHelper() const { return crew_.hasHelper(); }

    // A batch of at most kMaxLines lines; `startState`: the generator state
    // its first line starts from.
    void Begin(CrewLine* lines, int count, int width, uint32_t startState);
    void Finish() { crew_.Finish(); }

    static constexpr int kMaxLines = LineCrew::kMaxLines;

private:
    class Work : public CrewWork {
    public:
        explicit Work(const SeparationTable& table) : table_(&table) {}
        explicit Work(const WideSeparationTable& table) : wideTable_(&table) {}
        uint32_t Count(int worker, int line) override;
        void MakeCounted(int worker, int line, uint32_t startState) override;

        CrewLine* lines = nullptr;
        int width = 0;

    private:
        // One of the two, as the crew was made.
        const SeparationTable* table_ = nullptr;
        const WideSeparationTable* wideTable_ = nullptr;
        std::array<LineSynthesizer, 2> synthesizers_;
    };

    Work work_;
    LineCrew crew_;  // after work_: its helper stops before the work goes
};

}  // namespace miragedots
