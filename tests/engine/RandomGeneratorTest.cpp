/*
 * Pins the generator to a fixed sequence from one seed, holds its results to 0..32767, and checks
 * that a jump over a number of steps lands on the state that stepping reaches.
 */
#include <gtest/gtest.h>

#include "engine/RandomGenerator.h"

namespace miragedots {
namespace {

TEST(RandomGeneratorTest, SeededWith875GivesTheKnownSequence)
{
    RandomGenerator random;
    random.SeedRandom(875);
    for (int expected : {8105, 8251, 25567, 6447, 5594, 4917, 272, 32527}) EXPECT_EQ(random.NextRandom(), expected);
}

TEST(RandomGeneratorTest, ResultsStayWithin15Bits)
{
    RandomGenerator random;
    random.SeedRandom(65535);
    for (int i = 0; i < 10000; ++i) {
        const int r = random.NextRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(RandomGeneratorTest, JumpEqualsThatManySteps)
{
    for (uint64_t steps : {0ull, 1ull, 2ull, 7ull, 1000ull, 65537ull}) {
        RandomGenerator stepped;
        stepped.SeedRandom(875);
        for (uint64_t i = 0; i < steps; ++i) stepped.NextRandom();
        // Zero steps compares the jump with the freshly seeded state; 65537 needs more than 16
        // bits.
        EXPECT_EQ(RandomJump::Of(steps).Apply(875), stepped.state()) << steps;
    }
}

}  // namespace
}  // namespace miragedots
