#pragma once

#include <array>
#include <cstdint>

#include "HiddenSurfaceLine.h"
#include "LineCrew.h"
#include "SynthesisCrew.h"

namespace miragedots {

// Hidden-surface lines of a batch made on two threads (LineCrew): each
// line is linked (its free pixels are its generator steps), then coloured
// from the state the line before hands on. The values are those of a
// line-by-line run. The geometry stays for the crew's life.
class HiddenSurfaceCrew {
public:
    using Helper = LineCrew::Helper;
    explicit HiddenSurfaceCrew(const HiddenSurfaceGeometry& geometry, Helper helper = Helper::WhereItPays)
        : work_(geometry), crew_(work_, helper)
    {
    }

    bool hasHelper() const { return crew_.hasHelper(); }

    // A batch of at most kMaxLines lines (their depth, or wideDepth for
    // 16-bit levels, without margin); `startState`: the generator state its
    // first line starts from.
    void Begin(CrewLine* lines, int count, int width, uint32_t startState);
    void Finish() { crew_.Finish(); }

    static constexpr int kMaxLines = LineCrew::kMaxLines;

private:
    class Work : public CrewWork {
    public:
        explicit Work(const HiddenSurfaceGeometry& geometry) : geometry_(geometry) {}
        uint32_t Count(int worker, int line) override;
        void MakeCounted(int worker, int line, uint32_t startState) override;

        CrewLine* lines = nullptr;
        int width = 0;

    private:
        const HiddenSurfaceGeometry& geometry_;
        std::array<HiddenSurfaceSynthesizer, 2> synthesizers_;
    };

    Work work_;
    LineCrew crew_;  // after work_: its helper stops before the work goes
};

}  // namespace miragedots
