#pragma once

#include <array>
#include <cstdint>

#include "engine/GenerationSettings.h"

namespace miragedots {

// How well a revealed depth map matches the depth map a stereogram was made
// from. A pixel counts when it lies at least one pattern width from the
// picture's sides and from any change of separation in its row (the
// picture holds nothing else reliably); it matches when its revealed level
// gives the same separation as its source level under the settings.
class RevealCheck {
public:
    explicit RevealCheck(const GenerationSettings& settings);

    // One row of source levels (as read from the depth map, before any
    // inversion for converging viewing) and the revealed levels, width each.
    void AddRow(const uint8_t* source, const uint8_t* revealed, int width);

    long long counted() const { return counted_; }
    long long matching() const { return matching_; }
    double Share() const { return counted_ == 0 ? 1.0 : double(matching_) / double(counted_); }
    // Some pixels were counted, and at least 99 % of them match: with
    // nothing to compare, nothing is verified.
    bool Passes() const { return counted_ > 0 && matching_ * 100 >= counted_ * 99; }

private:
    std::array<int, 256> separationOf_{};
    int patternWidth_;
    long long counted_ = 0;
    long long matching_ = 0;
};

}  // namespace miragedots
