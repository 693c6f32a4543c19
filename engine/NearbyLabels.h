#pragma once

#include <cstdint>

namespace miragedots {

// How FindNearbyLabels compares: one label at a time, or eight or sixteen
// at once where the processor can.
enum class NearbyPath { Plain, Sse2, Avx2 };

// How far back FindNearbyLabels looks.
inline constexpr int kNearbyLabels = 16;
// The widest group of pixels it compares at once: it reads labels and writes
// answers up to this many entries past a line's end.
inline constexpr int kNearbyOverrun = 16;

// The widest way this processor offers.
NearbyPath BestNearbyPath();

// Whether this build and processor can compare the given way.
bool NearbyPathRuns(NearbyPath path);

// The nearest pixel at or above each pixel's label, among the sixteen
// before it: for x in 0 .. width-1, nearby[x] = 17 - (x - y) for the
// latest y in x-16 .. x-1 with labels[y] >= labels[x], or 0 when none is.
// labels[-kNearbyLabels .. width + kNearbyOverrun - 1] must be readable, and
// nearby must hold width + kNearbyOverrun entries. Compares the given way
// where it runs, else one label at a time; returns the way taken.
NearbyPath FindNearbyLabels(const int16_t* labels, int width, uint8_t* nearby, NearbyPath path);

}  // namespace miragedots
