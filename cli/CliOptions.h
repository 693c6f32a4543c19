#pragma once

#include <string>
#include <vector>

#include "job/ProgramState.h"

namespace miragedots::cli {

// What the command line asks for.
struct CliRequest {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string usageError;  // one line, for Action::UsageError

    GenerationSettings settings;  // as the window would hold them for this run
    BaseColor backgroundChoice = BaseColor::Black;
    bool backgroundChoiceActive = false;
    uint16_t seed = kStartSeed;
    bool quiet = false;
};

CliRequest ParseCommandLine(const std::vector<std::string>& arguments);

const char* UsageText();

}  // namespace miragedots::cli
