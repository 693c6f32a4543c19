#pragma once

#include <array>
#include <cstdint>

#include "engine/GenerationSettings.h"
#include "reveal/SeparationSearch.h"

namespace miragedots {

// How often each separation was found unambiguously.
class SeparationCounts {
public:
    void Add(const uint16_t* separations, const uint8_t* certain, int width);
    // Only the certain pixels within runs of at least `leastRun` equal
    // separations along the line.
    void AddRuns(const uint16_t* separations, const uint8_t* certain, int width, int leastRun);
    // Another tally's counts added to these (the lines of one pass counted
    // by several threads).
    void Merge(const SeparationCounts& other);
    long long total() const { return total_; }
    // The range of the separations found often enough to be more than
    // chance matches (which spread thinly over every separation searched:
    // a separation counts when it holds a quarter of an even share), less
    // `share` of the counts at either end.
    SearchRange Range(double share, int searched) const;

private:
    std::array<long long, kPatternWidthRange.maximum + 1> counts_{};
    long long total_ = 0;
};

}  // namespace miragedots
