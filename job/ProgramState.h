#pragma once

#include "colorfiles/BaseColors.h"
#include "engine/ColorTables.h"
#include "engine/GenerationSettings.h"
#include "engine/RandomGenerator.h"

namespace miragedots {

inline constexpr uint16_t kStartSeed = 875;

// Everything a run reads and leaves behind, owned by the program (window or
// command line) for as long as it runs and handed to each run.
struct ProgramState {
    ProgramState() { random.SeedRandom(kStartSeed); }

    GenerationSettings settings;
    RandomGenerator random;     // never reseeded after start: runs continue the sequence
    ColorTables colorTables;    // all 0 at start, reset after each destination header
    BaseColor backgroundChoice = BaseColor::Black;
    bool backgroundChoiceActive = false;
};

// Whether two states make the same next run: the same settings, the
// generator where the other's is, the same colour tables and background
// choice.
inline bool SameNextRun(const ProgramState& a, const ProgramState& b)
{
    return a.settings == b.settings && a.random.state() == b.random.state() && a.colorTables == b.colorTables &&
           a.backgroundChoice == b.backgroundChoice && a.backgroundChoiceActive == b.backgroundChoiceActive;
}

}  // namespace miragedots
