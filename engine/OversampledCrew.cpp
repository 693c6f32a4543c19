/*
 * Makes each oversampled line of a batch in two steps, counting its new dots and then colouring
 * and blending them from a given start state, with one synthesizer per worker.
 */
#include "OversampledCrew.h"

namespace miragedots {

OversampledCrew::OversampledCrew(const OversampleTable& table, const OversampleColors& colors, Helper helper)
    : work_(table, colors), crew_(work_, helper)
{
}

void OversampledCrew::Begin(OversampledCrewLine* lines, int count, int width, uint32_t startState)
{
    work_.lines = lines;
    work_.width = width;
    crew_.Begin(count, startState);
}

uint32_t OversampledCrew::Work::Count(int worker, int line)
{
    OversampledCrewLine& l = lines[line];
    l.created = synthesizers_[static_cast<size_t>(worker)].Count(l.depth, width, table_, l.rule);
    return l.created;
}

void OversampledCrew::Work::MakeCounted(int worker, int line, uint32_t startState)
{
    OversampledCrewLine& l = lines[line];
    l.startState = startState;
    // Works from what this worker's last Count left in its synthesizer, so the same worker must
    // count and make a line, with no other count between.
    synthesizers_[static_cast<size_t>(worker)].MakeCounted(l.rule, colors_, startState, l.out);
}

}  // namespace miragedots
