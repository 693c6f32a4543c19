#pragma once

#include <optional>

#include "engine/Status.h"
#include "job/FrameSequence.h"

namespace miragedots {

// Refuses a sequence in which a frame would be written over one of the
// sequence's sources (named as given, or the same file under another name
// or through a link), before anything is read or written: the refusal
// names the first such frame, the file and the frame whose source it is.
std::optional<Message> CheckFrameDestinations(const FrameSequence& sequence);

}  // namespace miragedots
