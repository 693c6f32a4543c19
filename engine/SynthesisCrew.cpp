/*
 * Binds a batch of lines to LineCrew, which asks for each line's count and pixels by worker and
 * line number. The table given at construction settles whether byte or 16-bit depth is read.
 */
#include "SynthesisCrew.h"

namespace miragedots {

SynthesisCrew::SynthesisCrew(const SeparationTable& table, Helper helper) : work_(table), crew_(work_, helper) {}

SynthesisCrew::SynthesisCrew(const WideSeparationTable& table, Helper helper) : work_(table), crew_(work_, helper)
{
}

void SynthesisCrew::Begin(CrewLine* lines, int count, int width, uint32_t startState)
{
    // Only the pointer is kept, so the caller's array must outlive the batch. Both fields are set
    // before crew_.Begin, since another thread may then read them.
    work_.lines = lines;
    work_.width = width;
    crew_.Begin(count, startState);
}

uint32_t SynthesisCrew::Work::Count(int worker, int line)
{
    CrewLine& l = lines[line];
    LineSynthesizer& synthesizer = synthesizers_[static_cast<size_t>(worker)];
    // The table that is set picks the depth pointer; the line's other one may stay null.
    l.created = wideTable_ != nullptr ? synthesizer.CountWide(l.wideDepth, width, *wideTable_, l.rule)
                                      : synthesizer.Count(l.depth, width, *table_, l.rule);
    return l.created;
}

void SynthesisCrew::Work::MakeCounted(int worker, int line, uint32_t startState)
{
    CrewLine& l = lines[line];
    // With created, this lets EndState find where the line ends: 5 created means 5 steps past
    // startState.
    l.startState = startState;
    LineSynthesizer& synthesizer = synthesizers_[static_cast<size_t>(worker)];
    if (wideTable_ != nullptr)
        synthesizer.MakeCountedWide(l.wideDepth, width, *wideTable_, l.rule, startState, l.values);
    else
        synthesizer.MakeCounted(l.depth, width, *table_, l.rule, startState, l.values);
}

}  // namespace miragedots
