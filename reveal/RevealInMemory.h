#pragma once

#include <atomic>
#include <cstdint>

#include "engine/GenerationSettings.h"
#include "engine/Status.h"

namespace miragedots {

// The depth hidden in a stereogram held in memory (the window's preview of
// the rows in view): `height` rows of red, green, blue bytes a pixel,
// `stride` bytes apart, revealed with the settings they were made with into
// one grey byte a pixel, the settings' largest level white. `cancel` (may
// be null) is looked at before each row is read: once set, the reveal ends
// with a failure and `grey` is partly written.
Status RevealInMemory(const uint8_t* rgb, int width, int height, size_t stride, const GenerationSettings& settings,
                      uint8_t* grey, size_t greyStride, const std::atomic<bool>* cancel = nullptr);

}  // namespace miragedots
