#pragma once

#include <cstdint>

#include "GenerationSettings.h"

namespace miragedots {

// Three-tap box filter looking right, in place over depth[0 .. n-1]; taps
// beyond the end take the last entry.
void SmoothDepthLine(uint8_t* depth, int n);
void SmoothDepthLine(uint16_t* depth, int n);

// Turns depth around for converging viewing: the bits of the mapping's
// depth maximum are complemented, all others cleared.
void InvertDepthLine(uint8_t* depth, int n, DepthMapping mapping);
// The same for 16-bit levels: 65535 - L, or under Maximize Levels the byte
// level's inversion at level 257 v, so level 257 v becomes 257 times what
// v becomes.
void InvertDepthLine(uint16_t* depth, int n, DepthMapping mapping);

// Side of the guide-dot squares and the number of lines that get them.
int GuideDotSizeOf(int height);

// Two black squares guideDotSize wide, their left edges patternWidth apart,
// the right one starting half a pattern right of the middle column.
void AddGuideDots(uint8_t* values, int width, int halfWidth, int patternWidth, int guideDotSize);

}  // namespace miragedots
