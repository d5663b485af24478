/*
 * Checks the round's arithmetic without a scene: calling numbers, counting bingos, drawing item
 * kinds and filling the power gauge. Scripted sources feed chosen values and count the draws, so a
 * test can pin both the result and how much randomness it used. Mixed sources serve where a whole
 * sequence is needed.
 */
#include "FakeSources.h"
#include "deal/ItemKindDraw.h"
#include "deal/NumberCaller.h"
#include "bingo/rules/PowerGauge.h"
#include "deal/RoundCounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

TEST(NumberCaller, CallsEveryNumberOnceThenStops)
{
    NumberCaller caller;
    EXPECT_FALSE(caller.isNumberCalled(1));
    MixedSource random { 5 };
    MixedSource entropy { 6 };
    std::vector<int> calls;
    for (int i = 0; i < 75; ++i) {
        const auto number = caller.callNext(random.source(), entropy.source());
        ASSERT_TRUE(number.has_value());
        calls.push_back(*number);
        EXPECT_TRUE(caller.isNumberCalled(*number));
    }
    // The record keeps the order of the calls. Sorted, it must be exactly 1 to 75, and unsorted it
    // must differ from that, so the numbers are complete but not simply counted up.
    EXPECT_EQ(caller.calledNumbers(), calls);
    EXPECT_TRUE(caller.uncalledNumbers().empty());
    std::vector<int> sorted = calls;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(75);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(sorted, all);
    EXPECT_NE(calls, all);
    // The 76th call returns nothing. Below, 0 and 76 lie just outside the range and must read as
    // not called.
    EXPECT_FALSE(caller.callNext(random.source(), entropy.source()).has_value());
    EXPECT_FALSE(caller.isNumberCalled(0));
    EXPECT_FALSE(caller.isNumberCalled(76));
}

TEST(NumberCaller, EachCallShufflesRModTenPlusTwoTimes)
{
    NumberCaller caller;
    // R is 9, so 9 % 10 + 2 = 11 shuffles. R costs one draw from the first source, and each
    // shuffle one from the second.
    ScriptedSource random { { 9 } };
    ScriptedSource entropy { { 3 } };
    caller.callNext(random.source(), entropy.source());
    EXPECT_EQ(entropy.draws, 11u);
    EXPECT_EQ(random.draws, 1u);
}

TEST(RoundCounts, BingosAvailableArePercentOfTheOpponentCards)
{
    // Fractions are cut off: 9 cards at 50 % give 4, not 4.5. The 100 at 29 % row needs
    // whole-number arithmetic, as 0.29 * 100 in doubles falls just short of 29. A negative percent
    // gives 0, and a product too large for int ends at INT_MAX.
    const struct {
        int cards;
        int percent;
        int bingos;
    } cases[] = {
        { 10, 30, 3 },
        { 20, 5, 1 },
        { 100, 29, 29 },
        { 9, 50, 4 },
        { 3, 20, 0 },
        { 0, 50, 0 },
        { 10, 0, 0 },
        { 10, -30, 0 },
        { INT_MAX, INT_MAX, INT_MAX },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bingosAvailable(c.cards, c.percent), c.bingos)
            << c.cards << " cards at " << c.percent << " %";
    }
}

TEST(ItemKindDraw, WeightsSplitTheRemainderInKindOrder)
{
    // R is taken modulo 21 and the weights laid end to end: 0 is coins, 1-2 chips, 3-5 single
    // cell, 6-9 double cell, 10-14 instant bingo, 15-20 chest. R = 21 wraps round to 0, coins
    // again.
    const std::vector<int> weights { 1, 2, 3, 4, 5, 6 }; // sum 21
    const struct {
        std::uint32_t r;
        ItemType kind;
    } cases[] = {
        { 0, ItemType::Coins },
        { 1, ItemType::Chips },
        { 2, ItemType::Chips },
        { 3, ItemType::SingleCell },
        { 6, ItemType::DoubleCell },
        { 10, ItemType::InstantBingo },
        { 14, ItemType::InstantBingo },
        { 15, ItemType::Chest },
        { 20, ItemType::Chest },
        { 21, ItemType::Coins },
    };
    for (const auto& c : cases) {
        ScriptedSource random { { c.r } };
        EXPECT_EQ(ItemKindDraw::draw(weights, random.source()), c.kind) << "R " << c.r;
    }
}

TEST(ItemKindDraw, UnusableWeightsDrawNothing)
{
    ScriptedSource random { { 0 } };
    EXPECT_EQ(ItemKindDraw::draw({}, random.source()), ItemType::None);
    EXPECT_EQ(ItemKindDraw::draw({ 0, 0, 0, 0, 0, 0 }, random.source()), ItemType::None);
    EXPECT_EQ(ItemKindDraw::draw({ -5, 0, 0, 0, 0, 0 }, random.source()), ItemType::None);
    // Missing and negative weights count as 0.
    EXPECT_EQ(ItemKindDraw::draw({ -5, 0, 2 }, random.source()), ItemType::SingleCell);
    // The sum needs more than 32 bits: six times INT_MAX would wrap to -6 and look like weights
    // that can't be used.
    EXPECT_EQ(ItemKindDraw::draw({ INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX }, random.source()),
        ItemType::Coins);
}

TEST(ItemKindDraw, PlayerDrawRepeatsUntilAnOwnedKindAndGivesUpWhenNoneCanCome)
{
    const std::vector<int> weights { 1, 1, 1, 1, 1, 1 };
    // Owns only double-cell items: R = 0, 1, 2 draw unowned kinds, R = 3 a double cell.
    ScriptedSource random { { 0, 1, 2, 3 } };
    EXPECT_EQ(ItemKindDraw::drawOwned(weights, { 0, 0, 0, 2, 0, 0 }, random.source()), ItemType::DoubleCell);
    EXPECT_EQ(random.draws, 4u);

    // Repeating would never end if no kind were both owned and weighted. Here nothing is owned,
    // then only chests are, whose weight is 0; both must be noticed before the first draw, so the
    // count stays 0.
    ScriptedSource idle { { 0 } };
    EXPECT_EQ(ItemKindDraw::drawOwned(weights, { 0, 0, 0, 0, 0, 0 }, idle.source()), ItemType::None);
    EXPECT_EQ(
        ItemKindDraw::drawOwned({ 1, 1, 1, 1, 1, 0 }, { 0, 0, 0, 0, 0, 3 }, idle.source()), ItemType::None);
    EXPECT_EQ(idle.draws, 0u);
}

TEST(PowerGauge, ThirdConfirmedDaubFillsItAndCoolingHoldsIt)
{
    std::vector<int> readings;
    int percent = 0;
    // Ends because a full gauge returns nothing. The steps are 34, and the third would reach 102
    // but stops at 100.
    while (const auto next = PowerGauge::fill(percent, false)) {
        percent = *next;
        readings.push_back(percent);
    }
    EXPECT_EQ(readings, (std::vector<int> { 34, 68, 100 }));
    EXPECT_TRUE(PowerGauge::isFull(percent));
    EXPECT_EQ(PowerGauge::fill(99, false), 100);
    // Cooling blocks even an empty gauge.
    EXPECT_FALSE(PowerGauge::fill(0, true).has_value());
    EXPECT_FALSE(PowerGauge::isFull(68));
}

} // namespace
