#pragma once

#include <optional>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"

namespace miragedots {

// The checks made before a run is started: the source, destination and
// background are three different files (by name, and by identity where they
// exist, so a link or another spelling of the source is never overwritten),
// the destination of a custom-colour run is not its colour file, and the
// destination is of the source's kind (of the background's kind in the
// dual-image style). The refusal to show, if any.
std::optional<Message> CheckGenerateRequest(const GenerationSettings& settings);

}  // namespace miragedots
