#pragma once

#include <string>
#include <vector>

#include "engine/GenerationSettings.h"

namespace miragedots::cli {

// Whether the command line asks to reveal a stereogram's depth: --reveal
// anywhere before a "--".
bool AsksToReveal(const std::vector<std::string>& arguments);

// A reveal's command line. --reveal is a mode switch that may stand
// anywhere; the reveal's own options (--verify SOURCE, --threshold N) and
// the generation options may come before or after it, and the stereogram
// and the depth map are the two arguments that are neither options nor
// their values.
struct RevealArguments {
    enum class Action { Reveal, Help, Version, UsageError };
    Action action = Action::Reveal;
    std::string usageError;  // one line, for Action::UsageError

    std::string stereogramPath;
    std::string depthMapPath;
    std::string verifyPath;  // empty: no check
    int threshold = 0;
    // Options that say the stereogram's settings are known were given (a
    // check needs them too): the levels are then those of its depth map.
    bool settingsGiven = false;
    // The generation options read as for the run that made the stereogram:
    // the source (the one to verify against, else the stereogram) decides
    // the default mapping.
    GenerationSettings settings;
};

RevealArguments ParseRevealArguments(const std::vector<std::string>& arguments);

}  // namespace miragedots::cli
