#pragma once

#include <ostream>
#include <vector>

#include "tests/support/RevealFixtures.h"

namespace miragedots::testing {

// Our own stereograms of every style and mapping, as the reveal tests make
// them: a depth map of steps or a sphere, six pattern widths wide.
struct OwnCase {
    enum class Depth { Steps, Sphere };
    const char* name;
    OutputStyle style;
    DepthMapping mapping;
    ViewingMode viewing;
    Depth depth;
    int patternWidth;
    int depthFactor;
};

std::vector<OwnCase> EveryStyleAndMapping();
GenerationSettings SettingsOf(const OwnCase& c);
LevelPicture DepthOf(const OwnCase& c);
inline void PrintTo(const OwnCase& c, std::ostream* out) { *out << c.name; }

}  // namespace miragedots::testing
