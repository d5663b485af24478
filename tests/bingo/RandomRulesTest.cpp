/*
 * Pins the random building blocks of a deal to exact values: the generator's output sequence, the
 * shuffles that run on it, and the percent and modulo rolls. Scripted sources take the place of
 * real entropy, so the expected results can be worked out by hand. Their draw counters also show
 * how much entropy a call used, since an extra or missing draw would shift everything drawn after
 * it.
 */
#include "FakeSources.h"
#include "deal/ChanceRolls.h"
#include "deal/MinStdRandom.h"
#include "deal/Shuffle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(MinStdRandom, FollowsTheMinimalStandardSequence)
{
    MinStdRandom generator(1);
    EXPECT_EQ(generator.next(), 48271u);
    EXPECT_EQ(generator.next(), 182605794u);
    EXPECT_EQ(generator.next(), 1291394886u);
    // The well-known check value: the 10000th output from seed 1.
    MinStdRandom check(1);
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = check.next();
    }
    EXPECT_EQ(value, 399268537u);
}

// The seed is the entropy modulo 2147483647, with 1 in place of 0, because a multiplicative
// generator started at 0 would give 0 forever. 4294967295 is 2 × 2147483647 + 1, so it seeds 1,
// and 2147483649 seeds 2.
TEST(MinStdRandom, SeedIsReducedAndNeverZero)
{
    const struct {
        std::uint32_t entropy;
        std::uint32_t firstOutput;
    } cases[] = {
        { 0u, 48271u },
        { 1u, 48271u },
        { 5u, 5u * 48271u },
        { 2147483647u, 48271u },
        { 2147483648u, 48271u },
        { 4294967295u, 48271u },
        { 2147483649u, 2u * 48271u },
    };
    for (const auto& c : cases) {
        ScriptedSource entropy { { c.entropy } };
        MinStdRandom generator = MinStdRandom::fromEntropy(entropy.source());
        EXPECT_EQ(generator.next(), c.firstOutput) << "entropy " << c.entropy;
        // Replacing a zero seed must not cost a second draw.
        EXPECT_EQ(entropy.draws, 1u);
    }
}

TEST(MinStdRandom, UniformBelowRedrawsOutputsBeyondTheLastWholeMultiple)
{
    // From this seed the first output is 2147483646, the largest: its offset 2147483645 lies past
    // 2147483640, the last multiple of 10 that fits, so the next output decides.
    MinStdRandom generator(247665088);
    MinStdRandom copy(247665088);
    ASSERT_EQ(copy.next(), 2147483646u);
    const std::uint32_t second = copy.next();
    // The largest output is −1 modulo 2147483647, so the next one is 2147483647 − 48271 =
    // 2147435376, and the result is 2147435375 mod 10 = 5. Outputs start at 1, hence the − 1.
    EXPECT_EQ(generator.uniformBelow(10), static_cast<int>((second - 1) % 10));
    // A single choice draws nothing.
    MinStdRandom idle(1);
    EXPECT_EQ(idle.uniformBelow(1), 0);
    EXPECT_EQ(idle.next(), 48271u);
}

TEST(Shuffle, ForwardFisherYatesOnTheGeneratorSequence)
{
    // Seed 42 gives 2027382, 1226992407: k = 2027381 mod 3 = 2 (swap 0 and 2), then
    // k = 1226992406 mod 2 = 0 (no swap).
    std::vector<char> three { 'a', 'b', 'c' };
    MinStdRandom generator(42);
    forwardShuffle(three, generator);
    EXPECT_EQ(three, (std::vector<char> { 'c', 'b', 'a' }));

    std::vector<int> ten { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    ScriptedSource entropy { { 42, 7 } };
    shuffleFresh(ten, entropy.source());
    EXPECT_EQ(ten, (std::vector<int> { 1, 6, 0, 7, 5, 2, 8, 4, 3, 9 }));
    // Each further shuffle seeds a new generator from the next entropy value.
    std::vector<int> twice { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    ScriptedSource entropy2 { { 42, 7 } };
    shuffleFresh(twice, entropy2.source(), 2);
    // The second pass works on the result of the first. Seed 7 first gives 337897, so k = 337896
    // mod 10 = 6, which brings the 8 left at index 6 to the front.
    EXPECT_EQ(twice, (std::vector<int> { 8, 1, 4, 7, 5, 3, 0, 9, 6, 2 }));
    EXPECT_EQ(entropy2.draws, 2u);
}

TEST(Shuffle, ShortListsStayAsTheyAre)
{
    std::vector<int> empty;
    std::vector<int> one { 7 };
    ScriptedSource entropy { { 3 } };
    shuffleFresh(empty, entropy.source());
    shuffleFresh(one, entropy.source());
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int> { 7 });
}

// A roll succeeds when R mod 100 is below the percentage: 112 gives 12, below 13, while 113 gives
// 13 and fails.
TEST(ChanceRolls, PercentRollBoundaries)
{
    const struct {
        int percent;
        std::uint32_t r;
        bool succeeds;
    } cases[] = {
        { 13, 12, true },
        { 13, 13, false },
        { 13, 112, true },
        { 13, 113, false },
        { 15, 14, true },
        { 15, 15, false },
        { 0, 0, false },
        { 100, 99, true },
        // 2^32 − 1 is 95 mod 100.
        { 95, UINT32_MAX, false },
        { 96, UINT32_MAX, true },
    };
    for (const auto& c : cases) {
        ScriptedSource random { { c.r } };
        EXPECT_EQ(rollChance(c.percent, random.source()), c.succeeds) << c.percent << " % with R " << c.r;
    }
}

TEST(ChanceRolls, ModuloAndUnbiasedDraws)
{
    ScriptedSource random { { 17 } };
    EXPECT_EQ(rollModulo(10, random.source()), 7);
    // A bound of 0 yields 0 instead of dividing by zero.
    EXPECT_EQ(rollModulo(0, random.source()), 0);
    // 2^32 mod 3 = 1, so R = 2^32 − 1 is the one value drawn again for n = 3.
    ScriptedSource biased { { UINT32_MAX, 5 } };
    EXPECT_EQ(drawUniform(3, biased.source()), 2);
    EXPECT_EQ(biased.draws, 2u);
    // 4 divides 2^32, so even the largest value is accepted: 4294967295 mod 4 = 3. A redraw would
    // get the same value from this script again and again.
    ScriptedSource exact { { UINT32_MAX } };
    EXPECT_EQ(drawUniform(4, exact.source()), 3);
    EXPECT_EQ(exact.draws, 1u);
}

} // namespace
