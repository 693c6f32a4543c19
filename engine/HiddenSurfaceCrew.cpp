/*
 * Fills the two steps a line crew asks for: counting links a line and returns its generator steps,
 * and making colours it from the start state handed in.
 */
#include "HiddenSurfaceCrew.h"

namespace miragedots {

void HiddenSurfaceCrew::Begin(CrewLine* lines, int count, int width, uint32_t startState)
{
    work_.lines = lines;
    work_.width = width;
    crew_.Begin(count, startState);
}

uint32_t HiddenSurfaceCrew::Work::Count(int worker, int line)
{
    CrewLine& l = lines[line];
    HiddenSurfaceSynthesizer& synthesizer = synthesizers_[static_cast<size_t>(worker)];
    l.created = l.wideDepth != nullptr ? synthesizer.Link(l.wideDepth, width, geometry_)
                                       : synthesizer.Link(l.depth, width, geometry_);
    return l.created;
}

void HiddenSurfaceCrew::Work::MakeCounted(int worker, int line, uint32_t startState)
{
    CrewLine& l = lines[line];
    l.startState = startState;
    RandomGenerator random;
    random.set_state(startState);
    // The links coloured are those this worker's synthesizer made last, so the worker must have
    // counted this line last.
    synthesizers_[static_cast<size_t>(worker)].Colour(l.rule, random, l.values);
}

}  // namespace miragedots
