#include "FakeSources.h"
#include "deal/CardChange.h"
#include "deal/CardDealer.h"
#include "bingo/rules/FreezeClock.h"
#include "bingo/rules/PowerItemPlacement.h"
#include "deal/Shuffle.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

TEST(FreezeClock, CountsFiveSecondsDownThenReleases)
{
    FreezeClock clock;
    ASSERT_TRUE(clock.start());
    EXPECT_FALSE(clock.start());
    std::vector<int> shown;
    int releasedAt = -1;
    for (int t = 0; t < FreezeClock::kTicks; ++t) {
        const FreezeClock::Tick tick = clock.tick();
        if (tick.released) {
            releasedAt = t;
            break;
        }
        shown.push_back(tick.secondsLeft);
    }
    EXPECT_EQ(shown, (std::vector<int> { 4, 3, 2, 1, 0 }));
    // The first tick runs at once, so release comes with the sixth tick, 5 s after the claim.
    EXPECT_EQ(releasedAt, 5);
    EXPECT_FALSE(clock.isFrozen());
    EXPECT_TRUE(clock.start());
    EXPECT_EQ(FreezeClock::clockText(4), "00:04");
    EXPECT_EQ(FreezeClock::clockText(0), "00:00");
}

TEST(CardChange, PriceAndAffordability)
{
    EXPECT_EQ(CardChange::price(0), 2);
    EXPECT_EQ(CardChange::price(9), 20);
    EXPECT_TRUE(CardChange::canAfford(20, 9));
    EXPECT_FALSE(CardChange::canAfford(19, 9));
    EXPECT_FALSE(CardChange::canAfford(0, 0));
}

TEST(CardChange, NewNumbersCalledOnesConfirmedAndItemsOnlyOnUndaubedCells)
{
    CardCells card {};
    for (int k = 0; k < kCardCells; ++k) {
        card[k].number = 90 + k;
    }
    card[kCentreCell] = { 0, CellStatusType::Free, ItemType::None };
    card[0] = { 90, CellStatusType::Daubed, ItemType::Coins }; // a wrong daub with an item
    card[2] = { 92, CellStatusType::Confirmed, ItemType::None }; // confirmed earlier
    card[5] = { 95, CellStatusType::Daubed, ItemType::InstantBingo };
    card[17] = { 107, CellStatusType::Free, ItemType::None }; // freed by a power item

    // Every roll succeeds (R = 0): a key is seeded and the three items meet cells 0, 1 and 2.
    ScriptedSource random { { 0 } };
    ScriptedSource entropy { { 42 } };
    // Column 1 (16 to 30) has been called, nothing else.
    const NumberCalled isCalled = [](int n) {
        return n >= 16 && n <= 30;
    };
    const CardCells changed = CardChange::change(card, isCalled, random.source(), entropy.source());

    EXPECT_EQ(random.draws, 5u + 1u + 3u);
    EXPECT_EQ(changed[kCentreCell], card[kCentreCell]);
    for (int k = 0; k < kCardCells; ++k) {
        if (k == kCentreCell) {
            continue;
        }
        const int column = k / kCardSide;
        EXPECT_GE(changed[k].number, 15 * column + 1) << "cell " << k;
        EXPECT_LE(changed[k].number, 15 * column + 15) << "cell " << k;
        EXPECT_EQ(changed[k].status, column == 1 ? CellStatusType::Confirmed : CellStatusType::Undaubed)
            << "cell " << k;
    }
    EXPECT_EQ(changed[0].item, ItemType::Coins); // not undaubed: keeps its own item
    EXPECT_NE(changed[1].item, ItemType::None); // undaubed: takes the dealt item
    EXPECT_EQ(changed[2].item, ItemType::None); // was confirmed: its dealt item is lost
    EXPECT_EQ(changed[5].item, ItemType::None); // confirmed now: no stranded instant bingo
    EXPECT_EQ(changed[17].status, CellStatusType::Undaubed);
    EXPECT_NE(changed[17].number, 107);
}

// A card with the given cells undaubed (and items on them); every other cell is confirmed.
CardCells cardWithOpenCells(const std::vector<std::pair<int, ItemType>>& open)
{
    CardCells card {};
    for (CellState& cell : card) {
        cell.status = CellStatusType::Confirmed;
    }
    card[kCentreCell].status = CellStatusType::Free;
    for (const auto& [k, item] : open) {
        card[k] = { k + 1, CellStatusType::Undaubed, item };
    }
    return card;
}

// The cell order a power item walks for a given seed.
std::vector<int> walkOrder(std::uint32_t seed)
{
    std::vector<int> order(kCardCells);
    std::iota(order.begin(), order.end(), 0);
    MinStdRandom generator(seed);
    forwardShuffle(order, generator);
    return order;
}

using Action = PowerItemPlacement::Action;
using Step = PowerItemPlacement::Step;

TEST(PowerItemPlacement, FreeingKindsTakeUndaubedCellsInShuffledOrder)
{
    const std::vector<int> order = walkOrder(42);
    ScriptedSource entropy { { 42 } };
    // Open the last three cells of the walk; the second of them carries a chest.
    const int first = order[22];
    const int second = order[23];
    const int third = order[24];
    const CardCells card = cardWithOpenCells(
        { { first, ItemType::None }, { second, ItemType::Chest }, { third, ItemType::None } });

    const auto steps = PowerItemPlacement::plan(card, ItemType::DoubleCell, entropy.source());
    EXPECT_EQ(steps,
        (std::vector<Step> {
            { first, Action::FreeCell, ItemType::None }, { second, Action::FreeCell, ItemType::Chest } }));
    const CardCells after = PowerItemPlacement::apply(card, ItemType::DoubleCell, steps);
    EXPECT_EQ(after[second].status, CellStatusType::Free);
    EXPECT_EQ(after[second].item, ItemType::None);
    EXPECT_EQ(after[second].number, card[second].number);
    EXPECT_EQ(after[third].status, CellStatusType::Undaubed);

    const CardCells lastCell = cardWithOpenCells({ { third, ItemType::None } });
    EXPECT_EQ(PowerItemPlacement::plan(lastCell, ItemType::DoubleCell, entropy.source()).size(), 1u);
    const CardCells allMarked = cardWithOpenCells({});
    EXPECT_TRUE(PowerItemPlacement::plan(allMarked, ItemType::SingleCell, entropy.source()).empty());
    EXPECT_EQ(entropy.draws, 3u);
}

TEST(PowerItemPlacement, PlacingKindsPreferAnEmptyCellThenReplaceABonusItem)
{
    const std::vector<int> order = walkOrder(7);
    ScriptedSource entropy { { 7 } };
    const int a = order[3];
    const int b = order[10];
    const int c = order[20];

    const CardCells oneEmpty = cardWithOpenCells({ { a, ItemType::Xp }, { b, ItemType::None } });
    EXPECT_EQ(PowerItemPlacement::plan(oneEmpty, ItemType::Coins, entropy.source()),
        (std::vector<Step> { { b, Action::PlaceItem, ItemType::None } }));

    const CardCells allTaken
        = cardWithOpenCells({ { a, ItemType::InstantBingo }, { b, ItemType::Key }, { c, ItemType::Chips } });
    const auto steps = PowerItemPlacement::plan(allTaken, ItemType::Chest, entropy.source());
    EXPECT_EQ(steps, (std::vector<Step> { { b, Action::ReplaceItem, ItemType::Key } }));
    EXPECT_EQ(PowerItemPlacement::apply(allTaken, ItemType::Chest, steps)[b].item, ItemType::Chest);

    // An instant bingo is never pushed off; a card with nothing else gets nothing.
    const CardCells onlyInstant = cardWithOpenCells({ { a, ItemType::InstantBingo } });
    EXPECT_TRUE(PowerItemPlacement::plan(onlyInstant, ItemType::Coins, entropy.source()).empty());
}

} // namespace
