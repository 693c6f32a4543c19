#pragma once

#include <optional>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"

namespace miragedots::cli {

// Features the command line accepts but this build cannot make yet.
inline std::optional<Message> UnavailableFeature(const GenerationSettings& settings)
{
    const char* missing = nullptr;
    if (settings.outputStyle == OutputStyle::DualImageStereogram) missing = "The dual-image style is";
    if (missing == nullptr) return std::nullopt;
    return Message{"MIRAGEDOTS", std::string(missing) + " not supported by this version yet."};
}

}  // namespace miragedots::cli
