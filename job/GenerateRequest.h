#pragma once

#include <optional>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"
#include "engine/MessageTexts.h"

namespace miragedots {

// The checks made before a run is started: the source, destination and
// background are three different files (by name, and by identity where they
// exist, so a link or another spelling of the source is never overwritten),
// the destination of a custom-colour run is not its colour file, and the
// destination suits the source (the background in the dual-image style). The refusal to show, if any.
// The refusals of a destination of the wrong kind: their first lines are
// the program's old ones, the second names the kinds that go together.
inline constexpr const char* kDestinationLikeSource = messages::kTypeAsSource;
inline constexpr const char* kDestinationLikeBackground = messages::kTypeAsBackground;

bool DestinationSuitsSource(const GenerationSettings& settings);
bool DestinationSuitsBackground(const GenerationSettings& settings);

std::optional<Message> CheckGenerateRequest(const GenerationSettings& settings);

}  // namespace miragedots
