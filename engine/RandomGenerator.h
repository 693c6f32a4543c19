#pragma once

#include <cstdint>

namespace miragedots {

// The program's single pseudo-random generator: a 32-bit linear
// congruential generator whose results are bits 16 to 30 of the new state.
class RandomGenerator {
public:
    static constexpr uint32_t kMultiplier = 22695477u;
    static constexpr uint32_t kIncrement = 1u;

    void SeedRandom(uint16_t seed) { state_ = seed; }

    int NextRandom()
    {
        state_ = Step(state_);
        return ResultOf(state_);
    }

    uint32_t state() const { return state_; }
    void set_state(uint32_t state) { state_ = state; }

    static constexpr uint32_t Step(uint32_t state) { return state * kMultiplier + kIncrement; }
    static constexpr int ResultOf(uint32_t state) { return static_cast<int>((state >> 16) & 32767u); }

private:
    uint32_t state_ = 0;
};

// Advancing the generator by n steps is the affine map
// state -> multiplier * state + increment (mod 2^32).
struct RandomJump {
    uint32_t multiplier = 1;
    uint32_t increment = 0;

    uint32_t Apply(uint32_t state) const { return multiplier * state + increment; }
    static RandomJump Of(uint64_t steps);
};

}  // namespace miragedots
