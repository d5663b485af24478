#include "deal/CardDealer.h"
#include "FakeSources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CardDealer, NumbersStayInTheirColumnAndNeverRepeat)
{
    MixedSource random { 1 };
    MixedSource entropy { 2 };
    for (int card = 0; card < 500; ++card) {
        const CardNumbers numbers = CardDealer::makeNumbers(random.source(), entropy.source());
        std::set<int> seen;
        for (int c = 0; c < kCardSide; ++c) {
            for (int r = 0; r < kCardSide; ++r) {
                const int n = numbers[c][r];
                EXPECT_GE(n, 15 * c + 1);
                EXPECT_LE(n, 15 * c + 15);
                seen.insert(n);
            }
        }
        EXPECT_EQ(seen.size(), 25u) << "card " << card;
    }
}

TEST(CardDealer, EachColumnShufflesRModTenPlusTwoTimes)
{
    ScriptedSource random { { 0, 9, 10, 3, 4294967295u } };
    ScriptedSource entropy { { 1 } };
    CardDealer::makeNumbers(random.source(), entropy.source());
    // 2 + 11 + 2 + 5 + 7 shuffles (2^32 − 1 is 5 mod 10), one fresh seed each.
    EXPECT_EQ(entropy.draws, 27u);
    EXPECT_EQ(random.draws, 5u);
}

TEST(CardDealer, BonusItemsKeyOnFifteenPercentThenXpAndChestShuffled)
{
    // Seed 42 turns Key, Xp, Chest into Chest, Xp, Key.
    ScriptedSource withKey { { 14 } };
    ScriptedSource entropy { { 42 } };
    EXPECT_EQ(CardDealer::seedBonusItems(withKey.source(), entropy.source()),
        (std::vector<ItemType> { ItemType::Chest, ItemType::Xp, ItemType::Key }));

    ScriptedSource noKey { { 15 } };
    const auto items = CardDealer::seedBonusItems(noKey.source(), entropy.source());
    EXPECT_EQ(std::set<ItemType>(items.begin(), items.end()),
        (std::set<ItemType> { ItemType::Xp, ItemType::Chest }));
    EXPECT_EQ(items.size(), 2u);
}

TEST(CardDealer, ItemsDropFromTheBackOnThirteenPercentRollsInIndexOrder)
{
    // Five column rolls, the key roll (14: a key), then cell rolls: cell 0 fails (50), cell 1 takes
    // the last item (12), cell 2 fails (13), cells 3 and 4 take the other two; then no more rolls.
    ScriptedSource random { { 0, 0, 0, 0, 0, 14, 50, 12, 13, 0, 0, 99 } };
    // The shuffles of the numbers each draw their seed; every one is 42, so the items come out as
    // Chest, Xp, Key and are handed out from the back.
    ScriptedSource entropy { { 42 } };
    const CardCells cells = CardDealer::dealCard(random.source(), entropy.source());
    EXPECT_EQ(random.draws, 11u);
    EXPECT_EQ(cells[0].item, ItemType::None);
    EXPECT_EQ(cells[1].item, ItemType::Key);
    EXPECT_EQ(cells[2].item, ItemType::None);
    EXPECT_EQ(cells[3].item, ItemType::Xp);
    EXPECT_EQ(cells[4].item, ItemType::Chest);
    for (int k = 5; k < kCardCells; ++k) {
        EXPECT_EQ(cells[k].item, ItemType::None) << "cell " << k;
    }
}

TEST(CardDealer, NewCardHasAFreeCentreAndAtMostOneOfEachBonusItem)
{
    MixedSource random { 11 };
    MixedSource entropy { 12 };
    int cardsWithKey = 0;
    for (int card = 0; card < 400; ++card) {
        const CardCells cells = CardDealer::dealCard(random.source(), entropy.source());
        EXPECT_EQ(cells[kCentreCell].status, CellStatusType::Free);
        EXPECT_EQ(cells[kCentreCell].number, 0);
        EXPECT_EQ(cells[kCentreCell].item, ItemType::None);
        std::multiset<ItemType> items;
        for (int k = 0; k < kCardCells; ++k) {
            if (k != kCentreCell) {
                EXPECT_EQ(cells[k].status, CellStatusType::Undaubed);
                EXPECT_GE(cells[k].number, 15 * (k / 5) + 1);
                EXPECT_LE(cells[k].number, 15 * (k / 5) + 15);
            }
            if (cells[k].item != ItemType::None) {
                items.insert(cells[k].item);
            }
        }
        for (ItemType item : items) {
            EXPECT_EQ(items.count(item), 1u);
            EXPECT_TRUE(item == ItemType::Key || item == ItemType::Xp || item == ItemType::Chest);
        }
        cardsWithKey += items.count(ItemType::Key) > 0 ? 1 : 0;
    }
    // A key lands on about 15 % × (chance it is reached) of the cards; none or all would be a fault.
    EXPECT_GT(cardsWithKey, 0);
    EXPECT_LT(cardsWithKey, 120);
}

} // namespace
