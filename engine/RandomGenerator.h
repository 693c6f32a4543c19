#pragma once

#include <array>
#include <cstddef>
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

    constexpr uint32_t Apply(uint32_t state) const { return multiplier * state + increment; }
    // This jump, then `next`.
    constexpr RandomJump Then(const RandomJump& next) const
    {
        return {next.multiplier * multiplier, next.multiplier * increment + next.increment};
    }

    static constexpr RandomJump Of(uint64_t steps)
    {
        // Square and multiply: a jump done twice is the jump of twice the steps.
        RandomJump result;
        RandomJump power{RandomGenerator::kMultiplier, RandomGenerator::kIncrement};
        for (; steps != 0; steps >>= 1) {
            if (steps & 1u) result = result.Then(power);
            power = power.Then(power);
        }
        return result;
    }
};

// The jumps of 0, stride, 2 * stride, ... steps, N of them; made while
// compiling, so synthesizers share them and never build them.
template <size_t N>
constexpr std::array<RandomJump, N> JumpTable(uint64_t stride = 1)
{
    std::array<RandomJump, N> table{};
    const RandomJump step = RandomJump::Of(stride);
    RandomJump jump;
    for (auto& entry : table) {
        entry = jump;
        jump = jump.Then(step);
    }
    return table;
}

}  // namespace miragedots
