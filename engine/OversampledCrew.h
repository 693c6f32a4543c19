#pragma once

#include <array>
#include <cstdint>

#include "LineCrew.h"
#include "OversampledLine.h"

namespace miragedots {

// One oversampled line of a batch: its 16-bit depth levels and where its
// blended bytes go; once made, the number of dots it created and the
// generator state it started from.
struct OversampledCrewLine {
    const uint16_t* depth = nullptr;
    uint8_t* out = nullptr;
    DotRule rule;
    uint32_t created = 0;
    uint32_t startState = 0;

    // The generator state the made line ends at.
    uint32_t EndState() const { return RandomJump::Of(created).Apply(startState); }
};

// Oversampled lines of a batch made on two threads (LineCrew), with the
// bytes of a line-by-line run. Table and colours stay for the crew's life.
class OversampledCrew {
public:
    using Helper = LineCrew::Helper;
    OversampledCrew(const OversampleTable& table, const OversampleColors& colors,
                    Helper helper = Helper::WhereItPays);

    bool hasHelper() const { return crew_.hasHelper(); }

    // A batch of at most kMaxLines lines; `startState`: the generator state
    // its first line starts from.
    void Begin(OversampledCrewLine* lines, int count, int width, uint32_t startState);
    void Finish() { crew_.Finish(); }

    static constexpr int kMaxLines = LineCrew::kMaxLines;

private:
    class Work : public CrewWork {
    public:
        Work(const OversampleTable& table, const OversampleColors& colors) : table_(table), colors_(colors) {}
        uint32_t Count(int worker, int line) override;
        void MakeCounted(int worker, int line, uint32_t startState) override;

        OversampledCrewLine* lines = nullptr;
        int width = 0;

    private:
        const OversampleTable& table_;
        const OversampleColors& colors_;
        std::array<OversampledSynthesizer, 2> synthesizers_;
    };

    Work work_;
    LineCrew crew_;  // after work_: its helper stops before the work goes
};

}  // namespace miragedots
