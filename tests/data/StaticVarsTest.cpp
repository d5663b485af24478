/*
 * Checks the reward rules with configuration and random source passed in, so no profile or
 * Director is involved. Each RewardCase names a function, its inputs, the expected amount and how
 * many random numbers it may take; expectRewards runs the rows with a FixedRandom that counts the
 * draws. The tests cover the built-in tables first, then the amounts they give, then server ranges
 * that replace them, including incomplete, reversed and extreme ones.
 */
#include "data/StaticVars.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Hands out one fixed value per draw and counts the draws.
struct FixedRandom {
    // The raw 32-bit value, handed out unreduced, so a case can show how the rule itself brings it
    // into range.
    std::uint32_t value = 0;
    int draws = 0;

    // The returned function refers back to this object, which must stay in place while the
    // function is in use. That is also how `draws` can be read after the call.
    UniformRandom32 source()
    {
        return [this] {
            ++draws;
            return value;
        };
    }
};

using RewardFunction = std::function<int(int, const RewardConfigView&, const UniformRandom32&)>;
// The rule form of an amount (each also has a form reading the player profile).
using RuleForm = int (*)(int, const RewardConfigView&, const UniformRandom32&);

// Pairs a rule with its name, because a std::function can't tell a failure message which rule it
// holds.
struct NamedReward {
    const char* name;
    RewardFunction function;
};

// The cast picks the three-argument overload. Without it the name would be ambiguous, as the form
// that reads the profile has the same name.
const NamedReward kXpReward { "xpReward", static_cast<RuleForm>(&StaticVars::xpReward) };
const NamedReward kXpItem { "xpItem", static_cast<RuleForm>(&StaticVars::xpItem) };
const NamedReward kXpChest { "xpChest", static_cast<RuleForm>(&StaticVars::xpChest) };
const NamedReward kChipReward { "chipReward", static_cast<RuleForm>(&StaticVars::chipReward) };
const NamedReward kChipItem { "chipItem", static_cast<RuleForm>(&StaticVars::chipItem) };
const NamedReward kChipChest { "chipChest", static_cast<RuleForm>(&StaticVars::chipChest) };
const NamedReward kCoinReward { "coinReward", static_cast<RuleForm>(&StaticVars::coinReward) };
const NamedReward kCoinItem { "coinItem", static_cast<RuleForm>(&StaticVars::coinItem) };
const NamedReward kCoinChest { "coinChest", static_cast<RuleForm>(&StaticVars::coinChest) };
const NamedReward kKeyChest { "keyChest", static_cast<RuleForm>(&StaticVars::keyChest) };
// The daub amount takes no random source, so the lambda adapts it to the common signature and
// drops the third argument. Its cases therefore expect 0 draws.
const NamedReward kXpDaub { "xpDaub", [](int i, const RewardConfigView& config, const UniformRandom32&) {
                               return StaticVars::xpDaub(i, config);
                           } };

// `random` is the raw draw before any reduction. `draws` is part of the expectation because a rule
// that took an extra number would shift the results of whatever draws next.
struct RewardCase {
    NamedReward reward;
    RewardConfigView config;
    int hotel;
    std::uint32_t random;
    int expected;
    int draws;
};

void expectRewards(const std::vector<RewardCase>& cases)
{
    for (const RewardCase& c : cases) {
        // A new source for each row, so the count starts at 0 and is not carried over from the row
        // before.
        FixedRandom random { c.random };
        EXPECT_EQ(c.reward.function(c.hotel, c.config, random.source()), c.expected)
            << c.reward.name << " hotel " << c.hotel << " R " << c.random;
        // A separate statement, since the count is final only after the rule has returned.
        EXPECT_EQ(random.draws, c.draws) << c.reward.name << " hotel " << c.hotel << " R " << c.random;
    }
}

// Every row of the built-in tables and every title, as the game's economy was tuned: a changed
// value anywhere shows here, not only in the first and last rows.
TEST(StaticVarsTables, EveryRowAndTitleHoldTheTunedValues)
{
    struct Row {
        int unlockLevel, xpRange, coinsMin, coinsMax, chips;
    };
    // The array takes its size from the table. A row added to the table but not here is compared
    // with zeros, and a table made shorter no longer compiles with this list.
    const Row rows[StaticVars::kTableSize] = {
        { 1, 1, 50, 50, 1 },
        { 3, 2, 60, 70, 2 },
        { 9, 3, 140, 150, 3 },
        { 15, 5, 170, 190, 4 },
        { 20, 6, 200, 230, 5 },
        { 25, 8, 225, 240, 6 },
        { 33, 9, 240, 280, 7 },
        { 44, 12, 260, 300, 8 },
        { 55, 25, 300, 350, 9 },
        { 70, 35, 500, 600, 10 },
        { 85, 40, 550, 650, 11 },
    };
    for (int i = 0; i < StaticVars::kTableSize; ++i) {
        SCOPED_TRACE("hotel " + std::to_string(i));
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(StaticVars::unlockLevel[at], rows[i].unlockLevel);
        EXPECT_EQ(StaticVars::xpRange[at], rows[i].xpRange);
        EXPECT_EQ(StaticVars::coinsRangeMin[at], rows[i].coinsMin);
        EXPECT_EQ(StaticVars::coinsRangeMax[at], rows[i].coinsMax);
        EXPECT_EQ(StaticVars::chipsRange[at], rows[i].chips);
    }
    // There is one title fewer than there are table rows: ten hotels and eleven rows, so row 10
    // has amounts but no name.
    const char* const titles[StaticVars::kHotelCount]
        = { "Pharaoh's Temple", "Arthur's Castle", "Place du Casino", "Tropic Land", "Oriental Inn",
              "Planet Westwood", "Golden Loin", "Big Apple", "Bonjour", "Grand Fountain" };
    for (int i = 0; i < StaticVars::kHotelCount; ++i) {
        EXPECT_EQ(StaticVars::themeTitle(i), titles[i]) << "hotel " << i;
    }
}

TEST(StaticVarsTables, UnlockLevelsRiseWithTheHotel)
{
    // Starts at 1 because each row is compared with the one before it. The coin check matters for
    // the draw: max - min + 1 is the number of possible amounts and must be at least 1.
    for (int i = 1; i < StaticVars::kTableSize; ++i) {
        EXPECT_GT(StaticVars::unlockLevel[i], StaticVars::unlockLevel[i - 1]) << "hotel " << i;
        EXPECT_LE(StaticVars::coinsRangeMin[i], StaticVars::coinsRangeMax[i]) << "hotel " << i;
    }
}

TEST(StaticVarsTables, IndicesOutsideTheTablesAreClampedAndTitlesRefused)
{
    // Amounts have to exist for whatever index arrives, so rows are clamped to 0 and 10. A title
    // is refused with an empty text instead, as the name of a neighbouring hotel would be wrong.
    EXPECT_EQ(StaticVars::tableRow(0), 0);
    EXPECT_EQ(StaticVars::tableRow(10), 10);
    EXPECT_EQ(StaticVars::tableRow(-1), 0);
    EXPECT_EQ(StaticVars::tableRow(INT_MIN), 0);
    EXPECT_EQ(StaticVars::tableRow(11), 10);
    EXPECT_EQ(StaticVars::tableRow(INT_MAX), 10);
    EXPECT_EQ(StaticVars::themeTitle(-1), "");
    EXPECT_EQ(StaticVars::themeTitle(10), "");
    // Row 10 gives xp 2 × 40 = 80 for hotel 1000, and 550 + 100 = 650 coins for INT_MAX. Negative
    // hotels land on row 0, where the daub gives 1 and the bingo 2.
    expectRewards({
        { kXpReward, {}, -3, 0, 2, 0 },
        { kXpReward, {}, 1000, 0, 80, 0 },
        { kCoinReward, {}, INT_MAX, 100, 650, 1 },
        { kXpDaub, {}, INT_MIN, 0, 1, 0 },
    });
}

// These are globals that other code can write, so the test holds only if nothing in the same
// process has changed them earlier.
TEST(StaticVarsGlobals, StartAtTheirInitialValues)
{
    EXPECT_EQ(StaticVars::currentTheme, 0);
    EXPECT_EQ(StaticVars::newTheme, 0);
    EXPECT_EQ(StaticVars::tutorialState, 0);
    EXPECT_EQ(StaticVars::backgroundMusic, "");
    EXPECT_FLOAT_EQ(StaticVars::s_bgmVolume, 0.7f);
    EXPECT_FALSE(StaticVars::eventData);
    EXPECT_FALSE(StaticVars::promotionDataList);
}

TEST(StaticVarsRewards, BuiltInTablesWithoutAServerRange)
{
    // An empty configuration leaves the tables in charge. Xp is a fixed multiple of the row's
    // value, 1 for a daub, 2 for a bingo and 4 for an item or chest: 35, 70 and 140 for hotel 9.
    // Coins take one draw even when both bounds are equal, as in row 0. Items and chests halve the
    // drawn coins and round down, so 501 becomes 250.
    expectRewards({
        { kXpDaub, {}, 0, 0, 1, 0 },
        { kXpReward, {}, 0, 0, 2, 0 },
        { kXpItem, {}, 0, 0, 4, 0 },
        { kXpChest, {}, 0, 0, 4, 0 },
        { kChipReward, {}, 0, 0, 1, 0 },
        { kChipItem, {}, 0, 0, 1, 0 },
        { kChipChest, {}, 0, 0, 1, 0 },
        { kCoinReward, {}, 0, 12345, 50, 1 },
        { kCoinItem, {}, 0, 12345, 25, 1 },
        { kCoinChest, {}, 0, 12345, 25, 1 },
        { kKeyChest, {}, 0, 12345, 25, 1 },
        { kXpDaub, {}, 9, 0, 35, 0 },
        { kXpReward, {}, 9, 0, 70, 0 },
        { kXpItem, {}, 9, 0, 140, 0 },
        { kChipReward, {}, 9, 0, 10, 0 },
        // Hotel 9 coins: 500 + R mod 101.
        { kCoinReward, {}, 9, 0, 500, 1 },
        { kCoinReward, {}, 9, 100, 600, 1 },
        { kCoinReward, {}, 9, 101, 500, 1 },
        { kCoinItem, {}, 9, 100, 300, 1 },
        { kCoinChest, {}, 9, 1, 250, 1 },
        { kKeyChest, {}, 9, 100, 300, 1 },
        // The spare row 10.
        { kCoinReward, {}, 10, 0, 550, 1 },
        { kCoinReward, {}, 10, 100, 650, 1 },
        { kCoinItem, {}, 10, 0, 275, 1 },
        { kCoinItem, {}, 10, 100, 325, 1 },
    });
}

TEST(StaticVarsRewards, ServerRangeShapesBingoItemAndChest)
{
    // With lo and hi as the bounds and r as R mod (hi - lo + 1), the expected values are (lo + hi
    // + r) / 2 for a bingo, lo + r / 2 for an item and lo + r for a chest, rounded down. For 10
    // and 20 with r = 3 that is 33 / 2 = 16, 10 + 1 = 11 and 13. One draw is taken even when the
    // range holds a single value.
    expectRewards({
        // lo = hi = 10: every formula gives 10.
        { kXpReward, RewardConfigView { .xpMin = 10, .xpMax = 10 }, 3, 777, 10, 1 },
        { kXpItem, RewardConfigView { .xpMin = 10, .xpMax = 10 }, 3, 777, 10, 1 },
        { kXpChest, RewardConfigView { .xpMin = 10, .xpMax = 10 }, 3, 777, 10, 1 },
        // (10, 20): bingo 15..20, item 10..15, chest 10..20; R wraps mod 11.
        { kXpReward, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, 0, 15, 1 },
        { kXpReward, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, 10, 20, 1 },
        { kXpReward, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, 11, 15, 1 },
        { kXpItem, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, 0, 10, 1 },
        { kXpItem, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, 10, 15, 1 },
        { kXpChest, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, 0, 10, 1 },
        { kXpChest, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, 10, 20, 1 },
        // R = 2^32 - 1 is 3 mod 11.
        { kXpReward, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, UINT32_MAX, 16, 1 },
        { kXpItem, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, UINT32_MAX, 11, 1 },
        { kXpChest, RewardConfigView { .xpMin = 10, .xpMax = 20 }, 0, UINT32_MAX, 13, 1 },
        { kChipReward, RewardConfigView { .chipMin = 4, .chipMax = 6 }, 0, 2, 6, 1 },
        { kChipItem, RewardConfigView { .chipMin = 4, .chipMax = 6 }, 0, 2, 5, 1 },
        { kChipChest, RewardConfigView { .chipMin = 4, .chipMax = 6 }, 0, 2, 6, 1 },
        { kCoinReward, RewardConfigView { .coinMin = 100, .coinMax = 200 }, 0, 0, 150, 1 },
        { kCoinItem, RewardConfigView { .coinMin = 100, .coinMax = 200 }, 0, 100, 150, 1 },
        { kCoinChest, RewardConfigView { .coinMin = 100, .coinMax = 200 }, 0, 100, 200, 1 },
        { kKeyChest, RewardConfigView { .keyMin = 1, .keyMax = 3 }, 0, 2, 3, 1 },
    });
}

// A positive xpMin is enough for the daub, whatever xpMax holds. The other amounts need both
// bounds, so here they use row 2 of the table, whose value 3 gives 6 for a bingo and 12 for an
// item. With xpMin at 0 or below the daub takes that 3 as well.
TEST(StaticVarsRewards, DaubReadsOnlyTheLowerBound)
{
    expectRewards({
        { kXpDaub, RewardConfigView { .xpMin = 5, .xpMax = 0 }, 2, 0, 5, 0 },
        { kXpReward, RewardConfigView { .xpMin = 5, .xpMax = 0 }, 2, 0, 6, 0 },
        { kXpItem, RewardConfigView { .xpMin = 5, .xpMax = 0 }, 2, 0, 12, 0 },
        { kXpDaub, RewardConfigView { .xpMin = 0, .xpMax = 5 }, 2, 0, 3, 0 },
        { kXpDaub, RewardConfigView { .xpMin = -4, .xpMax = 5 }, 2, 0, 3, 0 },
    });
}

TEST(StaticVarsRewards, KeysFallBackToHalfTheBingoCoins)
{
    RewardConfigView coinsOnly = RewardConfigView { .coinMin = 100, .coinMax = 200 };
    // The bingo amount is worked out first and then halved: R = 0 gives 150 / 2 = 75, and R = 100
    // gives 200 / 2 = 100. In the last row the coins are unset too, so row 0 of the table gives 50
    // / 2 = 25.
    expectRewards({
        { kKeyChest, coinsOnly, 0, 0, 75, 1 },
        { kKeyChest, coinsOnly, 0, 100, 100, 1 },
        // A half-set key pair is no pair.
        { kKeyChest, RewardConfigView { .keyMin = 3, .keyMax = 0 }, 0, 0, 25, 1 },
    });
}

// One bound at 0 or below discards the pair as a whole; the good bound is not used on its own. The
// draw count follows the table rule then: none for xp and chips, one for coins.
TEST(StaticVarsRewards, PairsWithANonPositiveBoundUseTheTables)
{
    expectRewards({
        { kXpReward, RewardConfigView { .xpMin = 0, .xpMax = 20 }, 1, 5, 4, 0 },
        { kChipChest, RewardConfigView { .chipMin = -1, .chipMax = 20 }, 1, 5, 2, 0 },
        { kCoinItem, RewardConfigView { .coinMin = 100, .coinMax = -200 }, 0, 0, 25, 1 },
    });
}

// The smaller bound is taken as the low end, so 20 and 10 behave like 10 and 20, and R = 10 gives
// (10 + 20 + 10) / 2 = 20. For 11 and 10 there are two possible offsets, and R = 1 gives 22 / 2 =
// 11 for a bingo.
TEST(StaticVarsRewards, ReversedServerRangeIsReadInOrder)
{
    // hi = lo − 1 would otherwise divide by zero; a wider reversal would wrap to huge amounts.
    expectRewards({
        { kXpReward, RewardConfigView { .xpMin = 11, .xpMax = 10 }, 0, 1, 11, 1 },
        { kXpItem, RewardConfigView { .xpMin = 11, .xpMax = 10 }, 0, 1, 10, 1 },
        { kXpChest, RewardConfigView { .xpMin = 11, .xpMax = 10 }, 0, 1, 11, 1 },
        { kXpReward, RewardConfigView { .xpMin = 20, .xpMax = 10 }, 0, 10, 20, 1 },
        { kCoinChest, RewardConfigView { .coinMin = 200, .coinMax = 100 }, 0, UINT32_MAX,
            100 + static_cast<int>(UINT32_MAX % 101), 1 },
    });
}

// Adding two bounds near INT_MAX exceeds an int before the halving, so the sum must not be formed
// in that type. For 1 to INT_MAX the largest bingo sum is 2^31 + 2^31 - 2, whose half is exactly
// INT_MAX, and the largest item is 1 + (2^31 - 2) / 2 = 2^30.
TEST(StaticVarsRewards, LargestBoundsDoNotWrap)
{
    expectRewards({
        { kXpReward, RewardConfigView { .xpMin = INT_MAX, .xpMax = INT_MAX }, 0, UINT32_MAX, INT_MAX, 1 },
        { kXpItem, RewardConfigView { .xpMin = INT_MAX, .xpMax = INT_MAX }, 0, UINT32_MAX, INT_MAX, 1 },
        { kXpChest, RewardConfigView { .xpMin = INT_MAX, .xpMax = INT_MAX }, 0, UINT32_MAX, INT_MAX, 1 },
        // Span 2^31 − 1: the largest offset is 2^31 − 2.
        { kXpReward, RewardConfigView { .xpMin = 1, .xpMax = INT_MAX }, 0, INT_MAX - 1, INT_MAX, 1 },
        { kXpChest, RewardConfigView { .xpMin = 1, .xpMax = INT_MAX }, 0, INT_MAX - 1, INT_MAX, 1 },
        { kXpItem, RewardConfigView { .xpMin = 1, .xpMax = INT_MAX }, 0, INT_MAX - 1, 1 + (INT_MAX - 1) / 2,
            1 },
    });
}

} // namespace
