#include "RandomGenerator.h"

namespace miragedots {

RandomJump RandomJump::Of(uint64_t steps)
{
    // Square-and-multiply over the affine map (a, c): applying it twice
    // gives (a*a, a*c + c).
    RandomJump result;
    RandomJump power{RandomGenerator::kMultiplier, RandomGenerator::kIncrement};
    while (steps != 0) {
        if (steps & 1u) {
            result = {power.multiplier * result.multiplier,
                      power.multiplier * result.increment + power.increment};
        }
        power = {power.multiplier * power.multiplier, power.multiplier * power.increment + power.increment};
        steps >>= 1;
    }
    return result;
}

}  // namespace miragedots
