#pragma once

#include <cstdint>
#include <vector>

#include "engine/LineSynthesizer.h"

namespace miragedots::testing {

struct LiteralLine {
    std::vector<uint32_t> indices;  // pattern index of every pixel
    std::vector<uint8_t> values;    // after the dot table and value mapping (dual: bytes a pixel)
    uint32_t nextIndex = 0;         // the next fresh index
    uint32_t created = 0;           // indices the line created
};

// The pattern buffer exactly as the line synthesis is described: a circular
// array of live entries, copied whole to a scratch array and back at every
// resize, then one draw per created index and the value mapping. Slow on
// purpose; the reference the engine's own walk must match. The dual-image
// style starts from the middle pixels (rule.halfWidth) and takes its values
// from rule.background.
LiteralLine LiteralSynthesizeLine(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                                  RandomGenerator& random);

// The literal model behind the run's synthesis interface, for whole runs.
class LiteralLineSynthesis : public LineSynthesis {
public:
    uint32_t SynthesizeValues(const uint8_t* depth, int width, const SeparationTable& table, const DotRule& rule,
                              RandomGenerator& random, uint8_t* values) override;
};

}  // namespace miragedots::testing
